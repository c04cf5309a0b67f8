#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class QTime;
struct ScheduleRow;

// What the page builder needs of the page table and the grid that shows it. The grid lays
// itself out anew, before each call returns, whenever a row is appended or taken out, and keeps
// the appended row in view.
class PageSurface
{
public:
    virtual ~PageSurface() = default;

    // Empties the page.
    virtual void clear() = 0;
    // Appends a blank row at the bottom of the page.
    virtual void appendBlank() = 0;
    // The grid measure: the heights of the rows shown whole, 1 pixel more per row, plus the
    // height of a horizontal scroll bar. Always larger than 0.
    virtual int measure() = 0;
    // True when, with the page shown from its first row, the last row would start at or below
    // the bottom of the data area, so that nobody would see it.
    virtual bool lastRowBelowPage() = 0;
    // Takes the blank row just appended out again.
    virtual void cancelAppend() = 0;
    // Removes the last row of the page.
    virtual void removeLastRow() = 0;
    // Fills the last row of the page with the data fields of a day-table row and its marker.
    virtual void fillLastRow(const ScheduleRow &row, qint16 marker) = 0;
};

// The builder's part of the board's state; all three are 0 after start-up.
struct PageState
{
    int PageStart = 0; // INDEX of the last row on the page after a build
    int PageNumber = 0; // number of the page on screen
    int LastRowsHeight = 0; // the measure after the previous append of the current build
};

// The page label's text for a page number: "strana 1" on the first page.
QString pageCaption(int pageNumber);

// Builds the page that begins with the first day-table row whose INDEX is at least start: rows
// are appended one at a time until the grid stops growing. now is the clock for the markers.
// Returns the new page label text, or nothing when the label keeps its text (empty day table).
//
// Two guards keep every job on screen. A page never loses its only row: a data area too small
// for two rows (or a first row taller than the area) would otherwise give an empty page that
// starts again at the same row at every build; such a page shows its one row cut off at the
// bottom. And a row that, with the page at its top, would start below the data area (possible
// once rows of different heights have scrolled the grid) ends the page without being kept, so
// no job is put on a page where it cannot be seen.
std::optional<QString> FillPage(PageSurface &surface, const QList<ScheduleRow> &mdGetData,
                                int start, QTime now, PageState &state);
