/*
 * Starts a command in a QProcess of its own and returns at once; the rest happens in signal
 * handlers run by the event loop. A command ends in one of two ways: finished, which also follows
 * a kill at the time limit, or a failed start. Each way stops the limit timer and schedules the
 * process for deletion, and the timer goes with it as its child.
 */
#include "platform/displaycommand.h"

#include "platform/logging.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

namespace {

// What a command printed, for one log line: at most a few lines' worth.
QString outputOf(QProcess &process)
{
    constexpr qsizetype longest = 500;
    // readAll() takes the text out of the process, so a second call would return only what was
    // printed since.
    QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (output.size() > longest)
        output = output.left(longest) + QStringLiteral("...");
    return output.isEmpty() ? QStringLiteral("no output") : QStringLiteral("output: ") + output;
}

} // namespace

void runDisplayCommand(const QString &what, const QString &command,
                       std::chrono::milliseconds timeLimit)
{
    if (command.trimmed().isEmpty())
        return;
    QStringList arguments = QProcess::splitCommand(command);
    // A text that is not blank can still split into nothing, a lone pair of double quotes for
    // example, and takeFirst() needs an entry.
    if (arguments.isEmpty()) {
        qCWarning(lcApp).noquote() << what << "names no program:" << command;
        return;
    }
    // Owned by the application: it ends with its command, or with the program.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(arguments.takeFirst());
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // A command that reads its input gets end of file at once instead of waiting for someone to
    // type.
    process->setStandardInputFile(QProcess::nullDevice());
    auto *limit = new QTimer(process);
    limit->setSingleShot(true);
    // Only kills: the finished signal that follows does the deleting.
    QObject::connect(limit, &QTimer::timeout, process, [process, what, timeLimit] {
        qCWarning(lcApp).noquote() << what << "still runs after" << timeLimit.count()
                                   << "ms and is killed;" << outputOf(*process);
        process->kill();
    });
    QObject::connect(
        process, &QProcess::finished, process,
        [process, limit, what](int exitCode, QProcess::ExitStatus status) {
            // A single-shot timer that has fired is no longer active. The kill has then been
            // logged already, and its CrashExit must not be reported again as a crash.
            if (limit->isActive()) {
                if (status == QProcess::CrashExit)
                    qCWarning(lcApp).noquote() << what << "crashed;" << outputOf(*process);
                else if (exitCode != 0)
                    qCWarning(lcApp).noquote()
                        << what << QStringLiteral("ended with status %1;").arg(exitCode)
                        << outputOf(*process);
                else
                    qCInfo(lcApp).noquote() << what << "ended with status 0;" << outputOf(*process);
            }
            limit->stop();
            process->deleteLater();
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, limit, what](QProcess::ProcessError error) {
                         // After a failed start no finished signal comes, so the process is
                         // deleted here. Other errors, such as the crash reported after a kill,
                         // are left to the finished handler.
                         if (error != QProcess::FailedToStart)
                             return;
                         qCWarning(lcApp).noquote()
                             << what << "cannot be started:" << process->errorString();
                         limit->stop();
                         process->deleteLater();
                     });
    // Brackets show where the text was split: tv "standby 0" now is logged as tv [standby 0] now.
    QString shown = process->program();
    for (const QString &argument : std::as_const(arguments))
        shown += QStringLiteral(" [%1]").arg(argument);
    qCInfo(lcApp).noquote() << "Running" << what << "-" << shown;
    // Started before the process, so that a start that fails at once finds the timer running and
    // stops it.
    limit->start(timeLimit);
    process->start();
}
