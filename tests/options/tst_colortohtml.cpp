/*
 * Checks ColorToHtml row by row: a colour number holds red in its low byte, green in the second
 * and blue in the third, while the text puts red first.
 */
#include "options/colortohtml.h"

#include <QTest>

class TestColorToHtml : public QObject
{
    Q_OBJECT

private slots:
    void writesRedGreenBlue_data();
    void writesRedGreenBlue();
};

void TestColorToHtml::writesRedGreenBlue_data()
{
    QTest::addColumn<Colour>("colour");
    QTest::addColumn<QString>("html");

    QTest::newRow("black") << Colour(0x00000000) << QStringLiteral("#000000");
    QTest::newRow("white") << Colour(0x00FFFFFF) << QStringLiteral("#FFFFFF");
    QTest::newRow("red is the low byte") << Colour(0x000000FF) << QStringLiteral("#FF0000");
    QTest::newRow("blue is the third byte") << Colour(0x00FF0000) << QStringLiteral("#0000FF");
    QTest::newRow("red 255 green 128 blue 0") << Colour(0x000080FF) << QStringLiteral("#FF8000");
    // Red 0x01, green 0x0A and blue 0x05 each need their leading zero; without the padding this
    // would come out as "#1A5".
    QTest::newRow("small parts keep two digits") << Colour(0x00050A01) << QStringLiteral("#010A05");
    QTest::newRow("upper-case digits") << Colour(0x00ABCDEF) << QStringLiteral("#EFCDAB");
    QTest::newRow("high byte ignored") << Colour(0xFF000005) << QStringLiteral("#050000");
    QTest::newRow("all bits set") << Colour(0xFFFFFFFF) << QStringLiteral("#FFFFFF");
}

void TestColorToHtml::writesRedGreenBlue()
{
    QFETCH(Colour, colour);
    QFETCH(QString, html);
    QCOMPARE(ColorToHtml(colour), html);
}

// The conversion runs without any application object, so none is created.
QTEST_APPLESS_MAIN(TestColorToHtml)
#include "tst_colortohtml.moc"
