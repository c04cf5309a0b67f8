/*
 * Drives a MessageEditor with key presses, mouse clicks, the clipboard and its context menu, and
 * compares the text and caret that result. Most tests write a state as one marked string, with "|"
 * for the caret and "[" and "]" around a selection: load() puts such a string into the editor and
 * marked() reads the editor back in the same form. Qt Test runs init() before each data row as
 * well as each plain test, so a row starts with a new editor and an empty undo history. Functions
 * ending in _data supply the rows for the test of the same name.
 */
#include "markedtext.h"
#include "options/messageeditor.h"
#include "options/messagetags.h"
#include "platform/colour.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <functional>

// Qt Test keeps the values of a data row by their meta type, so a type used in addColumn() and
// QFETCH() is declared to the meta-type system.
Q_DECLARE_METATYPE(MessageTag)

namespace {

// One key press with its modifiers, as the operator types it.
struct Key
{
    Qt::Key key;
    // The default lets a row write Key { Qt::Key_Tab } when no modifier is held.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

} // namespace

// This stands outside the unnamed namespace because the macro specialises a template of Qt, which
// has to happen at global scope.
Q_DECLARE_METATYPE(Key)

class TestMessageEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsTheMessageEditor();

    void typedTabBecomesFourBlanks_data();
    void typedTabBecomesFourBlanks();
    void pastedTabsBecomeFourBlanks();

    void trimsTheLineTheCaretLeaves_data();
    void trimsTheLineTheCaretLeaves();
    void trimsTheLineLeftByMouseClick();
    void undoRestoresTrimmedBlanksWithoutTrimmingAgain();
    void undoMovingTheCaretAwayTrimsNothing();

    void undoesTheLast100Steps();
    void redoesAfterUndo();
    void contextMenuUndoKeepsTheLimit();

    void replacesTheText();
    void emptyEditorHasNoLines();
    void trimsAllLineEndsInOneStep();

    void insertsTagsAtTheCaretAndAroundSelections_data();
    void insertsTagsAtTheCaretAndAroundSelections();
    void typingContinuesAfterListItem();

    void underlinesWebAddresses();

private:
    // Puts the marked text into the editor with its caret or selection.
    void load(const QString &markedText);
    // The result depends on the caret as well as the text, so a QCOMPARE on it also catches a
    // caret that ends up in the wrong place. Tests that don't care about the caret compare
    // toPlainText() instead.
    QString marked() const { return markCursor(m_editor->textCursor()); }
    void pressUndo() { QTest::keySequence(m_editor.get(), QKeySequence::Undo); }

    // Created in init() and destroyed in cleanup(), so no text, selection or undo step passes from
    // one test to the next.
    std::unique_ptr<MessageEditor> m_editor;
};

void TestMessageEditor::init()
{
    m_editor = std::make_unique<MessageEditor>();
    m_editor->resize(368, 255);
    m_editor->show();
    // The mouse and context menu tests work with positions in the visible widget, so the window
    // has to be on screen before a test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    m_editor->setFocus();
}

void TestMessageEditor::cleanup()
{
    m_editor.reset();
}

void TestMessageEditor::load(const QString &markedText)
{
    const MarkedText text = unmark(markedText);
    // replaceText() starts a new undo history, so pressUndo() in a test reaches only what the test
    // did after load(). Splitting an empty text gives one empty line, not an empty list.
    m_editor->replaceText(text.text.split(QLatin1Char('\n')));
    QTextCursor cursor = m_editor->textCursor();
    placeMarks(cursor, text);
    // textCursor() returns a copy, so the marks placed on it reach the editor only through this
    // call.
    m_editor->setTextCursor(cursor);
}

void TestMessageEditor::looksAsTheMessageEditor()
{
    // QFontInfo tells which font was really found, not which one was asked for. On systems without
    // Courier New that may be Liberation Mono, which has the same character widths, so both names
    // pass.
    const QFontInfo font(m_editor->font());
    QVERIFY2(font.family() == QLatin1String("Courier New")
                 || font.family() == QLatin1String("Liberation Mono"),
             qPrintable(font.family()));
    QCOMPARE(font.pixelSize(), 13);
    QVERIFY(font.fixedPitch());

    const QPalette palette = m_editor->palette();
    // Qt takes the Inactive colours when the window loses the focus; checking both groups makes
    // sure that a selection stays navy with white text then too.
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        QCOMPARE(palette.color(group, QPalette::Text), QColor(Qt::black));
        QCOMPARE(palette.color(group, QPalette::Base), QColor(Qt::white));
        QCOMPARE(palette.color(group, QPalette::Highlight), toQColor(clNavy));
        QCOMPARE(palette.color(group, QPalette::HighlightedText), QColor(Qt::white));
    }

    QCOMPARE(m_editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(m_editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(m_editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!m_editor->overwriteMode());
    QCOMPARE(m_editor->frameShape(), QFrame::Box);
    QCOMPARE(m_editor->frameShadow(), QFrame::Plain);
    QCOMPARE(m_editor->lineWidth(), 1);

    // A long line scrolls sideways instead of wrapping.
    m_editor->replaceText({ QString(400, QLatin1Char('x')) });
    // One layout line for the whole block means that nothing wrapped; 400 characters of a 13 pixel
    // font are far wider than the 368 pixel editor, so the scroll bar must have a range.
    QCOMPARE(m_editor->document()->firstBlock().layout()->lineCount(), 1);
    QVERIFY(m_editor->horizontalScrollBar()->maximum() > 0);
}

void TestMessageEditor::typedTabBecomesFourBlanks_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("after");

    // The caret is in column 2, where tab stops at every fourth column would add two blanks. Four
    // are expected, whatever the column.
    QTest::newRow("at the caret") << QStringLiteral("ab|cd") << Key { Qt::Key_Tab }
                                  << QStringLiteral("ab    |cd");
    QTest::newRow("at the line start, no tab stops")
        << QStringLiteral("x\n|y") << Key { Qt::Key_Tab } << QStringLiteral("x\n    |y");
    QTest::newRow("over a selection")
        << QStringLiteral("a[bc]d") << Key { Qt::Key_Tab } << QStringLiteral("a    |d");
    // Qt reports Shift+Tab as Key_Backtab, a key of its own, so it needs its own row. Neither the
    // text nor the caret may change.
    QTest::newRow("shift tab writes no tab")
        << QStringLiteral("ab|") << Key { Qt::Key_Backtab, Qt::ShiftModifier }
        << QStringLiteral("ab|");
}

void TestMessageEditor::typedTabBecomesFourBlanks()
{
    QFETCH(QString, before);
    QFETCH(Key, key);
    QFETCH(QString, after);

    load(before);
    QTest::keyClick(m_editor.get(), key.key, key.modifiers);
    QCOMPARE(marked(), after);
}

void TestMessageEditor::pastedTabsBecomeFourBlanks()
{
    load(QStringLiteral("<b>|</b>"));
    // Holds a tab inside a line, a CR LF and a tab at a line start. The CR LF must arrive as one
    // line break and each tab as four blanks, with the caret after the pasted text.
    QApplication::clipboard()->setText(QStringLiteral("a\tb\r\n\tc"));
    QTest::keySequence(m_editor.get(), QKeySequence::Paste);
    QCOMPARE(marked(), QStringLiteral("<b>a    b\n    c|</b>"));
}

void TestMessageEditor::trimsTheLineTheCaretLeaves_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("after");

    QTest::newRow("down") << QStringLiteral("one   |\ntwo") << Key { Qt::Key_Down }
                          << QStringLiteral("one\ntwo|");
    QTest::newRow("up") << QStringLiteral("one\ntwo  |") << Key { Qt::Key_Up }
                        << QStringLiteral("one|\ntwo");
    QTest::newRow("enter at the end") << QStringLiteral("one   |\ntwo") << Key { Qt::Key_Return }
                                      << QStringLiteral("one\n|\ntwo");
    // The blanks are in the middle of the line at first; they become its end when Return splits
    // the line there, and are trimmed because the caret goes on to the new line.
    QTest::newRow("enter after blanks in the middle")
        << QStringLiteral("one  |two") << Key { Qt::Key_Return } << QStringLiteral("one\n|two");
    QTest::newRow("ctrl end") << QStringLiteral("a  |\nb\nc")
                              << Key { Qt::Key_End, Qt::ControlModifier }
                              << QStringLiteral("a\nb\nc|");
    QTest::newRow("right past the line end")
        << QStringLiteral("one  |\ntwo") << Key { Qt::Key_Right } << QStringLiteral("one\n|two");
    // The caret moves but stays on its line, so the blanks at the end stay, even though the caret
    // isn't among them.
    QTest::newRow("only blanks after the caret are kept while staying")
        << QStringLiteral("one|   \ntwo") << Key { Qt::Key_Left } << QStringLiteral("on|e   \ntwo");
    QTest::newRow("home stays on the line")
        << QStringLiteral("one   |") << Key { Qt::Key_Home } << QStringLiteral("|one   ");
    QTest::newRow("typing stays on the line")
        << QStringLiteral("one |") << Key { Qt::Key_Space } << QStringLiteral("one  |");
    // The caret goes from the second line to the first, but by joining them. The two blanks now
    // stand before "two", so they are no line end and must survive.
    QTest::newRow("backspace joining lines keeps the blanks")
        << QStringLiteral("one  \n|two") << Key { Qt::Key_Backspace }
        << QStringLiteral("one  |two");
    QTest::newRow("blanks inside the line stay")
        << QStringLiteral("a  b |\nc") << Key { Qt::Key_Down } << QStringLiteral("a  b\nc|");
    // Trimming concerns the line left, not the one entered: "two" keeps its three blanks although
    // the caret arrives before them.
    QTest::newRow("the line reached keeps its blanks")
        << QStringLiteral("one|\ntwo   ") << Key { Qt::Key_Down } << QStringLiteral("one\ntwo|   ");
}

void TestMessageEditor::trimsTheLineTheCaretLeaves()
{
    QFETCH(QString, before);
    QFETCH(Key, key);
    QFETCH(QString, after);

    load(before);
    QTest::keyClick(m_editor.get(), key.key, key.modifiers);
    QCOMPARE(marked(), after);
}

void TestMessageEditor::trimsTheLineLeftByMouseClick()
{
    load(QStringLiteral("one   |\ntwo\nthree"));
    // Block numbers count from 0, so 2 is the line "three"; the new cursor stands at its start.
    QTextCursor third(m_editor->document()->findBlockByNumber(2));
    // cursorRect() answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the editor. The 2 pixels to the right put it just inside the text.
    const QPoint onThird = m_editor->cursorRect(third).center() + QPoint(2, 0);
    QTest::mouseClick(m_editor->viewport(), Qt::LeftButton, {}, onThird);
    QCOMPARE(m_editor->textCursor().blockNumber(), 2);
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("one\ntwo\nthree"));

    // Clicking elsewhere on the same line trims nothing.
    load(QStringLiteral("one   |"));
    QTextCursor start(m_editor->document()->firstBlock());
    QTest::mouseClick(m_editor->viewport(), Qt::LeftButton, {},
                      m_editor->cursorRect(start).center());
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("one   "));
}

void TestMessageEditor::undoRestoresTrimmedBlanksWithoutTrimmingAgain()
{
    load(QStringLiteral("one|\ntwo"));
    QTest::keyClicks(m_editor.get(), QStringLiteral("   "));
    // The three typed blanks form one undo step and the trimming on leaving the line a second one,
    // which the two undos below take back one at a time.
    QTest::keyClick(m_editor.get(), Qt::Key_Down);
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("one\ntwo"));

    // This undo moves the caret from the second line back to the first while the blanks return. If
    // that counted as leaving a line, a new trim would be recorded and the redo below would be
    // lost.
    pressUndo();
    QCOMPARE(marked(), QStringLiteral("one   |\ntwo"));
    pressUndo();
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("one\ntwo"));
    QVERIFY(!m_editor->document()->isUndoAvailable());
    // One redo brings back the typing but not yet the trim, so the blanks are there again.
    QTest::keySequence(m_editor.get(), QKeySequence::Redo);
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("one   \ntwo"));
}

void TestMessageEditor::undoMovingTheCaretAwayTrimsNothing()
{
    load(QStringLiteral("a   \nb|"));
    QTest::keyClicks(m_editor.get(), QStringLiteral("2"));
    QTextCursor onFirstLine = m_editor->textCursor();
    // "a   " has four characters, so position 4 is the end of the first line. The caret now stands
    // behind blanks that a trim would remove.
    onFirstLine.setPosition(4);
    m_editor->setTextCursor(onFirstLine);

    pressUndo(); // takes the caret to the second line, where "2" was typed
    QCOMPARE(marked(), QStringLiteral("a   \nb|"));
    // Works only if the undo added no step of its own, since a new edit drops what could be
    // redone.
    QTest::keySequence(m_editor.get(), QKeySequence::Redo);
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("a   \nb2"));
}

void TestMessageEditor::undoesTheLast100Steps()
{
    // states.at(n) is the text after n steps, with the empty editor at 0, so the expected text
    // after undoing can be looked up by number.
    QStringList states { m_editor->toPlainText() };
    for (int step = 1; step <= 150; ++step) {
        m_editor->insertTagPair(messageTagPair(step % 2 ? MessageTag::Bold : MessageTag::Italic));
        states.append(m_editor->toPlainText());
    }

    // With 150 steps done and a limit of 100, the last round compares with states.at(50).
    for (int undone = 1; undone <= MessageEditor::UndoLimit; ++undone) {
        pressUndo();
        QCOMPARE(m_editor->toPlainText(), states.at(150 - undone));
    }
    pressUndo();
    QCOMPARE(m_editor->toPlainText(), states.at(50));
    // Repeated at the limit to show that further presses change nothing.
    pressUndo();
    QCOMPARE(m_editor->toPlainText(), states.at(50));
}

void TestMessageEditor::redoesAfterUndo()
{
    QStringList states { m_editor->toPlainText() };
    for (int step = 1; step <= 120; ++step) {
        m_editor->insertTagPair(messageTagPair(MessageTag::Underline));
        states.append(m_editor->toPlainText());
    }
    // 120 steps less 30 undone gives state 90, and the 10 redone lead to state 100.
    for (int i = 0; i < 30; ++i)
        pressUndo();
    QCOMPARE(m_editor->toPlainText(), states.at(90));
    for (int i = 0; i < 10; ++i)
        QTest::keySequence(m_editor.get(), QKeySequence::Redo);
    QCOMPARE(m_editor->toPlainText(), states.at(100));

    // The reach is still the last 100 steps counted from here: back to step 0 is out of it.
    for (int i = 0; i < 150; ++i)
        pressUndo();
    // Redoing doesn't extend the reach: 120 steps were made, so the oldest state kept is 120 - 100
    // = 20. From state 100 that takes 80 presses, and the other 70 do nothing.
    QCOMPARE(m_editor->toPlainText(), states.at(20));

    // A new step after undoing drops what could have been redone and counts as one more step.
    m_editor->insertTagPair(messageTagPair(MessageTag::Bold));
    const QString afterNewStep = m_editor->toPlainText();
    QTest::keySequence(m_editor.get(), QKeySequence::Redo);
    QCOMPARE(m_editor->toPlainText(), afterNewStep);
    // The reach was used up at state 20, yet a step made from there can be undone, and leads back
    // to the same state.
    pressUndo();
    QCOMPARE(m_editor->toPlainText(), states.at(20));
}

void TestMessageEditor::contextMenuUndoKeepsTheLimit()
{
    // Opens the context menu, hands it to the check and closes it (the check may trigger an
    // action, which closes it too).
    const auto withContextMenu = [this](const std::function<void(QMenu *)> &check) {
        bool seen = false;
        // The check is queued before the event is sent, because the menu runs its own event loop
        // and sendEvent() returns only after it has closed. The timer fires inside that loop, so
        // the locals captured by reference are still alive.
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            seen = true;
            check(menu);
            // A failed QVERIFY leaves only the lambda it stands in. Closing the menu here
            // therefore also happens when the check failed, and the test isn't left hanging in an
            // open menu.
            if (menu->isVisible())
                menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                m_editor->viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(m_editor->viewport(), &event);
        QVERIFY(seen);
    };
    const auto undoAction = [](QMenu *menu) -> QAction * {
        for (QAction *action : menu->actions()) {
            // Compares just the start, since a menu text may carry its shortcut after the name, as
            // in "&Undo\tCtrl+Z".
            if (action->text().startsWith(QLatin1String("&Undo")))
                return action;
        }
        return nullptr;
    };

    QStringList states { m_editor->toPlainText() };
    // One step more than the limit, so state 1 is the oldest within reach and state 0 is not.
    for (int step = 1; step <= 101; ++step) {
        m_editor->insertTagPair(messageTagPair(MessageTag::Bold));
        states.append(m_editor->toPlainText());
    }

    withContextMenu([&](QMenu *menu) {
        QAction *undo = undoAction(menu);
        QVERIFY(undo);
        QVERIFY(undo->isEnabled());
        undo->trigger();
    });
    QCOMPARE(m_editor->toPlainText(), states.at(100));

    // Together with the undo from the menu these make 100, which leads from state 101 to state 1.
    // There the menu must offer a disabled Undo.
    for (int i = 0; i < 99; ++i)
        pressUndo();
    QCOMPARE(m_editor->toPlainText(), states.at(1));
    withContextMenu([&](QMenu *menu) {
        QAction *undo = undoAction(menu);
        QVERIFY(undo);
        QVERIFY(!undo->isEnabled());
    });
    QCOMPARE(m_editor->toPlainText(), states.at(1));
}

void TestMessageEditor::replacesTheText()
{
    load(QStringLiteral("old text|"));
    QTest::keyClicks(m_editor.get(), QStringLiteral(" typed"));
    QSignalSpy changes(m_editor.get(), &QPlainTextEdit::textChanged);

    m_editor->replaceText({ QStringLiteral("<b>\tA</b>"), QString(), QStringLiteral("B\t") });

    // The whole replacement is announced once, not once per line.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(marked(), QStringLiteral("|<b>    A</b>\n\nB    "));
    QCOMPARE(m_editor->lines(),
             (QStringList { QStringLiteral("<b>    A</b>"), QString(), QStringLiteral("B    ") }));
    // Neither the old text nor the typing before the replacement may come back.
    pressUndo();
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("<b>    A</b>\n\nB    "));
}

void TestMessageEditor::emptyEditorHasNoLines()
{
    // A text document has at least one block even when empty, so lines() has to tell "no text"
    // from one empty line.
    QCOMPARE(m_editor->lines(), QStringList());
    m_editor->replaceText({ QStringLiteral("A"), QStringLiteral("B") });
    QCOMPARE(m_editor->lines(), (QStringList { "A", "B" }));
    m_editor->replaceText({});
    QCOMPARE(m_editor->lines(), QStringList());
    QCOMPARE(m_editor->toPlainText(), QString());
}

void TestMessageEditor::trimsAllLineEndsInOneStep()
{
    // Control characters count as line-end blanks here, also when mixed with them. The line of two
    // blanks becomes empty but remains a line, and the blanks before "a b" stay.
    load(QStringLiteral("<b>x</b>  \u001f \n  \n  a b\u0001 \nlast|"));
    QSignalSpy changes(m_editor.get(), &QPlainTextEdit::textChanged);

    m_editor->trimLineEnds();
    QCOMPARE(m_editor->lines(), (QStringList { "<b>x</b>", "", "  a b", "last" }));
    QCOMPARE(marked(), QStringLiteral("<b>x</b>\n\n  a b\nlast|"));
    QCOMPARE(changes.size(), 1);

    // With nothing left to trim there must be no second signal and no new undo step; otherwise the
    // single undo below would not restore the text.
    m_editor->trimLineEnds();
    QCOMPARE(changes.size(), 1);

    pressUndo();
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("<b>x</b>  \u001f \n  \n  a b\u0001 \nlast"));
}

void TestMessageEditor::insertsTagsAtTheCaretAndAroundSelections_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectLeft"); // characters selected with shift+left before the button
    QTest::addColumn<MessageTag>("tag");
    QTest::addColumn<QString>("after");

    QTest::newRow("bold at the caret")
        << QStringLiteral("abc|def") << 0 << MessageTag::Bold << QStringLiteral("abc<b>|</b>def");
    QTest::newRow("italic around def")
        << QStringLiteral("abcdef|") << 3 << MessageTag::Italic << QStringLiteral("abc<i>def</i>|");
    // Four steps left from position 5 select "b\ncd" with the caret at its front. The tags enclose
    // the selection and the caret goes behind the closing one, whereas without a selection it goes
    // between the tags.
    QTest::newRow("bold across lines")
        << QStringLiteral("ab\ncd|e") << 4 << MessageTag::Bold << QStringLiteral("a<b>b\ncd</b>|e");
    QTest::newRow("bullets at the caret") << QStringLiteral("|") << 0 << MessageTag::Bullets
                                          << QStringLiteral("<UL><LI>List item|</UL>");
}

void TestMessageEditor::insertsTagsAtTheCaretAndAroundSelections()
{
    QFETCH(QString, before);
    QFETCH(int, selectLeft);
    QFETCH(MessageTag, tag);
    QFETCH(QString, after);

    load(before);
    for (int i = 0; i < selectLeft; ++i)
        QTest::keyClick(m_editor.get(), Qt::Key_Left, Qt::ShiftModifier);
    QSignalSpy changes(m_editor.get(), &QPlainTextEdit::textChanged);

    m_editor->insertTagPair(messageTagPair(tag));

    QCOMPARE(marked(), after);
    QCOMPARE(changes.size(), 1);
    // Both tags go in as one step, so a single undo removes the pair.
    pressUndo();
    QCOMPARE(m_editor->toPlainText(), unmark(before).text);
}

void TestMessageEditor::typingContinuesAfterListItem()
{
    load(QStringLiteral("x|"));
    m_editor->insertTagPair(messageTagPair(MessageTag::Bullets));
    QTest::keyClicks(m_editor.get(), QStringLiteral(" one"));
    QCOMPARE(marked(), QStringLiteral("x<UL><LI>List item one|</UL>"));

    load(QStringLiteral("|"));
    // The lowest byte of the number is red: 0x000080FF has FF for red, 80 for green and 00 for
    // blue, which is written as #FF8000.
    m_editor->insertTagPair(messageTagPair(MessageTag::FontColor, 0x000080FF));
    QTest::keyClicks(m_editor.get(), QStringLiteral("red"));
    QCOMPARE(marked(), QStringLiteral("<FONT color=\"#FF8000\">red|</FONT>"));
}

void TestMessageEditor::underlinesWebAddresses()
{
    load(QStringLiteral("Zakazite na www.quben.rs|"));
    const QTextBlock line = m_editor->document()->firstBlock();
    const int start = int(line.text().indexOf(QLatin1String("www")));
    QTextCharFormat format;
    // The underline is looked for in the formats of the layout, which change how the line is drawn
    // but not its text. A range covers start up to, but not including, start + length; if none
    // covers the "www", format stays plain and the check below fails.
    for (const QTextLayout::FormatRange &range : line.layout()->formats()) {
        if (range.start <= start && start < range.start + range.length)
            format = range.format;
    }
    QVERIFY(format.fontUnderline());
    QCOMPARE(format.foreground().color(), QColor(Qt::blue));
}

// Creates the QApplication that widgets, clipboard and menus need. The moc file is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMessageEditor)
#include "tst_messageeditor.moc"
