#include "gradient.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace {

// Round to the nearest whole number, halves to the even one (0.5 -> 0, 1.5 -> 2, -2.5 -> -2), as
// the bar colours and band offsets have always been rounded. Written out rather than relying on
// the floating-point rounding mode in force.
double roundHalfEven(double x)
{
    const double below = std::floor(x);
    const double fraction = x - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        return below + 1.0;
    return below;
}

// System colours are resolved to the palette's current value; every other value, clNone
// included, paints its low 24 bits (clNone as white, should it ever be an end colour).
QColor resolved(Colour colour)
{
    return toQColor(colour == clNone ? (colour & 0x00FFFFFFu) : colour);
}

int channel(int base, int bandIndex, double step)
{
    return base + int(roundHalfEven(bandIndex * step));
}

} // namespace

void fillGradient(QPainter &painter, Colour c1, Colour c2, const QRect &rect, bool vertical,
                  int bands)
{
    const int n = bands == 0 ? 1 : bands;
    const QColor from = resolved(c1);
    const QColor to = resolved(c2);
    const double redStep = double(to.red() - from.red()) / n;
    const double greenStep = double(to.green() - from.green()) / n;
    const double blueStep = double(to.blue() - from.blue()) / n;

    const int start = vertical ? rect.top() : rect.left();
    const int end = start + (vertical ? rect.height() : rect.width());
    const double bandSize = double(end - start) / n;
    const int bandLength = int(std::trunc(bandSize)) + 1;

    for (int i = 0; i < n; ++i) {
        const QColor colour(channel(from.red(), i, redStep), channel(from.green(), i, greenStep),
                            channel(from.blue(), i, blueStep));
        // The offset is kept as a 16-bit unsigned number.
        const int offset = quint16(qint64(roundHalfEven(i * bandSize)));
        const int bandStart = start + offset;
        const int bandEnd = std::min(bandStart + bandLength, end);
        if (bandEnd <= bandStart)
            continue;
        if (vertical)
            painter.fillRect(QRect(rect.left(), bandStart, rect.width(), bandEnd - bandStart),
                             colour);
        else
            painter.fillRect(QRect(bandStart, rect.top(), bandEnd - bandStart, rect.height()),
                             colour);
    }
}

void fillMirroredGradient(QPainter &painter, const QRect &rect, Colour from, Colour to,
                          Colour fromMirror, Colour toMirror, bool vertical, int bands)
{
    if (from == clNone)
        return;
    if (fromMirror == clNone) {
        fillGradient(painter, from, to, rect, vertical, bands);
        return;
    }
    QRect first = rect;
    QRect second = rect;
    if (vertical) {
        const int middle = rect.top() + rect.height() / 2;
        first.setBottom(middle - 1);
        second.setTop(middle);
    } else {
        const int middle = rect.left() + rect.width() / 2;
        first.setRight(middle - 1);
        second.setLeft(middle);
    }
    fillGradient(painter, from, to, first, vertical, bands);
    fillGradient(painter, fromMirror, toMirror, second, vertical, bands);
}
