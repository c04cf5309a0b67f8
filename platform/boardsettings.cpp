/*
 * Reads the board's settings from a SettingsStore and writes them back, each under its own name.
 * Loading works value by value, so an unreadable font, colour or hours text falls back to its
 * default without touching the others. Saving hands the full set to the store in one write() and
 * lets a failure through to the caller. The default fonts are given in points, which is why
 * loading needs the screen's dpi.
 */
#include "platform/boardsettings.h"

#include "platform/logging.h"
#include "platform/settingsstore.h"

namespace {

// Goes into the stored record; toQFont() makes no use of it.
constexpr quint8 centralEuropeanCharset = 238;

BoardFont tahoma(int points, Colour colour, int dpi)
{
    BoardFont font;
    font.setName(QStringLiteral("Tahoma"));
    font.setColour(colour);
    // The record holds pixels, so the dpi is settled here: 19 points give the height -25 at 96 dpi
    // and -32 at 120.
    font.setSize(points, dpi);
    font.setCharset(centralEuropeanCharset);
    return font;
}

// Only a binary record of exactly 64 bytes is a font: a shorter, longer or text value, or a
// DWORD, gives the default font.
BoardFont readFont(const SettingsStore &store, const QString &name, const BoardFont &def)
{
    const std::optional<RegistryValue> value = store.value(name);
    // The type is checked as well as the size, or a text whose data happens to be 64 bytes long
    // would pass as a font record.
    if (!value || value->type != RegistryValue::Type::Binary)
        return def;
    return BoardFont::fromRecord(value->data).value_or(def);
}

// Colour text; a text that is neither a colour name nor a number gives the default.
Colour readColour(const SettingsStore &store, const QString &name, Colour def)
{
    // The default goes in as text, so that it and a stored colour take the same way through
    // colourFromText().
    return colourFromText(readText(store, name, colourToText(def))).value_or(def);
}

// The hours' text; one that cannot be read gives the default hours, and the log says so, since
// the board then darkens at hours nobody chose.
WeekHours readHours(const SettingsStore &store, const QString &name, const WeekHours &def)
{
    const QString text = readText(store, name, def.toText());
    if (const std::optional<WeekHours> hours = WeekHours::fromText(text))
        return *hours;
    // noquote() keeps Qt from quoting the finished message and escaping the quotes inside it. The
    // texts go into one arg() call, so a "%3" within the stored text is not replaced in turn.
    qCWarning(lcSettings).noquote() << QStringLiteral("%1 \"%2\" cannot be read; the default hours "
                                                      "are used: %3")
                                           .arg(name, text, def.describe());
    return def;
}

} // namespace

BoardFont defaultDefFont(int dpi)
{
    return tahoma(19, 0x00F0F0F0, dpi);
}

BoardFont defaultHeaderFont(int dpi)
{
    // At 96 dpi this is (15 * 96 + 36) / 72 = 20 pixels, the height -20.
    return tahoma(15, 0x00B6F1CF, dpi);
}

BoardSettings defaultSettings(int dpi)
{
    // The fonts are the only defaults that depend on the dpi; the others are what a new
    // BoardSettings holds.
    BoardSettings settings;
    settings.DefFont = defaultDefFont(dpi);
    settings.HeaderFont = defaultHeaderFont(dpi);
    return settings;
}

BoardSettings loadSettings(const SettingsStore &store, int dpi)
{
    // The dpi matters only where a default font is used: a stored font keeps the pixel height it
    // was saved with, even if the resolution has changed since.
    const BoardSettings def = defaultSettings(dpi);
    // Starts as a plain BoardSettings, not as a copy of def, so a font left out below would stay
    // Tahoma 11 px. A new setting needs a line here and one in writeAll().
    BoardSettings s;
    s.DBPath = readText(store, QStringLiteral("DBPath"), def.DBPath);
    s.AktivniPlaneri = readText(store, QStringLiteral("AktivniPlaneri"), def.AktivniPlaneri);
    s.HideMouse = readBoolean(store, QStringLiteral("HideMouse"), def.HideMouse);
    s.HideTime = readInteger(store, QStringLiteral("HideTime"), def.HideTime);
    s.DefFont = readFont(store, QStringLiteral("DefFont"), def.DefFont);
    s.HeaderFont = readFont(store, QStringLiteral("HeaderFont"), def.HeaderFont);
    s.BackColor = readColour(store, QStringLiteral("BackColor"), def.BackColor);
    s.AltBackColor = readColour(store, QStringLiteral("AltBackColor"), def.AltBackColor);
    s.HeaderColor = readColour(store, QStringLiteral("HeaderColor"), def.HeaderColor);
    s.RefreshInterval = readInteger(store, QStringLiteral("RefreshInterval"), def.RefreshInterval);
    s.PageRefInterval = readInteger(store, QStringLiteral("PageRefInterval"), def.PageRefInterval);
    s.SecondMonitor = readBoolean(store, QStringLiteral("SecondMonitor"), def.SecondMonitor);
    s.ShowMessages = readBoolean(store, QStringLiteral("ShowMessages"), def.ShowMessages);
    s.Msgs = readText(store, QStringLiteral("Msgs"), def.Msgs);
    s.MsgsShowPeriod = readInteger(store, QStringLiteral("MsgsShowPeriod"), def.MsgsShowPeriod);
    s.ScreenOffOutsideHours
        = readBoolean(store, QStringLiteral("ScreenOffOutsideHours"), def.ScreenOffOutsideHours);
    // The text is taken or refused as a whole: if it cannot be read, the default hours replace the
    // entire week.
    s.OpeningHours = readHours(store, QStringLiteral("OpeningHours"), def.OpeningHours);
    s.ScreenOffCommand = readText(store, QStringLiteral("ScreenOffCommand"), def.ScreenOffCommand);
    s.ScreenOnCommand = readText(store, QStringLiteral("ScreenOnCommand"), def.ScreenOnCommand);
    return s;
}

namespace {

void writeAll(SettingsStore &store, const BoardSettings &s)
{
    // Names and kinds of value must match what loadSettings() reads; a font written as text, for
    // one, would come back as the default font. Values equal to their defaults are written too, so
    // after a save a changed default no longer reaches this store.
    store.write({
        { QStringLiteral("DBPath"), textValue(s.DBPath) },
        { QStringLiteral("AktivniPlaneri"), textValue(s.AktivniPlaneri) },
        { QStringLiteral("HideMouse"), booleanValue(s.HideMouse) },
        { QStringLiteral("HideTime"), integerValue(s.HideTime) },
        { QStringLiteral("DefFont"), binaryValue(s.DefFont.toRecord()) },
        { QStringLiteral("HeaderFont"), binaryValue(s.HeaderFont.toRecord()) },
        { QStringLiteral("BackColor"), textValue(colourToText(s.BackColor)) },
        { QStringLiteral("AltBackColor"), textValue(colourToText(s.AltBackColor)) },
        { QStringLiteral("HeaderColor"), textValue(colourToText(s.HeaderColor)) },
        { QStringLiteral("RefreshInterval"), integerValue(s.RefreshInterval) },
        { QStringLiteral("PageRefInterval"), integerValue(s.PageRefInterval) },
        { QStringLiteral("SecondMonitor"), booleanValue(s.SecondMonitor) },
        { QStringLiteral("ShowMessages"), booleanValue(s.ShowMessages) },
        { QStringLiteral("Msgs"), textValue(s.Msgs) },
        { QStringLiteral("MsgsShowPeriod"), integerValue(s.MsgsShowPeriod) },
        { QStringLiteral("ScreenOffOutsideHours"), booleanValue(s.ScreenOffOutsideHours) },
        { QStringLiteral("OpeningHours"), textValue(s.OpeningHours.toText()) },
        { QStringLiteral("ScreenOffCommand"), textValue(s.ScreenOffCommand) },
        { QStringLiteral("ScreenOnCommand"), textValue(s.ScreenOnCommand) },
    });
}

} // namespace

void saveSettings(SettingsStore &store, const BoardSettings &s)
{
    // Only a SettingsError is logged here; other exceptions pass through without a log line.
    try {
        writeAll(store, s);
    } catch (const SettingsError &error) {
        qCWarning(lcSettings).noquote()
            << "settings not written:" << QString::fromUtf8(error.what());
        // Passes the same exception on, so the caller learns that nothing may be taken as saved;
        // the message below appears only after a write that returned normally.
        throw;
    }
    qCInfo(lcSettings) << "settings written";
}
