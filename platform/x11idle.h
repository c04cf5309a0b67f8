#pragma once

#include <QtGlobal>

#include <optional>

// The X server's own idle time of the display the program runs on, in whole seconds; nothing
// when the program does not run on X11 or the server lacks the screen-saver extension. Kept in
// its own file because the X11 headers define macros that clash with Qt's names.
std::optional<quint32> x11IdleSeconds();
