/*
 * Checks the colour and font style that MessageHighlighter gives to the parts of a message written
 * with HTML-like tags. Each test lays its text out in an EditorDocument, attaches a highlighter
 * and calls rehighlight(). The colouring is read back from the format ranges of the line layouts,
 * since the highlighter leaves the document's content alone. formatAt() picks the format of one
 * character, expected() builds the format that a Look stands for, and describe() turns both into
 * text for comparison.
 */
#include "options/messagehighlighter.h"
#include "platform/colour.h"

#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The colouring of one character: the last format range of its line that covers it, or the
// plain format when none does.
QTextCharFormat formatAt(const QTextDocument &document, int position)
{
    // Format ranges count from the start of their own line, so the document position is first
    // turned into a column. In "ab\ncd", position 4 lies in the block that starts at 3 and becomes
    // column 1, the "d".
    const QTextBlock block = document.findBlock(position);
    const int column = position - block.position();
    QTextCharFormat format;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        // The end of a range is exclusive: start 1 with length 2 covers columns 1 and 2. The loop
        // runs on after a match, so a later range replaces an earlier one, as with an address
        // coloured on top of quoted text.
        if (range.start <= column && column < range.start + range.length)
            format = range.format;
    }
    return format;
}

// The distinct results a test row can ask for. Blue and WebAddress share a colour and differ only
// in the underline. A new value also needs a case in expected(), or it would count as Plain.
enum Look { Plain, Navy, Olive, Red, Desktop, Blue, Teal, Comment, Black, WebAddress };

// Starts from an empty format and sets only what the look needs, so that Plain keeps no foreground
// at all and differs from Black, which sets one.
QTextCharFormat expected(Look look)
{
    QTextCharFormat format;
    const auto colour = [&format](Colour c) { format.setForeground(toQColor(c)); };
    switch (look) {
    case Plain:
        break;
    case Navy:
        colour(clNavy);
        break;
    case Olive:
        colour(clOlive);
        break;
    case Red:
        colour(clRed);
        break;
    case Desktop:
        colour(clBackground);
        break;
    case Blue:
        colour(clBlue);
        break;
    case Teal:
        colour(clTeal);
        break;
    case Comment:
        colour(clSilver);
        format.setFontItalic(true);
        break;
    case Black:
        colour(clBlack);
        break;
    case WebAddress:
        colour(clBlue);
        format.setFontUnderline(true);
        break;
    }
    return format;
}

// Reduces a format to the three properties under test, for example "colour #c0c0c0, italic".
// Comparing these texts ignores other properties and gives readable failure messages.
QString describe(const QTextCharFormat &format)
{
    // A format without a foreground still returns a default black brush. Without the hasProperty()
    // check, uncoloured text and text coloured black would read the same.
    return QStringLiteral("colour %1%2%3")
        .arg(format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name()
                                                              : QStringLiteral("none"),
             format.fontItalic() ? QStringLiteral(", italic") : QString(),
             format.fontUnderline() ? QStringLiteral(", underlined") : QString());
}

// A document laid out as the editor lays out its own, so that edits reach the highlighter.
class EditorDocument : public QTextDocument
{
public:
    explicit EditorDocument(const QString &text)
    {
        // The layout is set before the text, so the text is laid out by it from the start. The
        // document is its parent and deletes it.
        setDocumentLayout(new QPlainTextDocumentLayout(this));
        setPlainText(text);
        // Gives keepsTheText() a known starting state: a modified flag seen later can only come
        // from the highlighter.
        setModified(false);
    }
};

} // namespace

// Lets Look travel through the QVariant-based test table. The macro has to stand at global scope,
// hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Look)

class TestMessageHighlighter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the slot of the same name plus "_data" and runs the test once for
    // each row, so the two names must change together.
    void coloursEachGroup_data();
    void coloursEachGroup();
    void followsCommentsAcrossLines();
    void recoloursWhenACommentIsClosedLater();
    void leavesLongLinesUncoloured_data();
    void leavesLongLinesUncoloured();
    void keepsTheText();
};

void TestMessageHighlighter::coloursEachGroup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<Look>("look");

    // Every character of the part, at its first occurrence in the text, has the look.
    const auto part = [](const char *name, const QString &text, const QString &part, Look look) {
        // Stores the part as start and length. For "<b>x</b>" and "b" that is start 1 and length
        // 1, so the closing tag is not looked at. A part missing from the text gives start -1,
        // which coloursEachGroup() rejects.
        QTest::newRow(name) << text << int(text.indexOf(part)) << int(part.size()) << look;
    };

    part("keyword", QStringLiteral("<font color=x>"), QStringLiteral("font"), Navy);
    part("keyword in capitals", QStringLiteral("<UL><LI>x"), QStringLiteral("UL"), Navy);
    part("one-letter keyword", QStringLiteral("<b>x</b>"), QStringLiteral("b"), Navy);
    part("keyword with digit", QStringLiteral("<h1>"), QStringLiteral("h1"), Navy);
    part("&lt keyword", QStringLiteral("1 &lt 2"), QStringLiteral("&lt"), Navy);
    part("last keyword of the list", QStringLiteral("<xmp>"), QStringLiteral("xmp"), Navy);
    // The keyword "b" begins this word, yet nothing in it may be coloured: keywords match whole
    // words only.
    part("keyword only as a whole word", QStringLiteral("bold"), QStringLiteral("bold"), Plain);
    part("plain word", QStringLiteral("Dobro došli"), QStringLiteral("došli"), Plain);
    part("table keyword", QStringLiteral("<table border=1>"), QStringLiteral("table"), Olive);
    part("table keyword in capitals", QStringLiteral("<TD WIDTH=5>"), QStringLiteral("WIDTH"),
         Olive);
    part("link keyword", QStringLiteral("<a href=x>"), QStringLiteral("href"), Red);
    part("link keyword a", QStringLiteral("<a href=x>"), QStringLiteral("a"), Red);
    part("single quotes", QStringLiteral("x 'ab c' y"), QStringLiteral("'ab c'"), Desktop);
    part("double quotes", QStringLiteral("<P align=\"center\">"), QStringLiteral("\"center\""),
         Blue);
    part("keyword inside quotes is quoted text", QStringLiteral("x \"font b\""),
         QStringLiteral("font b"), Blue);
    part("unclosed quote is plain", QStringLiteral("it's"), QStringLiteral("'"), Plain);
    part("angle bracket", QStringLiteral("<b>"), QStringLiteral("<"), Teal);
    part("equals sign", QStringLiteral("align=x"), QStringLiteral("="), Teal);
    part("hash", QStringLiteral("#FF8000"), QStringLiteral("#"), Teal);
    // The blank is part of this row, so it counts as a delimiter as well.
    part("every delimiter", QStringLiteral("x ,;:.()[]=-*/^%<>#x"),
         QStringLiteral(" ,;:.()[]=-*/^%<>#"), Teal);
    part("comment", QStringLiteral("a <!-- b --> c"), QStringLiteral("<!-- b -->"), Comment);
    part("after a comment", QStringLiteral("<!-- b -->, b"), QStringLiteral(", "), Teal);
    part("line comment", QStringLiteral("<b> // rest <b>"), QStringLiteral("// rest <b>"), Comment);
    part("number", QStringLiteral("size=12"), QStringLiteral("12"), Black);
    part("web address", QStringLiteral("see http://www.quben.rs/servis for more"),
         QStringLiteral("http://www.quben.rs/servis"), WebAddress);
    // The "//" inside an address must not open a line comment. If it did, the semicolon at the end
    // would get the comment look instead of Teal.
    part("no comment after a web address", QStringLiteral("see https://example.com/a x;"),
         QStringLiteral(";"), Teal);
    part("www address", QStringLiteral("www.example.com. Next"), QStringLiteral("www.example.com"),
         WebAddress);
    part("full stop after an address is a delimiter", QStringLiteral("www.example.com. Next"),
         QStringLiteral(". "), Teal);
    part("address inside quotes", QStringLiteral("<a href=\"http://a.rs/x\">"),
         QStringLiteral("http://a.rs/x"), WebAddress);
}

void TestMessageHighlighter::coloursEachGroup()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(Look, look);
    // Catches a row whose part does not occur in its text. With start -1 the loop below would
    // otherwise test the wrong characters.
    QVERIFY(start >= 0);

    EditorDocument document(text);
    // Declared after the document, so it is destroyed first and never outlives the document it was
    // given.
    MessageHighlighter highlighter(&document);
    highlighter.rehighlight();

    // Checks the part character by character, so a range that is one column short or shifted fails
    // at the exact character, which the message names.
    for (int i = start; i < start + length; ++i) {
        const QString actual = describe(formatAt(document, i));
        QVERIFY2(
            actual == describe(expected(look)),
            qPrintable(QStringLiteral("character %1 '%2': %3").arg(i).arg(text.at(i)).arg(actual)));
    }
}

void TestMessageHighlighter::followsCommentsAcrossLines()
{
    // The comment opens on the first line, covers the whole second line and closes at the start of
    // the third. Colouring a line therefore depends on the state in which the line before it
    // ended.
    EditorDocument document(QStringLiteral("<b>x</b> <!-- a\nfont b\n--> <i>\n<u>"));
    MessageHighlighter highlighter(&document);
    highlighter.rehighlight();

    const QString text = document.toPlainText();
    const auto at = [&](const QString &part, int offset = 0) {
        return describe(formatAt(document, int(text.indexOf(part)) + offset));
    };
    QCOMPARE(at(QStringLiteral("b>x")), describe(expected(Navy)));
    QCOMPARE(at(QStringLiteral("<!--")), describe(expected(Comment)));
    QCOMPARE(at(QStringLiteral("font")), describe(expected(Comment)));
    // Offset 2 is the ">" that ends the comment, so the closing mark itself still has the comment
    // look.
    QCOMPARE(at(QStringLiteral("-->"), 2), describe(expected(Comment)));
    QCOMPARE(at(QStringLiteral("i>")), describe(expected(Navy)));
    QCOMPARE(at(QStringLiteral("u>")), describe(expected(Navy)));
}

void TestMessageHighlighter::recoloursWhenACommentIsClosedLater()
{
    EditorDocument document(QStringLiteral("<!-- open\n<b>\n<i>"));
    MessageHighlighter highlighter(&document);
    highlighter.rehighlight();
    const auto lookOf = [&document](const QString &part) {
        return describe(formatAt(document, int(document.toPlainText().indexOf(part))));
    };
    QCOMPARE(lookOf(QStringLiteral("b>")), describe(expected(Comment)));
    QCOMPARE(lookOf(QStringLiteral("i>")), describe(expected(Comment)));

    // Block 1 is the second line, which becomes "<b> -->". The edit goes through a cursor, and
    // rehighlight() is not called again: the change alone has to update the colouring.
    QTextCursor cursor(document.findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" -->"));

    QCOMPARE(lookOf(QStringLiteral("b>")), describe(expected(Comment)));
    // The third line was not edited. It changes only because the line above now ends outside a
    // comment, so recolouring must carry on past the edited line.
    QCOMPARE(lookOf(QStringLiteral("i>")), describe(expected(Navy)));
}

void TestMessageHighlighter::leavesLongLinesUncoloured_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("coloured");

    // The two rows sit on either side of the limit: a line of exactly MaxColouredLineLength
    // characters is coloured, one more character and it is not.
    QTest::newRow("longest coloured line")
        << int(MessageHighlighter::MaxColouredLineLength) << true;
    QTest::newRow("one character longer")
        << int(MessageHighlighter::MaxColouredLineLength) + 1 << false;
}

void TestMessageHighlighter::leavesLongLinesUncoloured()
{
    QFETCH(int, length);
    QFETCH(bool, coloured);

    // A long line of tags opening a comment, then a short line inside that comment and one
    // after it.
    QString line = QStringLiteral("<!-- ");
    // Grows in steps of three characters and may overshoot by up to two; truncate() then sets the
    // exact length, even if that cuts a tag in half.
    while (line.size() < length)
        line += QStringLiteral("<b>");
    line.truncate(length);
    EditorDocument document(line + QStringLiteral("\nb\n--> <b>"));
    MessageHighlighter highlighter(&document);
    highlighter.rehighlight();

    // An uncoloured line has no format ranges at all. The checks below hold for both rows: a line
    // too long to colour must still pass on that it opened a comment.
    QCOMPARE(document.firstBlock().layout()->formats().isEmpty(), !coloured);
    const int inComment = document.findBlockByNumber(1).position();
    QCOMPARE(describe(formatAt(document, inComment)), describe(expected(Comment)));
    const int afterComment = int(document.toPlainText().lastIndexOf(QLatin1Char('b')));
    QCOMPARE(describe(formatAt(document, afterComment)), describe(expected(Navy)));
}

void TestMessageHighlighter::keepsTheText()
{
    // Mixes a tab, tags and a comment left open at the line end with quotes, a number and an
    // address on the next line.
    const QString text = QStringLiteral("<b>x</b>\t<!-- c\n'q' \"d\" 12 http://a.rs");
    EditorDocument document(text);
    MessageHighlighter highlighter(&document);
    highlighter.rehighlight();
    QCOMPARE(document.toPlainText(), text);
    // Colouring must not count as an edit, or the user could undo it and the message would look
    // changed.
    QVERIFY(!document.isUndoAvailable());
    QVERIFY(!document.isModified());
}

QTEST_MAIN(TestMessageHighlighter)
#include "tst_messagehighlighter.moc"
