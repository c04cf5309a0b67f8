#pragma once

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
