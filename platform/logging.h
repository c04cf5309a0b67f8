#pragma once

#include <QLoggingCategory>

// The board's log: one category per part of the program, written with a time stamp to standard
// error (journald keeps it when the board runs as a systemd user service). QT_LOGGING_RULES raises
// or lowers the level, for example "tavix.db.debug=true". Nothing logged ever holds the password.
Q_DECLARE_LOGGING_CATEGORY(lcApp) // start-up, command line, shutdown
Q_DECLARE_LOGGING_CATEGORY(lcDb) // connections lost and restored, query failures, loads
Q_DECLARE_LOGGING_CATEGORY(lcBoard) // the cycle: pages, the messages panel, staleness
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // the settings file read and written
// Every tick of the clock, off unless asked for ("tavix.clock.debug=true"): a soak run reads from
// it how long the GUI thread was ever kept from updating the screen.
Q_DECLARE_LOGGING_CATEGORY(lcClock)

// Sets the line format of every log message: time stamp, category, level, text. Call once, early
// in main().
void installLogFormat();
