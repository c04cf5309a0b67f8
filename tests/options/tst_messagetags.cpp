/*
 * Checks how a pair of message tags is inserted at the caret or around the selection. Test texts
 * carry their cursor as marks: "|" is the caret, "[" the fixed end of a selection and "]" its
 * moving end. loadMarked() turns such a text into a document and a cursor, insertTagPair() edits
 * through that cursor, and markCursor() writes text and caret back in the same notation, so one
 * comparison covers both. Further tests check the colour written into the font tags and that one
 * undo takes back the whole insertion.
 */
#include "markedtext.h"
#include "options/messagetags.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

Q_DECLARE_METATYPE(MessageTag)

namespace {

// Loads the marked text into the document and returns a cursor with its caret or selection.
QTextCursor loadMarked(QTextDocument &document, const QString &markedText)
{
    // The marks come out first and the cursor is placed last, because its positions refer to the
    // text without marks. The cursor belongs to the caller's document, which must live as long as
    // the cursor is used. setPlainText() also clears the undo history, which the undo test relies
    // on.
    const MarkedText marked = unmark(markedText);
    document.setPlainText(marked.text);
    QTextCursor cursor(&document);
    placeMarks(cursor, marked);
    return cursor;
}

} // namespace

// Each test slot has a "_data" partner that fills its rows, and builds a fresh document and cursor
// for every row, so no row sees the edits of another.
class TestMessageTags : public QObject
{
    Q_OBJECT

private slots:
    void insertsAtCaretOrAroundSelection_data();
    void insertsAtCaretOrAroundSelection();
    void fontTagsCarryTheColour_data();
    void fontTagsCarryTheColour();
    void oneUndoStepRestoresTheText_data();
    void oneUndoStepRestoresTheText();
};

void TestMessageTags::insertsAtCaretOrAroundSelection_data()
{
    QTest::addColumn<MessageTag>("tag");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // Each entry becomes two table rows that start from the same text, once with the caret between
    // c and d and once with "def" selected. With a caret, it ends up between the tags, ready for
    // typing; with a selection, it ends up after the closing tag. Bullets also insert the words
    // "List item" when nothing is selected, with the caret behind them.
    const struct
    {
        const char *name;
        MessageTag tag;
        const char *atCaret;
        const char *aroundSelection;
    } rows[] = {
        { "bold", MessageTag::Bold, "abc<b>|</b>def", "abc<b>def</b>|" },
        { "italic", MessageTag::Italic, "abc<i>|</i>def", "abc<i>def</i>|" },
        { "underline", MessageTag::Underline, "abc<u>|</u>def", "abc<u>def</u>|" },
        { "align left", MessageTag::AlignLeft, "abc<P align=\"left\">|</P>def",
          "abc<P align=\"left\">def</P>|" },
        { "align center", MessageTag::AlignCenter, "abc<P align=\"center\">|</P>def",
          "abc<P align=\"center\">def</P>|" },
        { "align right", MessageTag::AlignRight, "abc<P align=\"right\">|</P>def",
          "abc<P align=\"right\">def</P>|" },
        { "bullets", MessageTag::Bullets, "abc<UL><LI>List item|</UL>def", "abc<UL><LI>def</UL>|" },
        { "font colour", MessageTag::FontColor, "abc<FONT color=\"#000000\">|</FONT>def",
          "abc<FONT color=\"#000000\">def</FONT>|" },
        { "font background", MessageTag::FontBackground, "abc<FONT bgcolor=\"#000000\">|</FONT>def",
          "abc<FONT bgcolor=\"#000000\">def</FONT>|" },
    };
    for (const auto &row : rows) {
        // addRow() builds the row name from a printf-style format, so the two rows of one tag get
        // different names in the test output.
        QTest::addRow("%s, caret between c and d", row.name)
            << row.tag << QStringLiteral("abc|def") << QString::fromUtf8(row.atCaret);
        QTest::addRow("%s, def selected", row.name)
            << row.tag << QStringLiteral("abc[def]") << QString::fromUtf8(row.aroundSelection);
    }

    // The moving end lies before the fixed end here. The opening tag must still go to the lower
    // position, and the result must match that of a forward selection.
    QTest::newRow("bold, def selected backwards")
        << MessageTag::Bold << QStringLiteral("abc]def[") << QStringLiteral("abc<b>def</b>|");
    QTest::newRow("bold, selection after other text on the same line")
        << MessageTag::Bold << QStringLiteral("one two[ three] four\nnext")
        << QStringLiteral("one two<b> three</b>| four\nnext");
    QTest::newRow("bold, selection across lines keeps the line break")
        << MessageTag::Bold << QStringLiteral("first\nab[c\nde]f\nlast")
        << QStringLiteral("first\nab<b>c\nde</b>|f\nlast");
    QTest::newRow("italic, selection across lines made backwards")
        << MessageTag::Italic << QStringLiteral("ab]c\nde[f") << QStringLiteral("ab<i>c\nde</i>|f");
    QTest::newRow("align center, selection over three lines")
        << MessageTag::AlignCenter << QStringLiteral("[a\nb\nc]")
        << QStringLiteral("<P align=\"center\">a\nb\nc</P>|");
    // The selection takes in the line break, so the closing tag lands at the start of the next
    // line, directly before "def".
    QTest::newRow("bullets, selection ending at a line start")
        << MessageTag::Bullets << QStringLiteral("[abc\n]def")
        << QStringLiteral("<UL><LI>abc\n</UL>|def");
    QTest::newRow("underline, empty text")
        << MessageTag::Underline << QStringLiteral("|") << QStringLiteral("<u>|</u>");
    QTest::newRow("bullets, empty line between lines")
        << MessageTag::Bullets << QStringLiteral("a\n|\nb")
        << QStringLiteral("a\n<UL><LI>List item|</UL>\nb");
}

void TestMessageTags::insertsAtCaretOrAroundSelection()
{
    QFETCH(MessageTag, tag);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QTextDocument document;
    QTextCursor cursor = loadMarked(document, before);

    // Called without a colour, which gives the "#000000" seen in the font rows above.
    insertTagPair(cursor, messageTagPair(tag));

    QCOMPARE(markCursor(cursor), after);
    // The caret must be a plain caret afterwards; with a selection left over, the next key typed
    // would replace text.
    QVERIFY(!cursor.hasSelection());
}

void TestMessageTags::fontTagsCarryTheColour_data()
{
    QTest::addColumn<MessageTag>("tag");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("font colour, nothing selected")
        << MessageTag::FontColor << QStringLiteral("ab|")
        << QStringLiteral("ab<FONT color=\"#FF8000\">|</FONT>");
    QTest::newRow("font background, selection")
        << MessageTag::FontBackground << QStringLiteral("[ab]")
        << QStringLiteral("<FONT bgcolor=\"#FF8000\">ab</FONT>|");
}

void TestMessageTags::fontTagsCarryTheColour()
{
    QFETCH(MessageTag, tag);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QTextDocument document;
    QTextCursor cursor = loadMarked(document, before);

    // A Colour keeps red in its lowest byte: 0x000080FF has red FF, green 80 and blue 00. The tag
    // writes red first, so the text must read "#FF8000" and not "#0080FF".
    const Colour red255green128blue0 = 0x000080FF;
    insertTagPair(cursor, messageTagPair(tag, red255green128blue0));

    QCOMPARE(markCursor(cursor), after);
}

void TestMessageTags::oneUndoStepRestoresTheText_data()
{
    QTest::addColumn<QString>("before");

    QTest::newRow("nothing selected") << QStringLiteral("abc|def");
    QTest::newRow("selection across lines") << QStringLiteral("ab[c\nde]f");
}

void TestMessageTags::oneUndoStepRestoresTheText()
{
    QFETCH(QString, before);

    QTextDocument document;
    QTextCursor cursor = loadMarked(document, before);

    // Taken from the document, because the "before" text still contains the marks.
    const QString original = document.toPlainText();
    insertTagPair(cursor, messageTagPair(MessageTag::Bold));
    // Without this check the test would also pass if nothing had been inserted.
    QVERIFY(document.toPlainText() != original);
    document.undo();
    QCOMPARE(document.toPlainText(), original);
    // Loading left no undo history, so an empty one after a single undo shows that both tags went
    // in as one step.
    QVERIFY(!document.isUndoAvailable());
}

QTEST_MAIN(TestMessageTags)
#include "tst_messagetags.moc"
