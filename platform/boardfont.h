#pragma once

#include "platform/colour.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

class QFont;

// The board's font object: a colour and the Windows LOGFONTA description (60 bytes) of the
// font. It keeps those bytes exactly, so a font read from a stored 64-byte record gives the same
// record back. Changing any described property (name, height, style, character set, pitch)
// describes the font anew from those properties, as Windows does for a font built by name and
// size: width, escapement, orientation, precisions and quality 0, weight 700 or 400, family
// bits dropped. The colour is not part of the description.
//
// A new font object is Tahoma, 11 px (8 points at 96 DPI), no style, default pitch, the default
// character set (1) and the colour clWindowText.
class BoardFont
{
public:
    enum class Pitch : quint8 {
        Default = 0,
        Fixed = 1,
        Variable = 2,
    };

    static constexpr int recordSize = 64;
    static constexpr int logFontSize = 60;
    static constexpr int maxNameLength = 31;

    BoardFont();

    // Face name, stored in Windows-1250 and cut to 31 characters.
    QString name() const;
    void setName(const QString &name);

    // Windows height: negative is the character height in pixels, positive the cell height,
    // 0 the default size.
    qint32 height() const;
    void setHeight(qint32 height);

    // Size in points at the given screen resolution, each way rounded to the nearest whole
    // number: setSize(19, 96) gives the height -25 and size(96) of -25 is 19. A positive (cell)
    // height gives a negative size and the other way round, as Windows counts them. A dpi of
    // 0 or less counts as 96.
    int size(int dpi) const;
    void setSize(int points, int dpi);

    // Character height in pixels to draw with: |height|. A positive cell height is taken as the
    // character height, so such a font draws a little larger than on Windows (which subtracts
    // the face's internal leading); the board itself never writes one. 0: the default size.
    int pixelSize() const;

    Colour colour() const { return m_colour; }
    void setColour(Colour colour) { m_colour = colour; }

    // Bold reads weight 700 or more; setting it writes 700 or 400.
    bool bold() const;
    void setBold(bool bold);
    // Each style reads true only for the byte value 1, as Windows does.
    bool italic() const;
    void setItalic(bool italic);
    bool underline() const;
    void setUnderline(bool underline);
    bool strikeOut() const;
    void setStrikeOut(bool strikeOut);

    quint8 charset() const;
    void setCharset(quint8 charset);

    // From the low four bits of the pitch-and-family byte; other values read as Default.
    Pitch pitch() const;
    void setPitch(Pitch pitch);

    // The Qt font to draw with: family = face name (the application's substitutions for missing
    // Windows faces apply), pixel size, bold, italic, underline, strike-out. The character set
    // has no Qt counterpart. Sizes beyond any screen are capped so a damaged record cannot ask
    // for gigantic glyphs.
    QFont toQFont() const;

    // The 60 LOGFONTA bytes as kept.
    QByteArray logFont() const;
    // The record: colour (32-bit little-endian) followed by the LOGFONTA.
    QByteArray toRecord() const;
    // Only a record of exactly 64 bytes is a font; anything else gives nullopt.
    static std::optional<BoardFont> fromRecord(QByteArrayView record);

    friend bool operator==(const BoardFont &, const BoardFont &) = default;

private:
    struct Description
    {
        qint32 height;
        bool bold;
        bool italic;
        bool underline;
        bool strikeOut;
        quint8 charset;
        Pitch pitch;
        QByteArray faceName;
    };

    Description description() const;
    void describe(const Description &description);
    QByteArrayView faceNameBytes() const;

    Colour m_colour = clWindowText;
    std::array<quint8, logFontSize> m_logFont {};
};

// The resolution at which the board's font sizes in points turn into pixels: the logical DPI of
// the primary screen (96 without one).
int screenDpi();
