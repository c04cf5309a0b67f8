#pragma once

#include "platform/colour.h"

#include <QString>

class BoardFont;

// The grid's colours and the names and sizes of its two fonts. The grid draws both fonts in
// regular weight whatever the settings' fonts carry; only name and size reach it. The values
// before any settings are applied are the grid's design look.
struct GridLook
{
    Colour BackColor = 0x005E5959; // rows 2, 4, 6 ... and the area below the last row
    Colour AltBackColor = 0x00746D6D; // rows 1, 3, 5 ...
    Colour HeaderColor = 0x004D4D4D;
    QString contentFace = QStringLiteral("Tahoma");
    int contentPixelSize = 23;
    Colour contentColour = 0x00F0F0F0;
    QString headerFace = QStringLiteral("Tahoma");
    int headerPixelSize = 20;
    Colour headerColour = 0x00B6F1CF;

    friend bool operator==(const GridLook &, const GridLook &) = default;
};

// The look that the colour and font settings give the grid.
GridLook gridLookFrom(Colour backColor, Colour altBackColor, Colour headerColor,
                      const BoardFont &defFont, const BoardFont &headerFont);

class QFont;

// A font of the grid's styles: the face and pixel size given, regular weight, no other style.
QFont gridStyleFont(const QString &face, int pixelSize);
