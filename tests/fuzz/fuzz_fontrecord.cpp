// The font records DefFont and HeaderFont are 64 bytes that any program may have written. Only
// exactly 64 bytes are a font; such a font gives its bytes back unchanged, whatever they hold,
// and reading its properties or drawing with it never faults. Other inputs serve as face names
// given in the options dialog.
#include "fuzzing.h"
#include "platform/boardfont.h"

#include <QFont>
#include <QtEndian>
#include <limits>

namespace {

// Reading every property of the font is all that may happen to a damaged record.
void propertiesRead(const BoardFont &font)
{
    FUZZ_CHECK(!font.name().contains(QChar(0)));
    FUZZ_CHECK(font.name().size() <= 32);
    for (const int dpi :
         { std::numeric_limits<int>::min(), -1, 0, 96, 120, std::numeric_limits<int>::max() })
        (void)font.size(dpi);
    FUZZ_CHECK(font.pixelSize() >= 0);
    (void)font.pitch();
    const QFont drawn = font.toQFont();
    FUZZ_CHECK(drawn.pixelSize() <= 4096);
}

void recordRoundTrips(const BoardFont &font, QByteArrayView record)
{
    FUZZ_CHECK(font.toRecord() == record);
    FUZZ_CHECK(font.logFont() == record.sliced(4));
    FUZZ_CHECK(font.colour() == qFromLittleEndian<quint32>(record.data()));
    propertiesRead(font);

    // A change describes the font anew from its properties; they stay as they were, and only
    // the first 31 bytes of the face name are kept.
    BoardFont described = font;
    described.setHeight(font.height());
    FUZZ_CHECK(described.height() == font.height());
    FUZZ_CHECK(described.bold() == font.bold());
    FUZZ_CHECK(described.italic() == font.italic());
    FUZZ_CHECK(described.underline() == font.underline());
    FUZZ_CHECK(described.strikeOut() == font.strikeOut());
    FUZZ_CHECK(described.charset() == font.charset());
    FUZZ_CHECK(described.pitch() == font.pitch());
    FUZZ_CHECK(described.colour() == font.colour());
    FUZZ_CHECK(described.name() == font.name().left(BoardFont::maxNameLength));
    FUZZ_CHECK(BoardFont::fromRecord(described.toRecord()) == described);
}

void faceNameGiven(const QString &name)
{
    BoardFont font;
    font.setName(name);
    FUZZ_CHECK(font.name().size() <= BoardFont::maxNameLength);
    // The face name always ends within its 32 bytes.
    FUZZ_CHECK(font.toRecord().back() == '\0');
    FUZZ_CHECK(BoardFont::fromRecord(font.toRecord()) == font);
    propertiesRead(font);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const std::optional<BoardFont> font = BoardFont::fromRecord(bytes);
    FUZZ_CHECK(font.has_value() == (size == BoardFont::recordSize));
    if (font)
        recordRoundTrips(*font, bytes);
    else
        faceNameGiven(fuzzText(data, size));
    return 0;
}
