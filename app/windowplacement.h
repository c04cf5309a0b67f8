#pragma once

class QWidget;

// Puts a window over a whole monitor: over the second monitor of the system's order, in the
// normal state, or maximised over the first one. Answers false, and takes the first monitor,
// when the second was asked for and the system has only one.
bool placeOnMonitor(QWidget &window, bool onSecond);
