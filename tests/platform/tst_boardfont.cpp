/*
 * Checks BoardFont, which holds a font as a 64-byte record: four bytes of colour, then a 60-byte
 * LOGFONTA. RecordFields builds such records independently of the class, so that reading and
 * writing can be compared with known bytes. Two kinds of font are told apart: one read from a
 * record keeps its bytes unchanged, while one whose font properties are set gets bytes made anew
 * from those properties. The other tests cover the limits of names, weights and pitches, the
 * conversion between points, heights and pixels, and the resulting QFont.
 */
#include "platform/boardfont.h"
#include "platform/cp1250.h"

#include <QFont>
#include <QTest>
#include <QtEndian>
#include <limits>

namespace {

// A font record laid out by hand: colour, then LOGFONTA.
struct RecordFields
{
    quint32 colour = 0x00F0F0F0;
    qint32 height = -25;
    qint32 width = 0;
    qint32 escapement = 0;
    qint32 orientation = 0;
    qint32 weight = 400;
    quint8 italic = 0;
    quint8 underline = 0;
    quint8 strikeOut = 0;
    quint8 charset = 238;
    quint8 outPrecision = 0;
    quint8 clipPrecision = 0;
    quint8 quality = 0;
    quint8 pitchAndFamily = 0;
    QByteArray face = QByteArrayLiteral("Tahoma"); // up to 32 bytes, padded with NULs

    QByteArray record() const
    {
        // Filling with zeros first pads the face name with NULs, whatever its length.
        QByteArray bytes(64, '\0');
        char *p = bytes.data();
        // Written as little-endian at fixed offsets, so the bytes do not depend on the machine or
        // on how the compiler lays out the struct.
        qToLittleEndian(colour, p);
        qToLittleEndian(height, p + 4);
        qToLittleEndian(width, p + 8);
        qToLittleEndian(escapement, p + 12);
        qToLittleEndian(orientation, p + 16);
        qToLittleEndian(weight, p + 20);
        // These eight bytes fill offsets 24 to 31 in exactly this order, the order of the LOGFONTA
        // members. Swapping two would still compile and would shift their meaning.
        const quint8 small[] = { italic,       underline,     strikeOut, charset,
                                 outPrecision, clipPrecision, quality,   pitchAndFamily };
        std::memcpy(p + 24, small, sizeof small);
        // Copies at most 32 bytes, which ends at the last byte of the record. A name of 32 bytes
        // or more therefore leaves no room for a NUL.
        std::memcpy(p + 32, face.constData(), size_t(qMin<qsizetype>(face.size(), 32)));
        return bytes;
    }
};

} // namespace

// Tests that go through the setters and tests that start from a RecordFields record complement
// each other: the first show what the class writes, the second what it accepts.
class TestBoardFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFontObject();
    void describedFontRoundTrips_data();
    void describedFontRoundTrips();
    void recordBytesKeptExactly();
    void changingADescribedPropertyDescribesAnew();
    void onlySixtyFourBytesAreARecord_data();
    void onlySixtyFourBytesAreARecord();
    void faceNames_data();
    void faceNames();
    void weightAndStyleBytes_data();
    void weightAndStyleBytes();
    void pitchFromLowBits_data();
    void pitchFromLowBits();
    void pointsToHeight_data();
    void pointsToHeight();
    void heightToPoints_data();
    void heightToPoints();
    void pixelSize_data();
    void pixelSize();
    void toQFont();
    void toQFontCapsAndDefaultsTheSize_data();
    void toQFontCapsAndDefaultsTheSize();
    void equality();
};

void TestBoardFont::newFontObject()
{
    const BoardFont font;
    QCOMPARE(font.name(), QStringLiteral("Tahoma"));
    // 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels, rounded to 11. Going back, 11 * 72 / 96 =
    // 8.25 gives 8 again.
    QCOMPARE(font.height(), -11);
    QCOMPARE(font.size(96), 8);
    QVERIFY(!font.bold());
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
    QVERIFY(!font.strikeOut());
    QCOMPARE(font.charset(), quint8(1));
    QCOMPARE(font.pitch(), BoardFont::Pitch::Default);
    QCOMPARE(font.colour(), clWindowText);

    // Only these three fields differ from the defaults of RecordFields. All others, such as weight
    // 400 and the zero precision bytes, must match as they are.
    RecordFields expected;
    expected.colour = clWindowText;
    expected.height = -11;
    expected.charset = 1;
    QCOMPARE(font.toRecord(), expected.record());
}

void TestBoardFont::describedFontRoundTrips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strikeOut");
    QTest::addColumn<quint8>("charset");
    QTest::addColumn<BoardFont::Pitch>("pitch");
    QTest::addColumn<Colour>("colour");

    // The sizes are set and read at 96 dpi, where a point is 4/3 of a pixel. Rounding to a whole
    // pixel shifts a size by at most 0.375 points, so each size comes back unchanged.
    QTest::newRow("content default")
        << QStringLiteral("Tahoma") << 19 << false << false << false << false << quint8(238)
        << BoardFont::Pitch::Default << Colour(0x00F0F0F0);
    QTest::newRow("every style") << QStringLiteral("Trebuchet MS") << 24 << true << true << true
                                 << true << quint8(238) << BoardFont::Pitch::Variable << clRed;
    QTest::newRow("fixed pitch") << QStringLiteral("Courier New") << 12 << true << false << false
                                 << false << quint8(0) << BoardFont::Pitch::Fixed << clBtnFace;
    QTest::newRow("Windows-1250 face")
        << QStringLiteral("Čakavski Šrift") << 15 << false << true << false << false << quint8(238)
        << BoardFont::Pitch::Default << Colour(0x00B6F1CF);
}

void TestBoardFont::describedFontRoundTrips()
{
    QFETCH(QString, name);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strikeOut);
    QFETCH(quint8, charset);
    QFETCH(BoardFont::Pitch, pitch);
    QFETCH(Colour, colour);

    BoardFont font;
    font.setName(name);
    font.setSize(points, 96);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setCharset(charset);
    font.setPitch(pitch);
    font.setColour(colour);

    const QByteArray record = font.toRecord();
    QCOMPARE(record.size(), 64);
    const std::optional<BoardFont> read = BoardFont::fromRecord(record);
    QVERIFY(read);
    QCOMPARE(read->name(), name);
    QCOMPARE(read->height(), font.height());
    QCOMPARE(read->size(96), points);
    QCOMPARE(read->bold(), bold);
    QCOMPARE(read->italic(), italic);
    QCOMPARE(read->underline(), underline);
    QCOMPARE(read->strikeOut(), strikeOut);
    QCOMPARE(read->charset(), charset);
    QCOMPARE(read->pitch(), pitch);
    QCOMPARE(read->colour(), colour);
    // Writing the font that was read gives the same bytes, so repeated loading and saving does not
    // alter a record.
    QCOMPARE(read->toRecord(), record);
    QVERIFY(*read == font);

    // The face name is stored in Windows-1250.
    QCOMPARE(record.mid(32).left(record.mid(32).indexOf('\0')), toCp1250(name));
}

void TestBoardFont::recordBytesKeptExactly()
{
    // Fields a described font never has, and bytes after the face name's NUL: a font read from
    // such a record writes the same 64 bytes back, also after its colour changes.
    RecordFields fields;
    fields.width = 7;
    fields.escapement = 900;
    fields.orientation = 450;
    // 600 is heavier than normal and still below the 700 from which a font counts as bold, so
    // bold() is false although the weight itself must survive.
    fields.weight = 600;
    fields.outPrecision = 3;
    fields.clipPrecision = 2;
    fields.quality = 5;
    fields.pitchAndFamily = 0x22;
    // The length is given because the text contains a NUL: 6 letters, the NUL and 19 more
    // characters make 26. Without it the array would stop after "Tahoma".
    fields.face = QByteArray("Tahoma\0junk after the name", 26);
    const QByteArray record = fields.record();

    std::optional<BoardFont> font = BoardFont::fromRecord(record);
    QVERIFY(font);
    QCOMPARE(font->toRecord(), record);
    // logFont() is the record without its four colour bytes.
    QCOMPARE(font->logFont(), record.mid(4));
    QCOMPARE(font->name(), QStringLiteral("Tahoma"));
    QVERIFY(!font->bold());
    QCOMPARE(font->pitch(), BoardFont::Pitch::Variable);

    // The colour lies outside the LOGFONTA part, so setting it replaces only the first four bytes
    // and does not cause the rest to be made anew.
    font->setColour(clNavy);
    QCOMPARE(font->toRecord().mid(4), record.mid(4));
    QCOMPARE(qFromLittleEndian<quint32>(font->toRecord().constData()), clNavy);
}

// The counterpart of recordBytesKeptExactly(): here the property changed is one that the LOGFONTA
// itself describes, so the kept bytes are given up.
void TestBoardFont::changingADescribedPropertyDescribesAnew()
{
    RecordFields fields;
    fields.width = 7;
    fields.escapement = 900;
    fields.weight = 800;
    fields.quality = 5;
    fields.italic = 1;
    fields.pitchAndFamily = 0x31;
    fields.face = QByteArray("Tahoma\0junk", 11);
    std::optional<BoardFont> font = BoardFont::fromRecord(fields.record());
    QVERIFY(font);

    font->setUnderline(true);

    // What the font described keeps: height, bold, italic, character set, name, pitch. The
    // rest is what a font described by these properties has.
    RecordFields expected = fields;
    expected.width = 0;
    expected.escapement = 0;
    // The weight is made anew from bold alone: 800 is read as bold, and bold is written as 700.
    expected.weight = 700;
    expected.quality = 0;
    expected.underline = 1;
    // 0x31 is read as fixed pitch, and only the pitch is written back. The upper bits are dropped.
    expected.pitchAndFamily = 0x01;
    // The bytes after the NUL are gone as well; the rest of the name field is zero.
    expected.face = QByteArrayLiteral("Tahoma");
    QCOMPARE(font->toRecord(), expected.record());
}

void TestBoardFont::onlySixtyFourBytesAreARecord_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("10 bytes") << 10 << false;
    QTest::newRow("63 bytes") << 63 << false;
    QTest::newRow("64 bytes") << 64 << true;
    QTest::newRow("65 bytes") << 65 << false;
    QTest::newRow("128 bytes") << 128 << false;
}

void TestBoardFont::onlySixtyFourBytesAreARecord()
{
    QFETCH(int, size);
    QFETCH(bool, accepted);

    QByteArray bytes = RecordFields().record();
    // Cuts the valid record short or extends it with "x", so the size is the only reason to refuse
    // it. At 64 bytes it stays as it was.
    bytes.resize(size, 'x');
    QCOMPARE(BoardFont::fromRecord(bytes).has_value(), accepted);
}

void TestBoardFont::faceNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    const QString thirtyOne(31, u'A');
    QTest::newRow("31 characters") << thirtyOne << thirtyOne;
    // The added letter differs from the others, so the result shows that the end of the name was
    // cut. 31 bytes are the most that fit with a NUL into the 32-byte field.
    QTest::newRow("32 characters cut to 31") << thirtyOne + u'B' << thirtyOne;
    QTest::newRow("much longer cut to 31") << QString(200, u'W') << QString(31, u'W');
    // The limit counts Windows-1250 bytes, where each of these letters takes one. The first three
    // words with their blanks take 25, which leaves 6 for "ćirili". In UTF-8 the accented letters
    // take two bytes each, and the cut would come earlier.
    QTest::newRow("Windows-1250 letters count once")
        << QStringLiteral("Čakavski Šrift Đurđevdan ćirilica žž")
        << QStringLiteral("Čakavski Šrift Đurđevdan ćirili");
    // Each character that Windows-1250 lacks becomes one question mark, so the name keeps its
    // length of six.
    QTest::newRow("characters outside the code page")
        << QStringLiteral("Жирный") << QStringLiteral("??????");
    QTest::newRow("empty") << QString() << QString();
}

void TestBoardFont::faceNames()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);

    BoardFont font;
    font.setName(name);
    // The name is already cut and converted when it is set, so the font shows the same name before
    // and after it is stored.
    QCOMPARE(font.name(), kept);
    const std::optional<BoardFont> read = BoardFont::fromRecord(font.toRecord());
    QVERIFY(read);
    QCOMPARE(read->name(), kept);
    // The name always ends with a NUL inside its 32 bytes.
    QCOMPARE(font.toRecord().at(63), '\0');
}

void TestBoardFont::weightAndStyleBytes_data()
{
    QTest::addColumn<qint32>("weight");
    QTest::addColumn<quint8>("styleByte");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("styled");
    // Two rules are tested side by side. A font is bold from weight 700 on, so 699 is not. Italic,
    // underline and strike-out are set only by the value 1; 2 and 255 count as not set.
    QTest::newRow("normal") << 400 << quint8(0) << false << false;
    QTest::newRow("semi-bold") << 699 << quint8(0) << false << false;
    QTest::newRow("bold") << 700 << quint8(1) << true << true;
    QTest::newRow("heavy") << 900 << quint8(1) << true << true;
    QTest::newRow("style byte 2 is not set") << 0 << quint8(2) << false << false;
    QTest::newRow("style byte 255 is not set") << -1 << quint8(255) << false << false;
}

void TestBoardFont::weightAndStyleBytes()
{
    QFETCH(qint32, weight);
    QFETCH(quint8, styleByte);
    QFETCH(bool, bold);
    QFETCH(bool, styled);

    RecordFields fields;
    fields.weight = weight;
    // One value goes into all three style bytes, so each row tests the same rule for italic,
    // underline and strike-out.
    fields.italic = styleByte;
    fields.underline = styleByte;
    fields.strikeOut = styleByte;
    const std::optional<BoardFont> font = BoardFont::fromRecord(fields.record());
    QVERIFY(font);
    QCOMPARE(font->bold(), bold);
    QCOMPARE(font->italic(), styled);
    QCOMPARE(font->underline(), styled);
    QCOMPARE(font->strikeOut(), styled);
}

void TestBoardFont::pitchFromLowBits_data()
{
    QTest::addColumn<quint8>("pitchAndFamily");
    QTest::addColumn<BoardFont::Pitch>("pitch");
    QTest::newRow("default") << quint8(0x00) << BoardFont::Pitch::Default;
    QTest::newRow("fixed") << quint8(0x01) << BoardFont::Pitch::Fixed;
    QTest::newRow("variable") << quint8(0x02) << BoardFont::Pitch::Variable;
    QTest::newRow("fixed, modern family") << quint8(0x31) << BoardFont::Pitch::Fixed;
    QTest::newRow("variable, swiss family") << quint8(0x22) << BoardFont::Pitch::Variable;
    // The low bits are neither 1 nor 2 here, and an unknown value falls back to the default pitch
    // instead of being refused.
    QTest::newRow("unknown low bits") << quint8(0x0B) << BoardFont::Pitch::Default;
}

void TestBoardFont::pitchFromLowBits()
{
    QFETCH(quint8, pitchAndFamily);
    QFETCH(BoardFont::Pitch, pitch);

    RecordFields fields;
    fields.pitchAndFamily = pitchAndFamily;
    // The result can be used without a check because record() always gives 64 bytes, the one
    // accepted size.
    QCOMPARE(BoardFont::fromRecord(fields.record())->pitch(), pitch);
}

void TestBoardFont::pointsToHeight_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qint32>("height");
    // The height is points * dpi / 72, rounded and negated: 19 * 96 / 72 = 25.33 gives -25. At 120
    // dpi the same size gives 31.67 and so -32.
    QTest::newRow("19 pt at 96 dpi") << 19 << 96 << -25;
    QTest::newRow("15 pt at 96 dpi") << 15 << 96 << -20;
    QTest::newRow("8 pt at 96 dpi") << 8 << 96 << -11;
    QTest::newRow("19 pt at 120 dpi") << 19 << 120 << -32;
    QTest::newRow("19 pt at 144 dpi") << 19 << 144 << -38;
    // 3 * 84 / 72 is exactly 3.5, which becomes -4 and not -3.
    QTest::newRow("half pixel rounds away from zero") << 3 << 84 << -4;
    QTest::newRow("zero is the default size") << 0 << 96 << 0;
    QTest::newRow("negative points are a cell height") << -19 << 96 << 25;
    // A resolution of 0 is replaced by 96, so the result equals that of the first row.
    QTest::newRow("dpi 0 counts as 96") << 19 << 0 << -25;
    // The product is far beyond 32 bits, and even divided by 72 it is about 2.86 thousand million.
    // The height stops at the smallest qint32 instead of wrapping to a wrong sign.
    QTest::newRow("huge size saturates")
        << std::numeric_limits<int>::max() << 96 << std::numeric_limits<qint32>::min();
}

void TestBoardFont::pointsToHeight()
{
    QFETCH(int, points);
    QFETCH(int, dpi);
    QFETCH(qint32, height);

    BoardFont font;
    font.setSize(points, dpi);
    QCOMPARE(font.height(), height);
}

void TestBoardFont::heightToPoints_data()
{
    QTest::addColumn<qint32>("height");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("points");
    // The reverse formula is height * 72 / dpi with the sign turned: 25 * 72 / 96 = 18.75 gives
    // 19.
    QTest::newRow("25 px at 96 dpi") << -25 << 96 << 19;
    QTest::newRow("20 px at 96 dpi") << -20 << 96 << 15;
    QTest::newRow("11 px at 96 dpi") << -11 << 96 << 8;
    QTest::newRow("32 px at 120 dpi") << -32 << 120 << 19;
    QTest::newRow("cell height gives a negative size") << 25 << 96 << -19;
    QTest::newRow("default size") << 0 << 96 << 0;
    QTest::newRow("dpi 0 counts as 96") << -25 << 0 << 19;
    // At 1 dpi the size is 72 times the height and does not fit, so it stops at the largest int.
    // The smallest qint32 has no positive counterpart either, so it cannot simply be negated.
    QTest::newRow("smallest height")
        << std::numeric_limits<qint32>::min() << 1 << std::numeric_limits<int>::max();
}

void TestBoardFont::heightToPoints()
{
    QFETCH(qint32, height);
    QFETCH(int, dpi);
    QFETCH(int, points);

    BoardFont font;
    font.setHeight(height);
    QCOMPARE(font.size(dpi), points);
}

void TestBoardFont::pixelSize_data()
{
    QTest::addColumn<qint32>("height");
    QTest::addColumn<int>("pixels");
    // The pixel size is the height without its sign, so character and cell heights give the same
    // value.
    QTest::newRow("character height") << -25 << 25;
    QTest::newRow("cell height") << 25 << 25;
    // The magnitude of the smallest qint32 is one more than the largest int, hence the limit here.
    QTest::newRow("default size") << 0 << 0;
    QTest::newRow("smallest height")
        << std::numeric_limits<qint32>::min() << std::numeric_limits<int>::max();
}

void TestBoardFont::pixelSize()
{
    QFETCH(qint32, height);
    QFETCH(int, pixels);

    BoardFont font;
    font.setHeight(height);
    QCOMPARE(font.pixelSize(), pixels);
}

void TestBoardFont::toQFont()
{
    BoardFont font;
    font.setName(QStringLiteral("Trebuchet MS"));
    font.setSize(19, 96);
    font.setBold(true);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikeOut(true);

    const QFont qfont = font.toQFont();
    QCOMPARE(qfont.family(), QStringLiteral("Trebuchet MS"));
    // 19 points at 96 dpi, passed on in pixels. The QFont then does not depend on the resolution
    // of the screen the test runs on.
    QCOMPARE(qfont.pixelSize(), 25);
    QCOMPARE(qfont.weight(), QFont::Bold);
    QVERIFY(qfont.italic());
    QVERIFY(qfont.underline());
    QVERIFY(qfont.strikeOut());

    // The same object is converted again after its styles are cleared, so each style must be taken
    // from the current state both when set and when not set.
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    const QFont plain = font.toQFont();
    QCOMPARE(plain.weight(), QFont::Normal);
    QVERIFY(!plain.italic());
    QVERIFY(!plain.underline());
    QVERIFY(!plain.strikeOut());
}

void TestBoardFont::toQFontCapsAndDefaultsTheSize_data()
{
    QTest::addColumn<qint32>("height");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("ordinary") << -25 << 25;
    // Heights come from stored records and may hold any 32-bit value; the QFont never gets more
    // than 4096 pixels.
    QTest::newRow("huge height capped") << -2000000000 << 4096;
    QTest::newRow("smallest height capped") << std::numeric_limits<qint32>::min() << 4096;
    // A height of 0 means that no size is set on the QFont. The expected value is read from a
    // fresh QFont, because the default depends on the platform.
    QTest::newRow("default size leaves Qt's default") << 0 << QFont().pixelSize();
}

void TestBoardFont::toQFontCapsAndDefaultsTheSize()
{
    QFETCH(qint32, height);
    QFETCH(int, pixelSize);

    BoardFont font;
    font.setHeight(height);
    QCOMPARE(font.toQFont().pixelSize(), pixelSize);
}

void TestBoardFont::equality()
{
    BoardFont a;
    BoardFont b;
    QVERIFY(a == b);
    // One difference at a time: the colour alone makes the fonts unequal, and giving both the same
    // colour makes them equal again. The check after setBold() thus depends on bold alone.
    b.setColour(clRed);
    QVERIFY(!(a == b));
    a.setColour(clRed);
    QVERIFY(a == b);
    b.setBold(true);
    QVERIFY(!(a == b));

    // Same description, different kept bytes: not equal.
    RecordFields fields;
    const BoardFont plain = *BoardFont::fromRecord(fields.record());
    fields.quality = 5;
    // Quality has no effect on the properties read here, but it is part of the record. Two fonts
    // that compare equal therefore also write the same bytes.
    const BoardFont withQuality = *BoardFont::fromRecord(fields.record());
    QCOMPARE(withQuality.name(), plain.name());
    QVERIFY(!(plain == withQuality));
}

// The tests create QFont objects, which need the application object that this macro sets up before
// the first test runs.
QTEST_MAIN(TestBoardFont)
#include "tst_boardfont.moc"
