#pragma once

// The X server's display power management (DPMS), on the display the program runs on. Kept in its
// own file because the X11 headers define macros that clash with Qt's names.

// Whether the server has the DPMS extension and a display it can power down.
bool x11DpmsOffered();
// Powers the display down now, switching DPMS on for it when it was off; answers whether it was
// on, for x11DpmsPowerOn. False when the server cannot.
bool x11DpmsPowerOff(bool &wasEnabled);
// Powers the display up again, and switches DPMS off again when it was off before.
void x11DpmsPowerOn(bool wasEnabled);
