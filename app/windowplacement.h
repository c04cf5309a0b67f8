#pragma once

#include <QList>
#include <QRect>

class QWidget;

// The full bounds of the monitors in the system's order, the primary first.
QList<QRect> monitorBounds();

// Puts a window over a whole monitor of monitors: over the second, in the normal state (leaving
// the maximised state it may have had on the first), or maximised over the first one. Answers
// false, and takes the first monitor, when the second was asked for and there is only one.
bool placeOnMonitor(QWidget &window, bool onSecond, const QList<QRect> &monitors = monitorBounds());
