#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class QTime;
struct ScheduleRow;

// What the page builder needs of the page table and the grid that shows it. The grid lays
// itself out anew, before each call returns, whenever a row is appended, taken out or filled.
class PageSurface
{
public:
    virtual ~PageSurface() = default;

    // Empties the page.
    virtual void clear() = 0;
    // Appends a blank row at the bottom of the page.
    virtual void appendBlank() = 0;
    // True when, with the page shown from its first row, the last row shows whole in the data
    // area.
    virtual bool lastRowFitsPage() = 0;
    // Takes the blank row just appended out again.
    virtual void cancelAppend() = 0;
    // Fills the last row of the page with the data fields of a day-table row and its marker.
    virtual void fillLastRow(const ScheduleRow &row, qint16 marker) = 0;
};

// The builder's part of the board's state; both are 0 after start-up.
struct PageState
{
    int PageStart = 0; // INDEX of the last row on the page after a build
    int PageNumber = 0; // number of the page on screen
};

// The page label's text for a page number: "strana 1" on the first page.
QString pageCaption(int pageNumber);

// Builds the page that begins with the first day-table row whose INDEX is at least start. now is
// the clock for the markers. Returns the new page label text, or nothing when the label keeps its
// text (empty day table).
//
// Rows are appended one at a time, each first as a blank row of one line. The page ends before
// the first row whose blank row would not show whole with the page at its top: that row opens
// the next page, so every job goes onto a page where at least its first line can be read, and a
// page holds every row that fits. A row that grows when its texts are filled in (they wrap onto
// more lines) and so crosses the bottom of the data area stays, cut off at the bottom. A page
// never loses its only row: a first row taller than the data area stays too, cut off, rather
// than leaving an empty page that would start again at the same row at every build.
std::optional<QString> FillPage(PageSurface &surface, const QList<ScheduleRow> &mdGetData,
                                int start, QTime now, PageState &state);
