#include "platform/displaycommand.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace {

QStringList logLines;

void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLines.append(message);
}

bool logged(const QRegularExpression &pattern)
{
    for (const QString &line : std::as_const(logLines))
        if (pattern.match(line).hasMatch())
            return true;
    return false;
}

} // namespace

// The staff's commands for the dark and the woken screen: split as a shell would split them, run
// without one, beside the board, which goes on at once; what they print and how they end goes to
// the log; one that hangs is killed at its time limit.
class TestDisplayCommand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runsAndLogs_data();
    void runsAndLogs();
    void emptyCommandRunsNothing();
};

void TestDisplayCommand::init()
{
    logLines.clear();
    qInstallMessageHandler(collect);
}

void TestDisplayCommand::cleanup()
{
    qInstallMessageHandler(nullptr);
}

void TestDisplayCommand::runsAndLogs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected"); // a log line, as a pattern

    QTest::newRow("arguments, quoted and not, and no shell")
        << QStringLiteral("printf [%s] \"two words\" ; \"rm -rf /x\" $HOME |")
        << QStringLiteral(
               "^ScreenOffCommand ended with status 0; output: \\[two words\\]\\[;\\]\\[rm -rf "
               "/x\\]\\[\\$HOME\\]\\[\\|\\]$");
    QTest::newRow("a failing command")
        << QStringLiteral("sh -c \"echo no TV here; exit 3\"")
        << QStringLiteral("^ScreenOffCommand ended with status 3; output: no TV here$");
    QTest::newRow("a program that is not there")
        << QStringLiteral("/nonexistent/tv-off --now")
        << QStringLiteral("^ScreenOffCommand cannot be started: ");
    QTest::newRow("a command that hangs")
        << QStringLiteral("sh -c \"echo waiting; exec sleep 30\"")
        << QStringLiteral("^ScreenOffCommand still runs after 300 ms and is killed; output: "
                          "waiting$");
}

void TestDisplayCommand::runsAndLogs()
{
    QFETCH(QString, command);
    QFETCH(QString, expected);

    QElapsedTimer started;
    started.start();
    runDisplayCommand(QStringLiteral("ScreenOffCommand"), command, std::chrono::milliseconds(300));
    // The board never waits for the command.
    QVERIFY(started.elapsed() < 250);
    const QRegularExpression pattern(expected);
    QTRY_VERIFY2_WITH_TIMEOUT(logged(pattern), qPrintable(logLines.join(u'\n')), 5000);
    // The whole run was bounded by the limit, not by the command.
    QVERIFY(started.elapsed() < 5000);
    QVERIFY(logged(QRegularExpression(QStringLiteral("^Running ScreenOffCommand - "))));
}

void TestDisplayCommand::emptyCommandRunsNothing()
{
    runDisplayCommand(QStringLiteral("ScreenOnCommand"), QStringLiteral("  "));
    QTest::qWait(100);
    QVERIFY(logLines.isEmpty());
}

QTEST_GUILESS_MAIN(TestDisplayCommand)
#include "tst_displaycommand.moc"
