#pragma once

#include <functional>

struct BoardSettings;
class BoardTimer;
class DatabaseThread;

// What the options dialog reaches of the board window: the settings and their changed mark, the
// database thread for the planner list, the three timers the menu handler stops while the dialog
// is open, and the board's operations that make applied settings visible and write them. The board
// window fills it from its own members; everything referenced must outlive the dialog.
struct BoardAccess
{
    BoardSettings &settings;
    bool &SettingsChanged;
    DatabaseThread &database;
    BoardTimer &tmrHideMouse;
    BoardTimer &tmrRefreshData;
    BoardTimer &tmrPage;
    // The three timers take the intervals of the settings (the page timer its page interval,
    // also while the messages panel is on screen).
    std::function<void()> applyTimerIntervals;
    std::function<void()> showMessages; // lblMsgs gets settings.Msgs
    std::function<void()> ApplyLook; // colours and fonts reach the grid and lblMsgs
    // Writes the settings when they are marked as changed; a write that fails is told in a box.
    std::function<void()> saveChangedSettings;
    std::function<void(bool)> PlaceOnMonitor;
    std::function<void()> focusHeading; // keyboard focus to the heading bar AdvPanel1
};
