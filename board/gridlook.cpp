/*
 * Flattens the colour and font settings into the plain values of a GridLook, and builds the
 * regular-weight font for a face and pixel size.
 */
#include "board/gridlook.h"

#include "platform/boardfont.h"

#include <QFont>

GridLook gridLookFrom(Colour backColor, Colour altBackColor, Colour headerColor,
                      const BoardFont &defFont, const BoardFont &headerFont)
{
    GridLook look;
    look.BackColor = backColor;
    look.AltBackColor = altBackColor;
    look.HeaderColor = headerColor;
    look.contentFace = defFont.name();
    look.contentPixelSize = defFont.pixelSize();
    look.contentColour = defFont.colour();
    look.headerFace = headerFont.name();
    look.headerPixelSize = headerFont.pixelSize();
    look.headerColour = headerFont.colour();
    return look;
}

QFont gridStyleFont(const QString &face, int pixelSize)
{
    // Sizes beyond any screen would only make the layout crawl.
    constexpr int maxPixelSize = 4096;
    // Qt does not accept a pixel size of zero or less, so such a value leaves the font at its
    // default size; 5000 is cut to 4096.
    QFont font(face);
    if (pixelSize > 0)
        font.setPixelSize(qMin(pixelSize, maxPixelSize));
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}
