/*
 * Starts, watches and ends the programs of a desktop suite, and prepares the files that steer a
 * board from outside. Waiting goes through waitUntil(), which polls a condition while the event
 * loop runs; SessionProcess builds its log on that, and startBoard() reads the log to learn when
 * the board is up. SessionClock and DarkHoursSetUp work through files in a folder of the caller's:
 * an offset the board's clock reads, and a script that records how it was called.
 */
#include "sessionprocess.h"

#include "platform/regfilestore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>
#include <QTest>

SessionProcess::~SessionProcess()
{
    stop();
}

bool SessionProcess::start(const QString &program, const QStringList &arguments,
                           const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    // Standard error stays apart from standard output, as log() reads only the former.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(program, arguments);
    return m_process.waitForStarted(10000);
}

void SessionProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A chance to end in order comes first; kill() cannot be caught and is kept for a program that
    // does not react.
    m_process.terminate();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString SessionProcess::log()
{
    // Reading empties QProcess's buffer, so the pieces are gathered in m_log; otherwise a second
    // call would miss what the first one saw.
    m_log += m_process.readAllStandardError();
    return QString::fromLocal8Bit(m_log);
}

bool SessionProcess::waitForLog(const QString &text, int timeoutMs)
{
    if (waitUntil([&] { return log().contains(text); }, timeoutMs))
        return true;
    qWarning().noquote() << "Not in the log:" << text << "\nThe log:\n" << log();
    return false;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is asked before the deadline, so it is tried at least once even with a timeout
    // of 0, and once more after the last pause. The wait can overrun by that pause and by the time
    // done() itself takes.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

std::optional<QByteArray> runToEnd(const QString &program, const QStringList &arguments,
                                   const QProcessEnvironment &environment, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // waitForFinished() is also false when the program could not be started, so that case ends
    // here too, beside a timeout, a crash and a non-zero exit code.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' '))
                             << "failed:" << process.readAllStandardError();
        // After a timeout the program still runs; it is ended and waited for before the QProcess
        // goes out of scope.
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

bool startBoard(SessionProcess &board, const QProcessEnvironment &environment)
{
    if (!board.start(QStringLiteral(TAVIX_BINARY), {}, environment))
        return false;
    // Built with the sanitizers the start-up takes a while.
    if (waitUntil(
            [&board] {
                // A board that exits early ends the wait at once instead of after the full minute;
                // the isRunning() test after the wait tells this from success.
                return !board.isRunning()
                    || board.log().contains(QLatin1String("The board is on screen"));
            },
            60000)
        && board.isRunning())
        return true;
    qWarning().noquote() << "The board did not come on screen:" << board.log();
    return false;
}

// The offset file is written here with an offset of about zero, so a board started before any
// other set() runs on the real time.
SessionClock::SessionClock(const QString &folder)
    : m_file(folder + QStringLiteral("/faketime"))
{
    set(QDateTime::currentDateTime());
}

QProcessEnvironment SessionClock::environment(QProcessEnvironment environment) const
{
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAVIX_FAKETIME));
    environment.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), m_file);
    environment.insert(QStringLiteral("FAKETIME_CACHE_DURATION"), QStringLiteral("1"));
    environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    // The sanitizers' runtime wants to come first; the fake clock comes before it here.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already set are kept, joined by a colon: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QLatin1Char(':'))
                           + QStringLiteral("verify_asan_link_order=0"));
    return environment;
}

bool SessionClock::set(const QDateTime &at) const
{
    // An offset in seconds from the real clock, written whole so that no half of it is read.
    QSaveFile file(m_file);
    // At 12:00:00 real time, 18:59:58 gives "+25198" and 06:59:58 gives "-18002". The sign is
    // written separately because a plain number would leave out the plus.
    const qint64 offset = QDateTime::currentDateTime().secsTo(at);
    // The new offset takes the file's place only at commit(); when a step before it fails, the old
    // one stays in force.
    return file.open(QIODevice::WriteOnly)
        && file.write(QStringLiteral("%1%2\n")
                          .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                          .arg(qAbs(offset))
                          .toLatin1())
        > 0
        && file.commit();
}

DarkHoursSetUp::DarkHoursSetUp(const QString &folder)
    : m_script(folder + QStringLiteral("/record-command"))
    , m_record(folder + QStringLiteral("/commands-run"))
{
    QFile::remove(m_record);
    QFile script(m_script);
    if (script.open(QIODevice::WriteOnly)) {
        // With IFS set to "|", "$*" joins the arguments with that sign. A run with off and "two
        // words" adds the line "off|two words", which shows that the quoted words arrived as one
        // argument.
        script.write(QStringLiteral("#!/bin/sh\nIFS='|'\nprintf '%s\\n' \"$*\" >> '%1'\n")
                         .arg(m_record)
                         .toLocal8Bit());
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }
}

void DarkHoursSetUp::writeSettings(const QString &dbPath) const
{
    QFile::remove(userSettingsPath());
    // OpeningHours gets seven equal entries joined by semicolons. The script's path is in quotes
    // in both commands, so that a blank in the folder's name does not split it.
    RegFileStore(userSettingsPath())
        .write({ { QStringLiteral("DBPath"), textValue(dbPath) },
                 { QStringLiteral("ScreenOffOutsideHours"), booleanValue(true) },
                 { QStringLiteral("OpeningHours"),
                   textValue(QStringList(7, QStringLiteral("07:00-19:00")).join(u';')) },
                 { QStringLiteral("ScreenOffCommand"),
                   textValue(QStringLiteral("\"%1\" off \"two words\"").arg(m_script)) },
                 { QStringLiteral("ScreenOnCommand"),
                   textValue(QStringLiteral("\"%1\" on").arg(m_script)) } });
}

QStringList DarkHoursSetUp::commandsRun() const
{
    QFile file(m_record);
    // The script makes the file on its first run, so no file means that no command has run yet.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QDateTime todayAt(int hour, int minute, int second)
{
    return QDateTime(QDate::currentDate(), QTime(hour, minute, second));
}
