#pragma once

#include <QString>

class QColor;
class QFont;
class QPainter;
class QRect;

// The text of a grid cell: broken into lines between words where a line reaches the width (a
// word longer than the line is broken where it reaches the edge), line breaks in the text kept,
// every line centred, no ellipsis, ampersands as they are.

// Height in pixels of the text broken at width, at least one line even for an empty text.
int cellTextHeight(const QString &text, const QFont &font, int width);

// Draws the text in area, the block of lines centred vertically. When the lines are taller than
// the area, they are drawn from its top and a last line that would show only in part is left out.
void drawCellText(QPainter &painter, const QRect &area, const QString &text, const QFont &font,
                  const QColor &colour);
