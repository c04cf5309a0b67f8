#include "pagebuilder.h"

#include "db/schedulerow.h"
#include "marker.h"

#include <QTime>

QString pageCaption(int pageNumber)
{
    return QStringLiteral("strana %1").arg(pageNumber);
}

std::optional<QString> FillPage(PageSurface &surface, const QList<ScheduleRow> &mdGetData,
                                int start, QTime now, PageState &state)
{
    state.LastRowsHeight = 0;
    surface.clear();
    if (mdGetData.isEmpty())
        return std::nullopt;

    // INDEX of the rows kept on the page so far, in page order.
    QList<qint32> kept;
    for (const ScheduleRow &row : mdGetData) {
        if (row.INDEX < start)
            continue;
        surface.appendBlank();
        const int h = surface.measure();
        // The first row of a build is always kept: every measure is larger than the 0 that a
        // build starts from. After it, a measure equal to the one before means that the grid
        // has stopped growing and the page is full.
        const bool full = !kept.isEmpty() && h == state.LastRowsHeight;
        if (full || (!kept.isEmpty() && surface.lastRowBelowPage())) {
            surface.cancelAppend();
            // A full page also gives up its last row, which then opens the next page; but a
            // page never loses its only row.
            if (full && kept.size() > 1) {
                surface.removeLastRow();
                kept.removeLast();
            }
            state.PageStart = kept.last();
            ++state.PageNumber;
            return pageCaption(state.PageNumber);
        }
        surface.fillLastRow(row, markerFor(row, now));
        kept.append(row.INDEX);
        state.LastRowsHeight = h;
    }
    state.PageStart = mdGetData.last().INDEX;
    ++state.PageNumber;
    return pageCaption(state.PageNumber);
}
