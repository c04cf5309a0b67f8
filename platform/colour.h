#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <span>

class QColor;

// A colour as the board stores it: $00BBGGRR (red in the low byte). A value $FF0000nn stands for
// the Windows system colour with index nn, resolved to an RGB value only when drawn.
using Colour = quint32;

inline constexpr Colour clBlack = 0x00000000;
inline constexpr Colour clMaroon = 0x00000080;
inline constexpr Colour clGreen = 0x00008000;
inline constexpr Colour clOlive = 0x00008080;
inline constexpr Colour clNavy = 0x00800000;
inline constexpr Colour clPurple = 0x00800080;
inline constexpr Colour clTeal = 0x00808000;
inline constexpr Colour clGray = 0x00808080;
inline constexpr Colour clSilver = 0x00C0C0C0;
inline constexpr Colour clRed = 0x000000FF;
inline constexpr Colour clLime = 0x0000FF00;
inline constexpr Colour clYellow = 0x0000FFFF;
inline constexpr Colour clBlue = 0x00FF0000;
inline constexpr Colour clFuchsia = 0x00FF00FF;
inline constexpr Colour clAqua = 0x00FFFF00;
inline constexpr Colour clWhite = 0x00FFFFFF;
inline constexpr Colour clMoneyGreen = 0x00C0DCC0;
inline constexpr Colour clSkyBlue = 0x00F0CAA6;
inline constexpr Colour clCream = 0x00F0FBFF;
inline constexpr Colour clMedGray = 0x00A4A0A0;
inline constexpr Colour clActiveBorder = 0xFF00000A;
inline constexpr Colour clActiveCaption = 0xFF000002;
inline constexpr Colour clAppWorkSpace = 0xFF00000C;
inline constexpr Colour clBackground = 0xFF000001;
inline constexpr Colour clBtnFace = 0xFF00000F;
inline constexpr Colour clBtnHighlight = 0xFF000014;
inline constexpr Colour clBtnShadow = 0xFF000010;
inline constexpr Colour clBtnText = 0xFF000012;
inline constexpr Colour clCaptionText = 0xFF000009;
inline constexpr Colour clDefault = 0x20000000;
inline constexpr Colour clGradientActiveCaption = 0xFF00001B;
inline constexpr Colour clGradientInactiveCaption = 0xFF00001C;
inline constexpr Colour clGrayText = 0xFF000011;
inline constexpr Colour clHighlight = 0xFF00000D;
inline constexpr Colour clHighlightText = 0xFF00000E;
inline constexpr Colour clHotLight = 0xFF00001A;
inline constexpr Colour clInactiveBorder = 0xFF00000B;
inline constexpr Colour clInactiveCaption = 0xFF000003;
inline constexpr Colour clInactiveCaptionText = 0xFF000013;
inline constexpr Colour clInfoBk = 0xFF000018;
inline constexpr Colour clInfoText = 0xFF000017;
inline constexpr Colour clMenu = 0xFF000004;
inline constexpr Colour clMenuBar = 0xFF00001E;
inline constexpr Colour clMenuHighlight = 0xFF00001D;
inline constexpr Colour clMenuText = 0xFF000007;
inline constexpr Colour clNone = 0x1FFFFFFF;
inline constexpr Colour clScrollBar = 0xFF000000;
inline constexpr Colour cl3DDkShadow = 0xFF000015;
inline constexpr Colour cl3DLight = 0xFF000016;
inline constexpr Colour clWindow = 0xFF000005;
inline constexpr Colour clWindowText = 0xFF000008;
inline constexpr Colour clWindowFrame = 0xFF000006;

struct NamedColour
{
    const char *name;
    Colour value;
};

// The 52 colours that have a name in colour text, in the order the colour lists show them.
std::span<const NamedColour> namedColours();

// Colour text: the colour's name when its value has one, else "$" and eight upper-case
// hexadecimal digits ("$005E5959").
QString colourToText(Colour colour);

// A name (compared without regard to case) gives its colour; any other text is read as a
// 32-bit whole number, in decimal (a sign allowed) or in hexadecimal after "$". Blanks around
// the text are ignored. Anything else, or a number that does not fit in 32 bits, gives nullopt
// and the caller falls back on its default.
std::optional<Colour> colourFromText(QStringView text);

// The RGB value to draw with. System colours follow the application palette where Qt has a
// matching role and take the usual Windows value of their index otherwise; clNone is
// transparent; any other value draws its low 24 bits.
QColor toQColor(Colour colour);
