/*
 * Provides a plain-text editor that expands tabs in typed, pasted and loaded text, trims spaces
 * from the end of a line the caret leaves, and limits how far undo goes back. m_caretLine follows
 * the caret by signal, so the key and mouse handlers copy it before the base class acts and
 * compare afterwards. The undo count grows with the document's own signal; undo and redo from keys
 * or menu go through undoStep() and redoStep(), which keep it in step.
 */
#include "messageeditor.h"

#include "messagehighlighter.h"
#include "messagetags.h"
#include "messagetext.h"
#include "platform/colour.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <memory>

MessageEditor::MessageEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);

    QPalette colours = palette();
    // The inactive group is set too, so the selection stays navy while another window is active.
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        colours.setColor(group, QPalette::Text, toQColor(clBlack));
        colours.setColor(group, QPalette::Base, toQColor(clWhite));
        colours.setColor(group, QPalette::Highlight, toQColor(clNavy));
        colours.setColor(group, QPalette::HighlightedText, toQColor(clWhite));
    }
    setPalette(colours);

    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setLineWrapMode(NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setOverwriteMode(false);

    new MessageHighlighter(document());

    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &MessageEditor::followCaretLine);
    connect(document(), &QTextDocument::undoCommandAdded, this, &MessageEditor::countUndoStep);
    followCaretLine();
}

QStringList MessageEditor::lines() const
{
    QStringList result;
    // An empty document still has one block, which would give one empty line instead of none.
    if (document()->isEmpty())
        return result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}

void MessageEditor::replaceText(const QStringList &lines)
{
    QStringList expanded;
    expanded.reserve(lines.size());
    for (const QString &line : lines)
        expanded.append(expandTabs(line));
    setPlainText(expanded.join(QLatin1Char('\n')));
    // setPlainText() clears the undo history, so the count starts again from zero.
    m_undoSteps = 0;
    followCaretLine();
}

void MessageEditor::insertTagPair(const TagPair &pair)
{
    QTextCursor cursor = textCursor();
    ::insertTagPair(cursor, pair);
    setTextCursor(cursor);
}

void MessageEditor::trimLineEnds()
{
    // The edit block opens only at the first cut: an empty one would still report a change.
    QTextCursor cursor(document());
    bool cutting = false;
    for (QTextBlock line = document()->begin(); line.isValid(); line = line.next()) {
        const QString text = line.text();
        const qsizetype keep = trimLineEnd(text).size();
        if (keep == text.size())
            continue;
        // One edit block joins the cuts, so a single undo brings them all back.
        if (!cutting)
            cursor.beginEditBlock();
        cutting = true;
        cutLine(cursor, line, keep);
    }
    if (cutting)
        cursor.endEditBlock();
}

void MessageEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        undoStep();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        redoStep();
        event->accept();
        return;
    }

    // This is a copy, because followCaretLine() replaces m_caretLine as soon as the key moves the
    // caret.
    const QTextCursor lineBefore = m_caretLine;
    const bool plainTab = event->key() == Qt::Key_Tab
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainTab && !isReadOnly()) {
        insertPlainText(expandTabs(u"\t"));
        ensureCursorVisible();
        event->accept();
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
    trimLeftLine(lineBefore);
}

void MessageEditor::mousePressEvent(QMouseEvent *event)
{
    const QTextCursor lineBefore = m_caretLine;
    QPlainTextEdit::mousePressEvent(event);
    trimLeftLine(lineBefore);
}

void MessageEditor::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // The menu's own Undo and Redo would go past the step limit: they give way to ours.
    for (QAction *standard : menu->actions()) {
        const bool isUndo = standard->objectName() == QLatin1String("edit-undo");
        const bool isRedo = standard->objectName() == QLatin1String("edit-redo");
        if (!isUndo && !isRedo)
            continue;
        auto *limited = new QAction(standard->text(), menu.get());
        // Undo asks the step count; redo has no limit of its own and keeps the standard action's
        // state.
        limited->setEnabled(isUndo ? canUndoStep() : standard->isEnabled());
        connect(limited, &QAction::triggered, this,
                isUndo ? &MessageEditor::undoStep : &MessageEditor::redoStep);
        // The loop runs over the list that actions() returned, so the menu can change inside it.
        menu->insertAction(standard, limited);
        menu->removeAction(standard);
    }
    menu->exec(event->globalPos());
}

void MessageEditor::insertFromMimeData(const QMimeData *source)
{
    // Paste and drop both come through here; passing on the text alone leaves out other formats.
    QMimeData plain;
    plain.setText(expandTabs(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}

void MessageEditor::followCaretLine()
{
    // A cursor moves along when lines above it are added or removed, which a line number would
    // not.
    m_caretLine = QTextCursor(textCursor().block());
}

// Only the operator's own moves (keys and mouse) trim the line they leave; undo and redo never
// do, or undoing a trim would trim again and lose the redo history.
void MessageEditor::trimLeftLine(const QTextCursor &lineBefore)
{
    const QTextBlock line = lineBefore.block();
    if (isReadOnly() || !line.isValid() || line == textCursor().block())
        return;
    const QString text = line.text();
    qsizetype keep = text.size();
    while (keep > 0 && text.at(keep - 1) == QLatin1Char(' '))
        --keep;
    // A separate cursor makes the cut without moving the operator's caret to the line that was
    // left.
    QTextCursor cursor(document());
    cutLine(cursor, line, keep);
}

void MessageEditor::cutLine(QTextCursor &cursor, const QTextBlock &line, qsizetype keep)
{
    // For "abc" followed by two spaces length() is 6, so with keep at 3 the selection covers
    // offsets 3 to 5, the two spaces.
    const int length = line.length() - 1; // without the line break
    if (keep >= length)
        return;
    cursor.setPosition(line.position() + int(keep));
    cursor.setPosition(line.position() + length, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void MessageEditor::countUndoStep()
{
    // The document itself may hold more steps; the cap only limits how many undoStep() will take
    // back.
    m_undoSteps = qMin(m_undoSteps + 1, UndoLimit);
}

bool MessageEditor::canUndoStep() const
{
    return !isReadOnly() && m_undoSteps > 0 && document()->isUndoAvailable();
}

void MessageEditor::undoStep()
{
    if (!canUndoStep())
        return;
    --m_undoSteps;
    undo();
}

void MessageEditor::redoStep()
{
    if (isReadOnly() || !document()->isRedoAvailable())
        return;
    redo();
    // Redoing adds no new undo command and so sends no signal; the step is counted by hand.
    countUndoStep();
}
