/*
 * Writes the three low bytes from the lowest up: 0x005E5959 becomes "#59595E".
 */
#include "colortohtml.h"

QString ColorToHtml(Colour colour)
{
    QString text = QStringLiteral("#");
    for (const int shift : { 0, 8, 16 })
        text += QStringLiteral("%1")
                    .arg((colour >> shift) & 0xFFu, 2, 16, QLatin1Char('0'))
                    .toUpper();
    return text;
}
