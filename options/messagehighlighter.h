#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours the HTML markup of the message text in the editor: the HTML keywords, table and link
// keywords, quoted text, the delimiter symbols, comments ("<!--" to "-->" over several lines,
// and "//" to the end of the line), numbers and web addresses. It never changes the text.
class MessageHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // Longer lines stay uncoloured: laying out a line with thousands of coloured pieces takes
    // seconds on every key press, and colouring is only an aid.
    static constexpr qsizetype MaxColouredLineLength = 1000;

    explicit MessageHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    // Block states: whether the line ends inside a "<!--" comment.
    enum State { Normal = 0, InComment = 1 };

    // Sets the format, on lines that are coloured at all.
    void colour(qsizetype start, qsizetype length, const QTextCharFormat &format);
    // Colours one word: a keyword of one of the three lists, or a number.
    void highlightWord(qsizetype start, QStringView word);

    bool m_colourLine = true;
    QTextCharFormat m_keyword;
    QTextCharFormat m_tableKeyword;
    QTextCharFormat m_linkKeyword;
    QTextCharFormat m_singleQuoted;
    QTextCharFormat m_doubleQuoted;
    QTextCharFormat m_symbol;
    QTextCharFormat m_comment;
    QTextCharFormat m_number;
    QTextCharFormat m_webAddress;
};
