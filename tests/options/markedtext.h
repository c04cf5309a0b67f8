#pragma once

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

// Texts with markers for the editing suites: "|" is the caret with nothing selected; "[" and
// "]" are the anchor and the caret of a selection ("]" may come first, for a selection made
// backwards).
struct MarkedText
{
    QString text;
    int anchor;
    int caret;
};

inline MarkedText unmark(QString text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        text.remove(bar, 1);
        return { text, int(bar), int(bar) };
    }
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    Q_ASSERT(open >= 0 && close >= 0);
    const int anchor = int(open < close ? open : open - 1);
    const int caret = int(close < open ? close : close - 1);
    text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return { text, anchor, caret };
}

// The cursor's text with "|" at the caret, or "[" and "]" around a selection.
inline QString markCursor(const QTextCursor &cursor)
{
    QString text = cursor.document()->toPlainText();
    if (!cursor.hasSelection())
        return text.insert(cursor.position(), QLatin1Char('|'));
    text.insert(cursor.selectionEnd(), QLatin1Char(']'));
    return text.insert(cursor.selectionStart(), QLatin1Char('['));
}

// Puts the marked caret or selection on the cursor, which must be on a document holding the
// unmarked text.
inline void placeMarks(QTextCursor &cursor, const MarkedText &marked)
{
    cursor.setPosition(marked.anchor);
    cursor.setPosition(marked.caret, QTextCursor::KeepAnchor);
}
