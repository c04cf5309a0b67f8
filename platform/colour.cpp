/*
 * Converts colours between their stored 32-bit value, their text in the settings and the QColor to
 * draw with. One table of names serves both text directions, so a text written by colourToText()
 * reads back as the same value; values without a name travel as hexadecimal. System colours keep
 * their index through all of this, and only toQColor() resolves them, first through the
 * application palette and then through a fixed table. Nothing is cached, so a changed palette
 * shows at the next call.
 */
#include "platform/colour.h"

#include "platform/wholenumber.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <limits>

namespace {

// Searched from the top by value and by name, so both must stay unique: with a duplicate the first
// entry would win. The order is also the one namedColours() hands out.
constexpr std::array<NamedColour, 52> colourNames { {
    { "clBlack", clBlack },
    { "clMaroon", clMaroon },
    { "clGreen", clGreen },
    { "clOlive", clOlive },
    { "clNavy", clNavy },
    { "clPurple", clPurple },
    { "clTeal", clTeal },
    { "clGray", clGray },
    { "clSilver", clSilver },
    { "clRed", clRed },
    { "clLime", clLime },
    { "clYellow", clYellow },
    { "clBlue", clBlue },
    { "clFuchsia", clFuchsia },
    { "clAqua", clAqua },
    { "clWhite", clWhite },
    { "clMoneyGreen", clMoneyGreen },
    { "clSkyBlue", clSkyBlue },
    { "clCream", clCream },
    { "clMedGray", clMedGray },
    { "clActiveBorder", clActiveBorder },
    { "clActiveCaption", clActiveCaption },
    { "clAppWorkSpace", clAppWorkSpace },
    { "clBackground", clBackground },
    { "clBtnFace", clBtnFace },
    { "clBtnHighlight", clBtnHighlight },
    { "clBtnShadow", clBtnShadow },
    { "clBtnText", clBtnText },
    { "clCaptionText", clCaptionText },
    { "clDefault", clDefault },
    { "clGradientActiveCaption", clGradientActiveCaption },
    { "clGradientInactiveCaption", clGradientInactiveCaption },
    { "clGrayText", clGrayText },
    { "clHighlight", clHighlight },
    { "clHighlightText", clHighlightText },
    { "clHotLight", clHotLight },
    { "clInactiveBorder", clInactiveBorder },
    { "clInactiveCaption", clInactiveCaption },
    { "clInactiveCaptionText", clInactiveCaptionText },
    { "clInfoBk", clInfoBk },
    { "clInfoText", clInfoText },
    { "clMenu", clMenu },
    { "clMenuBar", clMenuBar },
    { "clMenuHighlight", clMenuHighlight },
    { "clMenuText", clMenuText },
    { "clNone", clNone },
    { "clScrollBar", clScrollBar },
    { "cl3DDkShadow", cl3DDkShadow },
    { "cl3DLight", cl3DLight },
    { "clWindow", clWindow },
    { "clWindowFrame", clWindowFrame },
    { "clWindowText", clWindowText },
} };

// What Windows returns for each system colour index with its standard theme (0xRRGGBB). Index
// 25 is unused and reads as black there too.
constexpr std::array<QRgb, 31> windowsSystemColours { {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
} };

// Ties a system colour to the palette entry that stands for it. clGrayText is the one entry that
// reads the Disabled group, where the palette keeps its greyed text.
struct PaletteRole
{
    // The low byte of the colour constant: clWindow, 0xFF000005, has index 5.
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// System colours that have a counterpart among the palette roles, so the board follows the
// desktop's colours as it would on Windows.
constexpr std::array<PaletteRole, 14> paletteRoles { {
    { clWindow & 0xFF, QPalette::Active, QPalette::Base },
    { clWindowText & 0xFF, QPalette::Active, QPalette::Text },
    { clHighlight & 0xFF, QPalette::Active, QPalette::Highlight },
    { clHighlightText & 0xFF, QPalette::Active, QPalette::HighlightedText },
    { clBtnFace & 0xFF, QPalette::Active, QPalette::Window },
    { clBtnShadow & 0xFF, QPalette::Active, QPalette::Dark },
    { clGrayText & 0xFF, QPalette::Disabled, QPalette::Text },
    { clBtnText & 0xFF, QPalette::Active, QPalette::ButtonText },
    { clBtnHighlight & 0xFF, QPalette::Active, QPalette::Light },
    { cl3DDkShadow & 0xFF, QPalette::Active, QPalette::Shadow },
    { cl3DLight & 0xFF, QPalette::Active, QPalette::Midlight },
    { clInfoText & 0xFF, QPalette::Active, QPalette::ToolTipText },
    { clInfoBk & 0xFF, QPalette::Active, QPalette::ToolTipBase },
    { clHotLight & 0xFF, QPalette::Active, QPalette::Link },
} };

QColor systemColour(int index)
{
    // The palette goes first because windowsSystemColours holds a value for these indexes too and
    // would otherwise hide the desktop's own colours.
    for (const PaletteRole &entry : paletteRoles) {
        if (entry.index == index)
            return QGuiApplication::palette().color(entry.group, entry.role);
    }
    // The index comes from a low byte and can be up to 255, while the table ends at 30; anything
    // above is drawn black. The table is in 0xRRGGBB order, unlike Colour, so its values go to
    // fromRgb() without swapping bytes.
    if (index < int(windowsSystemColours.size()))
        return QColor::fromRgb(windowsSystemColours[index]);
    return QColor(Qt::black);
}

} // namespace

std::span<const NamedColour> namedColours()
{
    return colourNames;
}

QString colourToText(Colour colour)
{
    for (const NamedColour &named : colourNames) {
        if (named.value == colour)
            return QString::fromLatin1(named.name);
    }
    // The width of 8 keeps the leading zeros, so 0x00B6F1CF gives $00B6F1CF and not $B6F1CF. arg()
    // writes lower-case digits, hence toUpper().
    return QLatin1Char('$') + QStringLiteral("%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<Colour> colourFromText(QStringView text)
{
    for (const NamedColour &named : colourNames) {
        if (text.compare(QLatin1StringView(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
    }
    const std::optional<qint64> number = parseWholeNumber(text);
    // The range spans signed and unsigned 32-bit numbers, because a system colour has its top bit
    // set and may be written either way: -16777211 and 4278190085 both pass.
    if (!number || *number < std::numeric_limits<qint32>::min()
        || *number > qint64(std::numeric_limits<quint32>::max())) {
        return std::nullopt;
    }
    // Keeps the low 32 bits, so a negative number turns into its unsigned twin: -16777211 becomes
    // 0xFF000005, which is clWindow.
    return Colour(quint64(*number));
}

QColor toQColor(Colour colour)
{
    // As Windows resolves colours: a value with the top bit set is a system colour whose index
    // is the low byte.
    if (colour & 0x80000000u)
        return systemColour(int(colour & 0xFF));
    // clNone is 0x1FFFFFFF: its top bit is clear, so it gets past the system colour test, and
    // without this line its low 24 bits would be drawn as white.
    if (colour == clNone)
        return QColor(Qt::transparent);
    // Red is the low byte and blue the third: 0x005E5959 gives red 0x59, green 0x59 and blue 0x5E.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}
