#pragma once

#include <QtGlobal>

// Whole seconds since the last keyboard or mouse input of the logged-on user, to any program.
// On X11 the screen-saver extension tells; elsewhere (Wayland, the offscreen platform) only the
// input this program saw counts. Call startIdleTracking() once after the application object
// exists.
void startIdleTracking();
quint32 IdleSeconds();

// The idle time from a millisecond tick counter and the tick of the last input, both 32-bit:
// the subtraction is unsigned so it stays right when the counter wraps after 49.7 days.
constexpr quint32 idleSecondsBetween(quint32 nowTicks, quint32 lastInputTicks)
{
    return quint32(nowTicks - lastInputTicks) / 1000u;
}
