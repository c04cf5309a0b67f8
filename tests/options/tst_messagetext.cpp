/*
 * Checks the plain string functions that prepare message text: expanding tabs, splitting text into
 * lines, joining lines again and trimming line ends. Each test is a table of inputs and exact
 * results. Splitting and joining are also tested as a pair, since joining and then splitting must
 * give back the same list.
 */
#include "options/messagetext.h"

#include <QTest>

// The functions under test take and return values, so the rows share no state and can stand in any
// order.
class TestMessageText : public QObject
{
    Q_OBJECT

private slots:
    void expandsTabs_data();
    void expandsTabs();
    void splitsLines_data();
    void splitsLines();
    void joinsLinesEachEndedByCrLf_data();
    void joinsLinesEachEndedByCrLf();
    void trimsLineEnds_data();
    void trimsLineEnds();
};

void TestMessageText::expandsTabs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");

    QTest::newRow("none") << QStringLiteral("abc") << QStringLiteral("abc");
    // The tab after "a" becomes four blanks. With tab stops every four columns it would become
    // three.
    QTest::newRow("one") << QStringLiteral("a\tb") << QStringLiteral("a    b");
    QTest::newRow("each tab four blanks, no tab stops")
        << QStringLiteral("\tab\t\tc") << QStringLiteral("    ab        c");
}

void TestMessageText::expandsTabs()
{
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    QCOMPARE(expandTabs(text), expanded);
}

void TestMessageText::splitsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one line, no break") << QStringLiteral("A") << QStringList { "A" };
    // A line break ends a line rather than separating two, so a break at the very end adds no
    // empty line. For the same reason a lone break gives one empty line and an empty text gives
    // none.
    QTest::newRow("final CR LF opens no line")
        << QStringLiteral("A\r\nB\r\n") << QStringList { "A", "B" };
    QTest::newRow("CR LF") << QStringLiteral("A\r\nB") << QStringList { "A", "B" };
    QTest::newRow("CR") << QStringLiteral("A\rB\r") << QStringList { "A", "B" };
    QTest::newRow("LF") << QStringLiteral("A\nB\n") << QStringList { "A", "B" };
    QTest::newRow("mixed") << QStringLiteral("A\r\nB\rC\nD") << QStringList { "A", "B", "C", "D" };
    // Only CR followed by LF counts as one break. In the opposite order each character ends a
    // line, which leaves an empty line between A and B.
    QTest::newRow("LF CR is two breaks")
        << QStringLiteral("A\n\rB") << QStringList { "A", "", "B" };
    QTest::newRow("empty lines kept")
        << QStringLiteral("\r\n\r\nA\r\n\r\n") << QStringList { "", "", "A", "" };
    QTest::newRow("only a break") << QStringLiteral("\r\n") << QStringList { "" };
}

void TestMessageText::splitsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(splitMessageLines(text), lines);
}

void TestMessageText::joinsLinesEachEndedByCrLf_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("two") << QStringList { "A", "B" } << QStringLiteral("A\r\nB\r\n");
    QTest::newRow("empty line") << QStringList { "" } << QStringLiteral("\r\n");
}

void TestMessageText::joinsLinesEachEndedByCrLf()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(joinMessageLines(lines), text);
    // The round trip works because every line gets its own ending. An empty list gives an empty
    // text and a single empty line gives "\r\n"; with breaks only between lines, both would give
    // an empty text.
    QCOMPARE(splitMessageLines(joinMessageLines(lines)), lines);
}

void TestMessageText::trimsLineEnds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("nothing to trim") << QStringLiteral("abc") << QStringLiteral("abc");
    QTest::newRow("blanks") << QStringLiteral("abc   ") << QStringLiteral("abc");
    QTest::newRow("leading and inner blanks stay")
        << QStringLiteral("  a  b ") << QStringLiteral("  a  b");
    QTest::newRow("control characters")
        << QStringLiteral("abc \t\x01\x1f \x7f") << QStringLiteral("abc");
    QTest::newRow("C1 control") << QStringLiteral("abc\u0085") << QStringLiteral("abc");
    QTest::newRow("only blanks") << QStringLiteral("    ") << QString();
    // "Đ" is U+0110, whose low byte 0x10 would be a control character on its own. The whole
    // character has to be tested, or the last letter would be lost.
    QTest::newRow("letters with accents stay")
        << QStringLiteral("Čačak Đ") << QStringLiteral("Čačak Đ");
    // QChar::isSpace() is true for U+00A0, so trimming by that function would fail this row.
    QTest::newRow("no-break space is no blank")
        << QStringLiteral("a\u00a0") << QStringLiteral("a\u00a0");
}

void TestMessageText::trimsLineEnds()
{
    QFETCH(QString, line);
    QFETCH(QString, trimmed);
    QCOMPARE(trimLineEnd(line), trimmed);
}

// Runs without an application object. A test added here that needs an event loop or fonts would
// need another main macro.
QTEST_APPLESS_MAIN(TestMessageText)
#include "tst_messagetext.moc"
