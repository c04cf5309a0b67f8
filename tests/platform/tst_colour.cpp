/*
 * Checks colours held as 32-bit numbers: their names, their text form and their conversion to
 * QColor. The documented list is parsed into name and value pairs, which serve both to verify the
 * program's table and as test rows for reading and writing names. Plain values carry blue, green
 * and red from the high byte to the low one, the reverse of Qt's order. Values with FF in the top
 * byte stand for system colours, which come from the application palette or, where no role fits,
 * from fixed colours.
 */
#include "platform/colour.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTest>
#include <set>

namespace {

// The named colours as the board's documentation lists them, parsed independently of the
// table in colour.cpp.
const char documentedNames[]
    = "clBlack $00000000, clMaroon $00000080, clGreen $00008000, clOlive $00008080, clNavy "
      "$00800000, clPurple $00800080, clTeal $00808000, clGray $00808080, clSilver $00C0C0C0, "
      "clRed $000000FF, clLime $0000FF00, clYellow $0000FFFF, clBlue $00FF0000, clFuchsia "
      "$00FF00FF, clAqua $00FFFF00, clWhite $00FFFFFF, clMoneyGreen $00C0DCC0, clSkyBlue "
      "$00F0CAA6, clCream $00F0FBFF, clMedGray $00A4A0A0, clActiveBorder $FF00000A, "
      "clActiveCaption $FF000002, clAppWorkSpace $FF00000C, clBackground $FF000001, clBtnFace "
      "$FF00000F, clBtnHighlight $FF000014, clBtnShadow $FF000010, clBtnText $FF000012, "
      "clCaptionText $FF000009, clDefault $20000000, clGradientActiveCaption $FF00001B, "
      "clGradientInactiveCaption $FF00001C, clGrayText $FF000011, clHighlight $FF00000D, "
      "clHighlightText $FF00000E, clHotLight $FF00001A, clInactiveBorder $FF00000B, "
      "clInactiveCaption $FF000003, clInactiveCaptionText $FF000013, clInfoBk $FF000018, "
      "clInfoText $FF000017, clMenu $FF000004, clMenuBar $FF00001E, clMenuHighlight $FF00001D, "
      "clMenuText $FF000007, clNone $1FFFFFFF, clScrollBar $FF000000, cl3DDkShadow $FF000015, "
      "cl3DLight $FF000016, clWindow $FF000005, clWindowFrame $FF000006, clWindowText $FF000008";

struct Documented
{
    QString name;
    // The low byte is red: clMaroon, $00000080, is a dark red and clNavy, $00800000, a dark blue.
    Colour value;
};

// Collects every pair of a name and eight hex digits in the order of the text. An entry that does
// not fit the pattern is left out silently, so the caller has to check the count.
QList<Documented> documented()
{
    QList<Documented> colours;
    // Expects exactly one space between name and value, also where the literal above is broken
    // between two source lines. The digits must be upper case.
    const QRegularExpression pair(QStringLiteral("(cl\\w+) \\$([0-9A-F]{8})"));
    for (const QRegularExpressionMatch &match :
         pair.globalMatch(QLatin1StringView(documentedNames))) {
        // Eight hex digits fit 32 bits exactly, so the conversion cannot overflow and its success
        // flag is not asked for.
        colours.append({ match.captured(1), match.captured(2).toUInt(nullptr, 16) });
    }
    return colours;
}

} // namespace

class TestColour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableHoldsTheDocumentedColours();
    void namesBothWays_data();
    void namesBothWays();
    void unnamedValuesAsHex_data();
    void unnamedValuesAsHex();
    void fromText_data();
    void fromText();
    void toQColorPlainValues_data();
    void toQColorPlainValues();
    void toQColorFollowsThePalette_data();
    void toQColorFollowsThePalette();
    void toQColorSystemColoursWithoutRole_data();
    void toQColorSystemColoursWithoutRole();
};

void TestColour::tableHoldsTheDocumentedColours()
{
    const QList<Documented> expected = documented();
    // Catches a pattern or a list that lost entries. With equal counts, distinct table names and
    // each of them found in the list, the two sets of names must be the same.
    QCOMPARE(expected.size(), 52);
    QCOMPARE(namedColours().size(), std::size_t(52));
    std::set<QString> names;
    for (const NamedColour &named : namedColours()) {
        const QString name = QString::fromLatin1(named.name);
        // The insertion reports false for a name already present. Names are lowered first because
        // text is read without regard to case, so two names differing only in case would clash.
        QVERIFY2(names.insert(name.toLower()).second, named.name);
        const auto match
            = std::find_if(expected.cbegin(), expected.cend(),
                           [&](const Documented &entry) { return entry.name == name; });
        // Must come before the value is compared, because the end iterator cannot be dereferenced.
        QVERIFY2(match != expected.cend(), named.name);
        QCOMPARE(named.value, match->value);
    }
}

void TestColour::namesBothWays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Colour>("value");
    for (const Documented &named : documented())
        QTest::newRow(qPrintable(named.name)) << named.name << named.value;
}

void TestColour::namesBothWays()
{
    QFETCH(QString, name);
    QFETCH(Colour, value);

    // Writing has to give back this very name in its documented spelling, which also means that no
    // two names may share a value.
    QCOMPARE(colourToText(value), name);
    QCOMPARE(colourFromText(name), std::optional<Colour>(value));
    // Reading accepts any case, while writing keeps the mixed case of the table.
    QCOMPARE(colourFromText(name.toUpper()), std::optional<Colour>(value));
    QCOMPARE(colourFromText(name.toLower()), std::optional<Colour>(value));
}

void TestColour::unnamedValuesAsHex_data()
{
    QTest::addColumn<Colour>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("BackColor default") << Colour(0x005E5959) << QStringLiteral("$005E5959");
    QTest::newRow("AltBackColor default") << Colour(0x00746D6D) << QStringLiteral("$00746D6D");
    QTest::newRow("HeaderColor default") << Colour(0x004D4D4D) << QStringLiteral("$004D4D4D");
    QTest::newRow("upper-case digits") << Colour(0x00ABCDEF) << QStringLiteral("$00ABCDEF");
    // Written text is padded to eight digits, so 1 becomes $00000001.
    QTest::newRow("leading zeros") << Colour(0x00000001) << QStringLiteral("$00000001");
    // Index 19 lies in a gap between clInfoBk (18) and clHotLight (1A), so a system colour without
    // a name is written as hex too.
    QTest::newRow("unnamed system colour") << Colour(0xFF000019) << QStringLiteral("$FF000019");
    QTest::newRow("all bits") << Colour(0xFFFFFFFF) << QStringLiteral("$FFFFFFFF");
}

void TestColour::unnamedValuesAsHex()
{
    QFETCH(Colour, value);
    QFETCH(QString, text);

    QCOMPARE(colourToText(value), text);
    QCOMPARE(colourFromText(text), std::optional<Colour>(value));
}

void TestColour::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Colour>>("colour");
    // The empty optional is the expected result for text that cannot be read. It keeps a failure
    // apart from black, whose value is 0.
    const std::optional<Colour> none;
    QTest::newRow("clBlack") << QStringLiteral("clBlack") << std::optional<Colour>(0);
    QTest::newRow("CLBLACK") << QStringLiteral("CLBLACK") << std::optional<Colour>(0);
    QTest::newRow("hex blue") << QStringLiteral("$00FF0000") << std::optional<Colour>(0x00FF0000);
    // A number without a dollar sign is decimal: 255 is $000000FF, with only the red byte set.
    QTest::newRow("decimal 255 is red") << QStringLiteral("255") << std::optional<Colour>(clRed);
    QTest::newRow("short hex") << QStringLiteral("$ff") << std::optional<Colour>(0xFF);
    // A negative number stands for its 32-bit two's complement: 4294967296 - 16777201 =
    // 4278190095, which is $FF00000F.
    QTest::newRow("negative decimal is a system colour")
        << QStringLiteral("-16777201") << std::optional<Colour>(clBtnFace);
    QTest::newRow("minus one") << QStringLiteral("-1") << std::optional<Colour>(0xFFFFFFFF);
    QTest::newRow("largest unsigned")
        << QStringLiteral("4294967295") << std::optional<Colour>(0xFFFFFFFF);
    QTest::newRow("smallest signed")
        << QStringLiteral("-2147483648") << std::optional<Colour>(0x80000000);
    // Decimal text may run from -2147483648 to 4294967295. One more than the upper end would wrap
    // to 0 and read as clBlack, so it has to be refused; the nine hex digits below are the same
    // number.
    QTest::newRow("above 32 bits") << QStringLiteral("4294967296") << none;
    QTest::newRow("below 32 bits") << QStringLiteral("-2147483649") << none;
    QTest::newRow("nine hex digits") << QStringLiteral("$100000000") << none;
    QTest::newRow("garbage") << QStringLiteral("plava") << none;
    QTest::newRow("empty") << QString() << none;
    // The whole text must be a name; a known name at its start is not enough.
    QTest::newRow("name with a suffix") << QStringLiteral("clBlackish") << none;
    QTest::newRow("name without prefix") << QStringLiteral("Black") << none;
    QTest::newRow("HTML colour") << QStringLiteral("#FF0000") << none;
}

void TestColour::fromText()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Colour>, colour);

    QCOMPARE(colourFromText(text), colour);
}

void TestColour::toQColorPlainValues_data()
{
    QTest::addColumn<Colour>("colour");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("clRed") << clRed << QColor(255, 0, 0);
    QTest::newRow("clNavy") << clNavy << QColor(0, 0, 128);
    // The bytes swap places: B6 is blue, F1 green and CF red, while QColor takes red first.
    QTest::newRow("header font colour") << Colour(0x00B6F1CF) << QColor(0xCF, 0xF1, 0xB6);
    // Needs its own case, since the low bytes of $1FFFFFFF alone would give opaque white.
    QTest::newRow("clNone is transparent") << clNone << QColor(Qt::transparent);
    // The top byte 20 is neither a system colour nor transparent here; the three zero bytes below
    // it give opaque black.
    QTest::newRow("clDefault draws its low bytes") << clDefault << QColor(0, 0, 0);
}

void TestColour::toQColorPlainValues()
{
    QFETCH(Colour, colour);
    QFETCH(QColor, expected);

    QCOMPARE(toQColor(colour), expected);
}

void TestColour::toQColorFollowsThePalette_data()
{
    QTest::addColumn<Colour>("colour");
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::newRow("clBtnFace") << clBtnFace << QPalette::Active << QPalette::Window;
    QTest::newRow("clWindow") << clWindow << QPalette::Active << QPalette::Base;
    QTest::newRow("clWindowText") << clWindowText << QPalette::Active << QPalette::Text;
    QTest::newRow("clHighlight") << clHighlight << QPalette::Active << QPalette::Highlight;
    QTest::newRow("clBtnText") << clBtnText << QPalette::Active << QPalette::ButtonText;
    // The only row outside the active group: grey text is the text colour of disabled widgets.
    QTest::newRow("clGrayText") << clGrayText << QPalette::Disabled << QPalette::Text;
    QTest::newRow("clInfoBk") << clInfoBk << QPalette::Active << QPalette::ToolTipBase;
}

void TestColour::toQColorFollowsThePalette()
{
    QFETCH(Colour, colour);
    QFETCH(QPalette::ColorGroup, group);
    QFETCH(QPalette::ColorRole, role);

    const QPalette original = QGuiApplication::palette();
    QCOMPARE(toQColor(colour), original.color(group, role));

    // A changed desktop palette is followed, as Windows follows the desktop's colours.
    QPalette changed = original;
    // Three different bytes, so that a mix-up of red and blue would show.
    const QColor marker(0x12, 0x34, 0x56);
    changed.setColor(group, role, marker);
    QGuiApplication::setPalette(changed);
    const QColor drawn = toQColor(colour);
    // The palette is shared by the whole application. It is put back before the comparison because
    // a failing QCOMPARE leaves the function at once and would pass the marker on to later rows.
    QGuiApplication::setPalette(original);
    QCOMPARE(drawn, marker);
}

void TestColour::toQColorSystemColoursWithoutRole_data()
{
    QTest::addColumn<Colour>("colour");
    QTest::addColumn<QColor>("expected");
    // These expected values are in Qt's order, red in the highest of the three bytes, unlike the
    // Colour constants beside them.
    QTest::newRow("clScrollBar") << clScrollBar << QColor(0xC8C8C8);
    QTest::newRow("clActiveCaption") << clActiveCaption << QColor(0x99B4D1);
    QTest::newRow("clMenuBar") << clMenuBar << QColor(0xF0F0F0);
    QTest::newRow("clGradientInactiveCaption") << clGradientInactiveCaption << QColor(0xD7E4F2);
    // An index beyond the named ones, whose highest is 1E, falls back to black.
    QTest::newRow("unknown index") << Colour(0xFF000040) << QColor(Qt::black);
}

void TestColour::toQColorSystemColoursWithoutRole()
{
    QFETCH(Colour, colour);
    QFETCH(QColor, expected);

    QCOMPARE(toQColor(colour), expected);
}

// The palette needs a GUI application object, so the variant without a GUI would not do here.
QTEST_MAIN(TestColour)
#include "tst_colour.moc"
