#pragma once

#include <QList>

// Splits total pixels among columns in proportion to their weights so that the widths add up
// to total exactly: each column ends where its share of the running weight ends, rounded to
// the nearest pixel, so the rounding never piles up at one edge. Weights must not be negative;
// with no weight at all every width is 0.
QList<int> proportionalWidths(int total, const QList<int> &weights);
