#pragma once

#include <QtGlobal>
#include <optional>

// The X server's screen-saver extension, on the display the program runs on. Kept in its own
// file because the X11 headers define macros that clash with Qt's names.

// The server's own idle time, in whole seconds; nothing when the program does not run on X11 or
// the server lacks the extension.
std::optional<quint32> x11IdleSeconds();

// Holds the server's screen saver and its display power management (DPMS) off while suspend is
// true, for as long as this program stays connected, and ends a saver that runs already; false
// lets them act again. Answers whether the server offers the suspension (the extension at
// version 1.1 or later).
bool suspendX11ScreenSaver(bool suspend);
