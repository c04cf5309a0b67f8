/*
 * Rounds running totals instead of single shares, so a width is the gap between two neighbouring
 * rounded edges.
 */
#include "board/columnwidths.h"

#include <numeric>

QList<int> proportionalWidths(int total, const QList<int> &weights)
{
    QList<int> widths(weights.size(), 0);
    const qint64 weightSum = std::accumulate(weights.cbegin(), weights.cend(), qint64(0));
    if (weightSum <= 0 || total <= 0)
        return widths;
    qint64 runningWeight = 0;
    int previousEdge = 0;
    for (qsizetype column = 0; column < weights.size(); ++column) {
        runningWeight += weights[column];
        // Rounded half up in integers: floor((2 * total * running + sum) / (2 * sum)).
        const int edge = int((2 * qint64(total) * runningWeight + weightSum) / (2 * weightSum));
        // Total 10 with weights 1, 1, 1 gives edges 3, 7, 10 and so widths 3, 4, 3.
        widths[column] = edge - previousEdge;
        previousEdge = edge;
    }
    return widths;
}
