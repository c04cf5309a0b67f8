#pragma once

#include <QColor>
#include <QList>
#include <QRgb>
#include <cfenv>
#include <cmath>

// An independent statement of the bar gradient for the tests: instead of painting band after
// band, it asks for each pixel which band painted it last. Band i of n over a part `extent` pixels
// long starts at Round(i * extent / n), is Trunc(extent / n) + 1 pixels long (cut at the part's
// end) and has the colour c1 + Round(i * (c2 - c1) / n) per channel; Round takes halves to the
// even neighbour (the default floating-point rounding mode).
namespace GradientReference {

inline int roundEven(double x)
{
    Q_ASSERT(std::fegetround() == FE_TONEAREST);
    return int(std::nearbyint(x));
}

inline QRgb pixel(QColor c1, QColor c2, int extent, int n, int position)
{
    const double w = double(extent) / n;
    for (int i = n - 1; i >= 0; --i) {
        const int start = roundEven(i * w);
        const int end = qMin(start + int(w) + 1, extent);
        if (position >= start && position < end) {
            auto channel
                = [i, n](int from, int to) { return from + roundEven(i * double(to - from) / n); };
            return qRgb(channel(c1.red(), c2.red()), channel(c1.green(), c2.green()),
                        channel(c1.blue(), c2.blue()));
        }
    }
    return 0; // not reached for 0 <= position < extent
}

// The colours along a whole bar: one gradient, or two halves split at extent / 2 when the mirror
// colours are given.
inline QList<QRgb> line(QColor from, QColor to, int extent, int n)
{
    QList<QRgb> result;
    for (int position = 0; position < extent; ++position)
        result << pixel(from, to, extent, n, position);
    return result;
}

inline QList<QRgb> mirroredLine(QColor from, QColor to, QColor fromMirror, QColor toMirror,
                                int extent, int n)
{
    const int first = extent / 2;
    return line(from, to, first, n) + line(fromMirror, toMirror, extent - first, n);
}

} // namespace GradientReference
