#pragma once

#include <QList>

class QScreen;
class QWidget;

// The monitors in the system's order, the primary first.
QList<QScreen *> monitorScreens();

// The monitor the board goes on: the second (index 1, whatever the number of monitors) when it
// is chosen and there is one, otherwise the first.
QScreen *chosenMonitor(bool secondChosen, const QList<QScreen *> &monitors);

// Puts a window full screen on screen. Full screen rather than maximised: a maximised window
// leaves room for the panels and docks of a desktop, and a compositor keeps its title bar.
// Without a window manager the window is also given the monitor's bounds, since there the state
// alone does not size it. anotherScreen says that the window is to leave the screen it was put
// on before (or that screen has gone).
void showFullScreenOn(QWidget &window, QScreen &screen, bool anotherScreen);
