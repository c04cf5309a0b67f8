/*
 * Starts the real board program as a child process, brings it to a chosen moment, sends it a
 * signal and checks how it ends. Each row writes its own settings, and where the server has to
 * hang it is frozen either before the start or once the board is on screen. The program's log
 * tells when most of the moments are reached; the others rely on a fixed wait. The settings file
 * is compared before and after, and cleanup() thaws the server that the rows share.
 */
#include "boardsite.h"
#include "fbtestserver.h"
#include "platform/regfilestore.h"
#include "platform/settingsstore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>

// SIGTERM and SIGINT end the real program within 2 s with status 0 at any moment: while its
// database thread waits on a server that hangs, or holds connections to it between two reloads,
// during a start-up box or dialog, during an attach that the client cannot abort. The close handler
// writes the settings only when they were changed, which none of these moments does.
class TestStop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void stopEndsTheBoard_data();
    void stopEndsTheBoard();

private:
    QTemporaryDir m_folder;
    std::optional<TestBoardSite> m_site;
    // Set right after a freeze, so that cleanup() knows to thaw even when a check has left the
    // test early.
    bool m_frozen = false;
};

namespace {

QString settingsFile(const QString &configHome)
{
    return configHome + QStringLiteral("/QUBEN Computers/Tavix.reg");
}

// Gives an empty array when the file cannot be opened.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestStop::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_site.emplace(m_folder.path());
}

void TestStop::cleanupTestCase()
{
    m_site.reset();
}

// The next row attaches to the same server, so it must not stay frozen.
void TestStop::cleanup()
{
    if (m_frozen)
        m_site->server().thaw();
    m_frozen = false;
}

void TestStop::stopEndsTheBoard_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("a reload waits on a hung server") << "hung reload" << SIGTERM;
    QTest::newRow("the server hangs between two reloads") << "hung idle" << SIGTERM;
    QTest::newRow("the start-up attach waits on a hung server") << "hung attach" << SIGTERM;
    QTest::newRow("the connection error box") << "error box" << SIGTERM;
    QTest::newRow("waiting for the second monitor") << "monitor missing" << SIGINT;
    QTest::newRow("the selection dialog") << "selection dialog" << SIGTERM;
    QTest::newRow("dark, with its command hanging") << "dark" << SIGTERM;
}

void TestStop::stopEndsTheBoard()
{
    QFETCH(QString, scenario);
    QFETCH(int, signalNumber);

    TestPasswordInstall install;
    install.use(m_site->server());
    const QString server = QStringLiteral("localhost/%1").arg(m_site->server().port());
    QList<QPair<QString, RegistryValue>> values {
        { QStringLiteral("DBPath"), textValue(server + QStringLiteral(":board")) },
        { QStringLiteral("RefreshInterval"), integerValue(1) },
    };
    // With 3600 in place of 1, no new reload starts during the wait below, so the server hangs
    // while the board is idle.
    if (scenario == QLatin1String("hung idle"))
        values[1].second = integerValue(3600);
    if (scenario == QLatin1String("error box"))
        values[0].second = textValue(server + QStringLiteral(":nosuchbase"));
    if (scenario == QLatin1String("selection dialog"))
        values[0].second = textValue(QString());
    if (scenario == QLatin1String("monitor missing"))
        values.append({ QStringLiteral("SecondMonitor"), booleanValue(true) });
    if (scenario == QLatin1String("dark")) {
        values.append({ QStringLiteral("ScreenOffOutsideHours"), booleanValue(true) });
        // Gives "-;-;-;-;-;-;-", closed on all seven days, so the board is dark at whatever time
        // the test runs.
        values.append({ QStringLiteral("OpeningHours"),
                        textValue(QStringList(7, QStringLiteral("-")).join(u';')) });
        // The command runs far longer than the 2 s allowed, so the board cannot pass by waiting
        // for it.
        values.append(
            { QStringLiteral("ScreenOffCommand"), textValue(QStringLiteral("sleep 30")) });
    }
    const QString settings = settingsFile(install.configHome());
    RegFileStore(settings).write(values);
    // Read before the start, so a write at any time during the run would show.
    const QByteArray before = contents(settings);

    QProcess board;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("FIREBIRD"),
                       m_site->server().folder() + QStringLiteral("/client"));
    board.setProcessEnvironment(environment);
    // Frozen before the program starts, so that its very first attach is the one that hangs.
    if (scenario == QLatin1String("hung attach")) {
        m_site->server().freeze();
        m_frozen = true;
    }
    board.start(QStringLiteral(TAVIX_BINARY), {});
    QVERIFY(board.waitForStarted());
    QByteArray log;
    if (scenario == QLatin1String("hung reload") || scenario == QLatin1String("hung idle")) {
        QVERIFY2(waitForLog(board, log, "The board is on screen", 30000), log.constData());
        m_site->server().freeze();
        m_frozen = true;
        // A reload's live check now waits on the server; or, between two reloads, nothing
        // does, and closing the connections will.
        QTest::qWait(1500);
    } else if (scenario == QLatin1String("hung attach")) {
        // Waits a fixed time, without a log line, for the program to get as far as the attach.
        QTest::qWait(1500);
    } else if (scenario == QLatin1String("error box")) {
        QVERIFY2(waitForLog(board, log, "Error box: Server nije dostupan", 30000), log.constData());
    } else if (scenario == QLatin1String("monitor missing")) {
        QVERIFY2(waitForLog(board, log, "There is no second monitor", 30000), log.constData());
    } else if (scenario == QLatin1String("dark")) {
        QVERIFY2(waitForLog(board, log, "Running ScreenOffCommand", 30000), log.constData());
    } else if (scenario == QLatin1String("selection dialog")) {
        QVERIFY2(waitForLog(board, log, "No database is set: asking for one", 30000),
                 log.constData());
        QTest::qWait(300);
    }
    // Also guards the kill below: processId() is 0 for a process that has ended, and kill with 0
    // would signal the test's own process group.
    QCOMPARE(board.state(), QProcess::Running);

    QElapsedTimer stopping;
    stopping.start();
    QCOMPARE(::kill(pid_t(board.processId()), signalNumber), 0);
    // Waits longer than the limit, so a slow end is told apart from none: ending after 3000 ms
    // fails below with its time, not as a hang.
    const bool ended = board.waitForFinished(5000);
    const qint64 took = stopping.elapsed();
    log += board.readAllStandardError();
    // Comes before the checks, because a failing one leaves the function at once.
    if (!ended)
        board.kill();
    QVERIFY2(ended, log.constData());
    QVERIFY2(took <= 2000, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
    // A process ended by the signal's default action would count as a crash, so this shows that
    // the program handled the signal and exited by itself.
    QCOMPARE(board.exitStatus(), QProcess::NormalExit);
    QCOMPARE(board.exitCode(), 0);
    QVERIFY2(log.contains("Stop requested by"), log.constData());
    if (qEnvironmentVariableIsSet("TAVIX_SHOW_LOG"))
        qInfo().noquote() << log;
    // A missing second monitor too leaves the staff's choice as it was.
    QCOMPARE(contents(settings), before);
}

QTEST_GUILESS_MAIN(TestStop)
#include "tst_stop.moc"
