/*
 * Turns the glyph bounds of accented capitals into a top margin for labels.
 */
#include "board/accentroom.h"

#include <QFontMetrics>
#include <QLabel>

int accentRoom(const QFont &font)
{
    // The capitals of Windows-1250 that carry a mark.
    static const QString markedCapitals = QStringLiteral("ÁÂÄĂĆČĎĐÉĚËÍÎĹĽŇÓÔŐÖŔŘŚŠŤÚŮŰÜÝŹŽŻ");
    const QFontMetrics metrics(font);
    // top() is negative above the baseline: a top of -24 with an ascent of 18 gives 6.
    return qMax(0, -metrics.boundingRect(markedCapitals).top() - metrics.ascent());
}

void placeLabelText(QLabel &label, QPoint textTopLeft)
{
    const int room = accentRoom(label.font());
    label.setContentsMargins(0, room, 0, 0);
    label.adjustSize();
    label.move(textTopLeft.x(), qMax(0, textTopLeft.y() - room));
}
