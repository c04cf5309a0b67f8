#pragma once

#include <QString>
#include <chrono>

// Runs a command of the staff's as the screen goes dark or wakes (a TV switched to standby or on
// over HDMI-CEC, say): the text is split at blanks into a program and its arguments, an argument
// in double quotes kept whole (QProcess::splitCommand's rules: single quotes mean nothing), and
// run without a shell, so nothing in it is taken for a pipe, a redirection, a variable or a
// second command. It runs beside the board, which never waits for it; one still
// running at its time limit is killed. Its output and its end (exit status, a crash, a program
// that cannot be started, the kill) go to the log, and nothing else of the board depends on them.
//
// what: how the log names the command ("ScreenOffCommand").
void runDisplayCommand(const QString &what, const QString &command,
                       std::chrono::milliseconds timeLimit = std::chrono::seconds(5));
