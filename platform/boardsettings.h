#pragma once

#include "platform/boardfont.h"
#include "platform/colour.h"
#include "platform/openinghours.h"

#include <QString>
#include <QtGlobal>

class SettingsStore;

// The board's settings, named after their values in the settings key. The member initialisers
// are the defaults for a missing value; the two fonts' defaults depend on the screen resolution
// and come from defaultDefFont() and defaultHeaderFont().
struct BoardSettings
{
    QString DBPath;
    QString AktivniPlaneri;
    bool HideMouse = true;
    qint32 HideTime = 5;
    BoardFont DefFont;
    BoardFont HeaderFont;
    Colour BackColor = 0x005E5959;
    Colour AltBackColor = 0x00746D6D;
    Colour HeaderColor = 0x004D4D4D;
    qint32 RefreshInterval = 180;
    qint32 PageRefInterval = 60;
    bool SecondMonitor = false;
    bool ShowMessages = false;
    QString Msgs;
    qint32 MsgsShowPeriod = 45;
    // Outside the opening hours the screen goes dark; off, the board shows at all hours.
    bool ScreenOffOutsideHours = false;
    WeekHours OpeningHours = WeekHours::defaults();
    // Commands run as the screen goes dark and as it wakes (a TV switched over HDMI-CEC, say):
    // a program and its arguments, an argument with blanks in double quotes, run without a shell
    // (runDisplayCommand); empty: none.
    QString ScreenOffCommand;
    QString ScreenOnCommand;

    friend bool operator==(const BoardSettings &, const BoardSettings &) = default;
};

// Tahoma 19 points, character set 238, colour $00F0F0F0, on a new font object (no style).
BoardFont defaultDefFont(int dpi);
// Tahoma 15 points, character set 238, colour $00B6F1CF, on a new font object.
BoardFont defaultHeaderFont(int dpi);
// Every setting at its default.
BoardSettings defaultSettings(int dpi);

// Reads every setting, in the order of the table above, with its default for a missing or
// unreadable value. A font is taken only from a REG_BINARY of exactly 64 bytes; a colour text
// that is neither a colour name nor a 32-bit number gives that colour's default; opening hours
// that cannot be read give the default hours, with a line in the log. Never throws.
BoardSettings loadSettings(const SettingsStore &store, int dpi);

// Writes all values in the order of the table, unchanged ones included, in one write(): texts,
// colour texts and opening hours as REG_SZ, booleans and second counts as REG_DWORD, fonts as
// 64-byte REG_BINARY records. Throws SettingsError as the store does.
void saveSettings(SettingsStore &store, const BoardSettings &settings);
