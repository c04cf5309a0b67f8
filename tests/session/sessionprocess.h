#pragma once

#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A program the suite runs beside itself (a display server, a window manager, the board), ended
// with SIGTERM and, when that does not end it within two seconds, SIGKILL.
class SessionProcess
{
public:
    SessionProcess() = default;
    SessionProcess(const SessionProcess &) = delete;
    SessionProcess &operator=(const SessionProcess &) = delete;
    ~SessionProcess();

    QProcess &process() { return m_process; }
    bool start(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    void stop();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // What it wrote to standard error so far.
    QString log();
    // Waits, running the event loop, until its log holds text; when it does not within
    // timeoutMs, the log goes to the test's output.
    bool waitForLog(const QString &text, int timeoutMs);

private:
    QProcess m_process;
    QByteArray m_log;
};

// Waits, running the event loop, until done() answers true or timeoutMs have passed.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);

// Runs a program to its end and answers its standard output; nothing (and a warning with its
// standard error) when it failed.
std::optional<QByteArray> runToEnd(const QString &program, const QStringList &arguments,
                                   const QProcessEnvironment &environment
                                   = QProcessEnvironment::systemEnvironment(),
                                   int timeoutMs = 30000);

// Starts the board (the program the suite was built with) in a session, and waits until it
// says that it is on screen.
bool startBoard(SessionProcess &board, const QProcessEnvironment &environment);

// The board's wall clock, moved by the suite while the board runs: libfaketime, loaded into the
// board, reads the clock's offset from a file that set() rewrites (at most a second later). Only
// the wall clock moves; the board's timers keep the real monotonic clock.
class SessionClock
{
public:
    // folder: where the offset file goes.
    explicit SessionClock(const QString &folder);

    // The board's environment with the clock in it.
    QProcessEnvironment environment(QProcessEnvironment environment) const;
    // From now on the board's clock reads at, and runs on from there.
    bool set(const QDateTime &at) const;

private:
    QString m_file;
};

// A board open from 07:00 to 19:00 on every day, with its screen dark outside those hours and a
// command for the dark and the woken screen that records its arguments, one line per run, in a
// file of the suite's: "off|two words", "on".
class DarkHoursSetUp
{
public:
    explicit DarkHoursSetUp(const QString &folder);

    // Writes the board's settings, DBPath included.
    void writeSettings(const QString &dbPath) const;
    // The lines the two commands recorded so far.
    QStringList commandsRun() const;

private:
    QString m_script;
    QString m_record;
};

// The wall clock on today's date (the site's jobs are today's).
QDateTime todayAt(int hour, int minute, int second = 0);
