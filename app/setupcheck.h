#pragma once

#include <QString>
#include <functional>

// The diagnosis behind `tavix --check`, for whoever installs the board and finds its screen
// empty. It needs no display. It goes through what the board needs at its start, in order: the
// settings file, the password file, DBPath, the business database (attach, site and firm name),
// the configuration database CONFIGTLN (attach, advisor names) and today's schedule query, and
// tells of each in one line whether it works. A step that needs a failed one is not tried. The
// database steps are bounded by the database layer's own time limits; no line holds the
// password.
struct CheckLine
{
    enum class Result { Ok, Failed, NotTried };

    Result result = Result::Failed;
    QString text;
};

// The line as printed: "ok", "FAIL" or "skip" in a column of its own, then the text.
QString formatCheckLine(const CheckLine &line);

// Runs every step, handing each line to report as soon as it is known. True when every step
// passed.
bool runSetupCheck(const std::function<void(const CheckLine &)> &report);
