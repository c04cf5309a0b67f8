#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>

class QTextBlock;
struct TagPair;

// The editor of the message text: plain text with coloured HTML markup, Courier New 13 px, no
// wrapping. Tabs become four blanks, a line loses its trailing blanks when the caret leaves it,
// and undo reaches back over the last UndoLimit steps. Every change of the text fires
// textChanged.
class MessageEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int UndoLimit = 100;

    explicit MessageEditor(QWidget *parent = nullptr);

    // The text's lines without line breaks; an empty editor has no lines.
    QStringList lines() const;
    // Replaces the whole text by these lines (tabs become four blanks) and puts the caret at
    // the start; the undo history starts afresh. textChanged fires once.
    void replaceText(const QStringList &lines);
    // Writes the pair around the selection, or at the caret when nothing is selected, as
    // insertTagPair() of the tag table does.
    void insertTagPair(const TagPair &pair);
    // Removes the trailing blanks and control characters of every line, as saving to a file
    // does, in one undo step; textChanged fires only when something was removed.
    void trimLineEnds();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void followCaretLine();
    void trimLeftLine(const QTextCursor &lineBefore);
    // Cuts the line's text after its first keep characters.
    static void cutLine(QTextCursor &cursor, const QTextBlock &line, qsizetype keep);
    void countUndoStep();
    void undoStep();
    void redoStep();
    bool canUndoStep() const;

    // The start of the line the caret is on; it moves with the text when the text changes.
    QTextCursor m_caretLine;
    // The undo steps still allowed, at most UndoLimit; older steps stay in the document's
    // history but cannot be reached.
    int m_undoSteps = 0;
};
