#pragma once

class QFont;
class QLabel;
class QPoint;

// The marks of accented capitals (the caron of Č, Š and Ž, the acute of Ć) reach above the
// ascent that a font reports: in Tahoma at 23 pixels 6 pixels above its ascent of 18. A label
// sized from the font's metrics starts right at its first line's ascent and cuts them off at
// its top edge. These give the board's labels the room they need.

// How many pixels above the font's ascent the marks of the capitals of the board's character
// set (Windows-1250) reach in this font; 0 when they stay within it.
int accentRoom(const QFont &font);

// Places a plain-text label so that its text begins at textTopLeft in its parent, with the room
// for the marks inside the label above the text: the label sizes itself to its text with the
// room as its top margin, and reaches that much higher than its text. Where the parent's top
// edge comes first, the label starts at the edge and its text moves down by what is missing.
// A later adjustSize() keeps the room.
void placeLabelText(QLabel &label, QPoint textTopLeft);
