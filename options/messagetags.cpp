/*
 * Supplies the HTML text for each tag and writes it into a document through a text cursor.
 * messageTagPair() only builds strings; insertTagPair() alone changes the document and leaves the
 * cursor where typing should go on.
 */
#include "messagetags.h"

#include "colortohtml.h"

#include <QTextCursor>

TagPair messageTagPair(MessageTag tag, Colour colour)
{
    switch (tag) {
    case MessageTag::Bold:
        return { QStringLiteral("<b>"), QStringLiteral("</b>"), {} };
    case MessageTag::Italic:
        return { QStringLiteral("<i>"), QStringLiteral("</i>"), {} };
    case MessageTag::Underline:
        return { QStringLiteral("<u>"), QStringLiteral("</u>"), {} };
    case MessageTag::AlignLeft:
        return { QStringLiteral("<P align=\"left\">"), QStringLiteral("</P>"), {} };
    case MessageTag::AlignCenter:
        return { QStringLiteral("<P align=\"center\">"), QStringLiteral("</P>"), {} };
    case MessageTag::AlignRight:
        return { QStringLiteral("<P align=\"right\">"), QStringLiteral("</P>"), {} };
    case MessageTag::Bullets:
        // The placeholder is written only when nothing is selected; a selection takes its place as
        // the list item.
        return { QStringLiteral("<UL><LI>"), QStringLiteral("</UL>"), QStringLiteral("List item") };
    case MessageTag::FontColor:
        return { QStringLiteral("<FONT color=\"%1\">").arg(ColorToHtml(colour)),
                 QStringLiteral("</FONT>"),
                 {} };
    case MessageTag::FontBackground:
        return { QStringLiteral("<FONT bgcolor=\"%1\">").arg(ColorToHtml(colour)),
                 QStringLiteral("</FONT>"),
                 {} };
    }
    // Each case above returns, so a new tag needs its own case: arriving here is undefined
    // behaviour.
    Q_UNREACHABLE();
}

void insertTagPair(QTextCursor &cursor, const TagPair &pair)
{
    // The edit block makes both insertions one undo step.
    cursor.beginEditBlock();
    if (cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        // The closing tag goes in first so that the start position stays where it was.
        cursor.setPosition(end);
        cursor.insertText(pair.closing);
        cursor.setPosition(start);
        cursor.insertText(pair.opening);
        // With bold around positions 2 to 5 the caret lands at 5 + 3 + 4 = 12, just behind the
        // closing tag.
        cursor.setPosition(end + pair.opening.size() + pair.closing.size());
    } else {
        cursor.insertText(pair.opening + pair.placeholder + pair.closing);
        // Bold at position 10 moves the caret to 17, then back to 13, between the tags.
        cursor.setPosition(cursor.position() - pair.closing.size());
    }
    cursor.endEditBlock();
}
