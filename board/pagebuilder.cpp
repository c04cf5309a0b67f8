#include "board/pagebuilder.h"

#include "board/marker.h"
#include "db/schedulerow.h"

#include <QTime>

QString pageCaption(int pageNumber)
{
    return QStringLiteral("strana %1").arg(pageNumber);
}

std::optional<QString> FillPage(PageSurface &surface, const QList<ScheduleRow> &mdGetData,
                                int start, QTime now, PageState &state)
{
    surface.clear();
    if (mdGetData.isEmpty())
        return std::nullopt;

    // INDEX of the last row kept on the page; none yet.
    std::optional<qint32> lastKept;
    for (const ScheduleRow &row : mdGetData) {
        if (row.INDEX < start)
            continue;
        surface.appendBlank();
        if (lastKept && !surface.lastRowFitsPage()) {
            surface.cancelAppend();
            break;
        }
        surface.fillLastRow(row, markerFor(row, now));
        lastKept = row.INDEX;
    }
    // A start past the last row leaves an empty page, which ends the day.
    state.PageStart = lastKept.value_or(mdGetData.last().INDEX);
    ++state.PageNumber;
    return pageCaption(state.PageNumber);
}
