#include "sessionprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

SessionProcess::~SessionProcess()
{
    stop();
}

bool SessionProcess::start(const QString &program, const QStringList &arguments,
                           const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(program, arguments);
    return m_process.waitForStarted(10000);
}

void SessionProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString SessionProcess::log()
{
    m_log += m_process.readAllStandardError();
    return QString::fromLocal8Bit(m_log);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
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
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(QLatin1Char(' '))
                             << "failed:" << process.readAllStandardError();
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
                return !board.isRunning()
                    || board.log().contains(QLatin1String("The board is on screen"));
            },
            60000)
        && board.isRunning())
        return true;
    qWarning().noquote() << "The board did not come on screen:" << board.log();
    return false;
}
