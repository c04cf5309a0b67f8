/*
 * Keeps a font as the raw bytes of a LOGFONTA plus a colour, and decodes a property from the bytes
 * when it is asked for. A setter for one of the described properties reads them all through
 * description(), changes one and has describe() write the whole block anew, so bytes that
 * Description does not cover become 0. fromRecord() and toRecord() copy the bytes unchanged, and
 * toQFont() builds the drawing font from the getters.
 */
#include "platform/boardfont.h"

#include "platform/cp1250.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Offsets inside LOGFONTA.
constexpr int heightOffset = 0;
// Bytes 4 to 15 (width, escapement, orientation) have no constant here, as describe() only clears
// them.
constexpr int weightOffset = 16;
constexpr int italicOffset = 20;
constexpr int underlineOffset = 21;
constexpr int strikeOutOffset = 22;
constexpr int charsetOffset = 23;
constexpr int pitchAndFamilyOffset = 27;
constexpr int faceNameOffset = 28;
// 28 + 32 = 60, the whole LOGFONTA.
constexpr int faceNameSize = 32;

constexpr qint32 boldWeight = 700;
constexpr qint32 normalWeight = 400;
constexpr quint8 defaultCharset = 1;
constexpr int defaultDpi = 96;
constexpr int pointsPerInch = 72;
// Far above any screen; a damaged record must not make Qt rasterise gigantic glyphs.
constexpr int maxDrawnPixelSize = 4096;

// a * b / c rounded to the nearest whole number, halves away from zero, as Windows' MulDiv.
qint64 mulDiv(qint64 a, qint64 b, qint64 c)
{
    // Division cuts toward zero, so half of c is first added in the direction of the product's
    // sign; c must be positive. For size(96) of height -25: -25 * 72 = -1800, less 48 is -1848,
    // and / 96 gives -19.
    const qint64 product = a * b;
    const qint64 half = c / 2;
    return (product < 0 ? product - half : product + half) / c;
}

qint32 clampToInt32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

int usableDpi(int dpi)
{
    // Also keeps size() from dividing by 0.
    return dpi > 0 ? dpi : defaultDpi;
}

} // namespace

BoardFont::BoardFont()
{
    // The same height as setSize(8, 96) gives: (8 * 96 + 36) / 72 = 11, negated.
    describe({ -11, false, false, false, false, defaultCharset, Pitch::Default,
               QByteArrayLiteral("Tahoma") });
}

QByteArrayView BoardFont::faceNameBytes() const
{
    const auto *face = reinterpret_cast<const char *>(m_logFont.data() + faceNameOffset);
    // A stored name may fill all 32 bytes without a closing zero, so the search is bounded. The
    // result is a view into m_logFont and holds only until the bytes change.
    const auto *end = static_cast<const char *>(std::memchr(face, 0, faceNameSize));
    return QByteArrayView(face, end ? end - face : faceNameSize);
}

BoardFont::Description BoardFont::description() const
{
    // The name is copied here, because describe() clears the bytes it came from before writing it
    // back.
    return { height(),    bold(),    italic(), underline(),
             strikeOut(), charset(), pitch(),  faceNameBytes().toByteArray() };
}

void BoardFont::describe(const Description &description)
{
    // Clears the fields that are not described and also supplies the zero after the face name: at
    // most 31 of its 32 bytes are written below.
    m_logFont.fill(0);
    quint8 *const bytes = m_logFont.data();
    qToLittleEndian<qint32>(description.height, bytes + heightOffset);
    qToLittleEndian<qint32>(description.bold ? boldWeight : normalWeight, bytes + weightOffset);
    bytes[italicOffset] = description.italic ? 1 : 0;
    bytes[underlineOffset] = description.underline ? 1 : 0;
    bytes[strikeOutOffset] = description.strikeOut ? 1 : 0;
    bytes[charsetOffset] = description.charset;
    bytes[pitchAndFamilyOffset] = quint8(description.pitch);
    const QByteArray face = description.faceName.left(maxNameLength);
    std::memcpy(bytes + faceNameOffset, face.constData(), size_t(face.size()));
}

QString BoardFont::name() const
{
    return fromCp1250(faceNameBytes());
}

void BoardFont::setName(const QString &name)
{
    Description d = description();
    d.faceName = toCp1250(name);
    describe(d);
}

qint32 BoardFont::height() const
{
    return qFromLittleEndian<qint32>(m_logFont.data() + heightOffset);
}

void BoardFont::setHeight(qint32 height)
{
    Description d = description();
    d.height = height;
    describe(d);
}

int BoardFont::size(int dpi) const
{
    return clampToInt32(-mulDiv(height(), pointsPerInch, usableDpi(dpi)));
}

void BoardFont::setSize(int points, int dpi)
{
    setHeight(clampToInt32(-mulDiv(points, usableDpi(dpi), pointsPerInch)));
}

int BoardFont::pixelSize() const
{
    // Widened before qAbs, since the lowest 32-bit height has no positive counterpart in 32 bits;
    // it ends up as 2147483647.
    return clampToInt32(qAbs(qint64(height())));
}

bool BoardFont::bold() const
{
    // Weights in between do not survive a setter: a stored 600 reads as not bold, so even
    // setItalic() turns it into 400, and 900 becomes 700.
    return qFromLittleEndian<qint32>(m_logFont.data() + weightOffset) >= boldWeight;
}

void BoardFont::setBold(bool bold)
{
    Description d = description();
    d.bold = bold;
    describe(d);
}

bool BoardFont::italic() const
{
    // A stored 255 reads as false, and the next setter then writes 0.
    return m_logFont[italicOffset] == 1;
}

void BoardFont::setItalic(bool italic)
{
    Description d = description();
    d.italic = italic;
    describe(d);
}

bool BoardFont::underline() const
{
    return m_logFont[underlineOffset] == 1;
}

void BoardFont::setUnderline(bool underline)
{
    Description d = description();
    d.underline = underline;
    describe(d);
}

bool BoardFont::strikeOut() const
{
    return m_logFont[strikeOutOffset] == 1;
}

void BoardFont::setStrikeOut(bool strikeOut)
{
    Description d = description();
    d.strikeOut = strikeOut;
    describe(d);
}

quint8 BoardFont::charset() const
{
    return m_logFont[charsetOffset];
}

void BoardFont::setCharset(quint8 charset)
{
    Description d = description();
    d.charset = charset;
    describe(d);
}

BoardFont::Pitch BoardFont::pitch() const
{
    // The high four bits hold the family: 0x22 gives 2, Variable.
    switch (m_logFont[pitchAndFamilyOffset] & 0x0F) {
    case quint8(Pitch::Fixed):
        return Pitch::Fixed;
    case quint8(Pitch::Variable):
        return Pitch::Variable;
    default:
        return Pitch::Default;
    }
}

void BoardFont::setPitch(Pitch pitch)
{
    Description d = description();
    d.pitch = pitch;
    describe(d);
}

QFont BoardFont::toQFont() const
{
    QFont font(name());
    const int pixels = std::min(pixelSize(), maxDrawnPixelSize);
    // Qt takes only pixel sizes above 0; a height of 0 leaves the size QFont starts with.
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setWeight(bold() ? QFont::Bold : QFont::Normal);
    font.setItalic(italic());
    font.setUnderline(underline());
    font.setStrikeOut(strikeOut());
    if (pitch() == Pitch::Fixed)
        font.setStyleHint(QFont::TypeWriter);
    return font;
}

QByteArray BoardFont::logFont() const
{
    return QByteArray(reinterpret_cast<const char *>(m_logFont.data()), logFontSize);
}

QByteArray BoardFont::toRecord() const
{
    // The two writes below fill all 64 bytes, 4 for the colour and 60 for the font, so nothing
    // stays uninitialised.
    QByteArray record(recordSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(m_colour, record.data());
    std::memcpy(record.data() + 4, m_logFont.data(), logFontSize);
    return record;
}

std::optional<BoardFont> BoardFont::fromRecord(QByteArrayView record)
{
    // Checked before anything is read, as the offsets below rely on the full length. The contents
    // are not checked; the getters have to cope with any bytes.
    if (record.size() != recordSize)
        return std::nullopt;
    BoardFont font;
    font.m_colour = qFromLittleEndian<quint32>(record.data());
    std::memcpy(font.m_logFont.data(), record.data() + 4, logFontSize);
    return font;
}

int screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}
