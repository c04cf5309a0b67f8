#pragma once

#include <QList>
#include <QString>
#include <functional>

class QFont;
class QImage;
class QWidget;

// Checks that labels show the marks of accented capitals whole, by rendering.

// The rows of two pictures of the same place in which they differ, within the columns from
// left to right - 1.
QList<int> differingRows(const QImage &a, const QImage &b, int left, int right);

// How many pixel rows the marks of "ŠŽČĆ" take above the tops of the capitals in this font,
// drawn with room to spare.
int markRows(const QFont &font);

// How many pixel rows of the marks of "ŠŽČĆ" show above the tops of the capitals of "SZCC" on the
// picture of the label's parent, where the parent may cut off what the label does not. setText
// puts a text into the label and sizes it as its owner does. -1 when no text shows at all.
int shownMarkRows(QWidget *label, const std::function<void(const QString &)> &setText);
