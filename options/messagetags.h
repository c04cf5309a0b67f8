#pragma once

#include "platform/colour.h"

#include <QString>

class QTextCursor;

// The markup the editor's tool buttons write into the message text.
enum class MessageTag {
    Bold,
    Italic,
    Underline,
    AlignLeft,
    AlignCenter,
    AlignRight,
    Bullets,
    FontColor,
    FontBackground,
};

struct TagPair
{
    QString opening;
    QString closing;
    QString placeholder; // stands between the two tags when nothing is selected
};

// The pair a tool button writes. The colour is used only by the two FONT tags.
TagPair messageTagPair(MessageTag tag, Colour colour = clBlack);

// With nothing selected: inserts the opening tag, the placeholder and the closing tag at the
// caret and leaves the caret right before the closing tag. With a selection: puts the opening
// tag before its first character and the closing tag after its last, leaving every other
// character (line breaks included) as it was; the caret ends right after the closing tag and
// nothing stays selected. Either way the change is a single undo step.
void insertTagPair(QTextCursor &cursor, const TagPair &pair);
