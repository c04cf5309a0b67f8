#pragma once

#include <QString>

// Translates the messages text into rich text for the messages label. Only the subset that the
// message editor writes gets through: b, i, u, P with align left/center/right, UL with LI, and
// FONT with color and/or bgcolor written #RRGGBB (tag and attribute names in any letter case).
// Every other tag is dropped and its text kept; text is escaped, so entities show as written
// characters and nothing else (no pictures, links or styles) can reach the document. A line
// break in the text is a line break on screen, except right at a paragraph or list boundary,
// which ends the line already. A typed BR tag (<BR>, <br/>, <br />) is a line break as well; a
// line end of the text right after it, with nothing visible between, belongs to it. Tags left
// open are closed at the end, closing tags without an opening one are dropped, and the output is
// always well nested.
QString messageToRichText(const QString &msgs);
