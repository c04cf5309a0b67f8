#include "boardsite.h"
#include "db/calllimits.h"
#include "db/password.h"
#include "notifysocket.h"
#include "platform/regfilestore.h"
#include "tools/tcprelay/tcprelay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

// The installed program as systemd, a desktop or whoever installs the board starts it: its
// command line, `tavix --check` without a display, and the board telling systemd that it is
// ready and alive. Against a private server of the suite's own.
class TestTavixProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void commandLine_data();
    void commandLine();
    void checkExitsWithItsVerdict_data();
    void checkExitsWithItsVerdict();
    void checkEndsWhileTheServerHangsAfterItsFirstReply();
    void qtOptionsReachTheBoard_data();
    void qtOptionsReachTheBoard();
    void boardTellsSystemdReadyThenAlive_data();
    void boardTellsSystemdReadyThenAlive();
    void confirmedSettingsOutliveAPowerCut_data();
    void confirmedSettingsOutliveAPowerCut();

private:
    // The environment of a session without any display.
    static QProcessEnvironment withoutDisplay();
    // The folder of a client firebird.conf whose default port leads nowhere.
    QString clientOfNoServer() const;

    QTemporaryDir m_folder;
    std::optional<TestBoardSite> m_site;
    std::unique_ptr<TestPasswordInstall> m_install;
};

QProcessEnvironment TestTavixProgram::withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

void TestTavixProgram::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_site.emplace(m_folder.path());
    QVERIFY(QDir().mkpath(clientOfNoServer()));
    QFile conf(clientOfNoServer() + QStringLiteral("/firebird.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("RemoteServicePort = 1\n");
}

QString TestTavixProgram::clientOfNoServer() const
{
    return m_folder.path() + QStringLiteral("/noserver");
}

void TestTavixProgram::cleanupTestCase()
{
    m_site.reset();
}

void TestTavixProgram::init()
{
    m_install = std::make_unique<TestPasswordInstall>();
    m_install->use(m_site->server());
    TestBoardSite::writeSettings(QStringLiteral("localhost:board"));
}

void TestTavixProgram::cleanup()
{
    m_install.reset();
}

void TestTavixProgram::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput");
    QTest::addColumn<QString>("standardError");

    const QString version = QStringLiteral("Tavix " TAVIX_VERSION "\n");
    QTest::newRow("--version") << QStringList { QStringLiteral("--version") } << 0 << version
                               << QString();
    QTest::newRow("-v") << QStringList { QStringLiteral("-v") } << 0 << version << QString();
    QTest::newRow("--help") << QStringList { QStringLiteral("--help") } << 0
                            << QStringLiteral("--check") << QString();
    QTest::newRow("unknown option") << QStringList { QStringLiteral("--bogus") } << 1 << QString()
                                    << QStringLiteral("Unknown option 'bogus'.\n\nUsage: ");
    QTest::newRow("unknown option beside --check")
        << QStringList { QStringLiteral("--check"), QStringLiteral("--bogus") } << 1 << QString()
        << QStringLiteral("Unknown option 'bogus'.\n\nUsage: ");
    QTest::newRow("an argument") << QStringList { QStringLiteral("board") } << 1 << QString()
                                 << QStringLiteral("Unexpected argument 'board'.\n\nUsage: ");
    // Qt's own options are Qt's: they neither stand in the way nor let anything else through.
    QTest::newRow("--version among Qt's options")
        << QStringList { QStringLiteral("-platform"), QStringLiteral("xcb"),
                         QStringLiteral("-display"), QStringLiteral(":99"),
                         QStringLiteral("--version") }
        << 0 << version << QString();
    QTest::newRow("an argument after a Qt option")
        << QStringList { QStringLiteral("-platform"), QStringLiteral("offscreen"),
                         QStringLiteral("board") }
        << 1 << QString() << QStringLiteral("Unexpected argument 'board'.\n\nUsage: ");
    QTest::newRow("a Qt option without its value")
        << QStringList { QStringLiteral("-platform") } << 1 << QString()
        << QStringLiteral("Missing value after '-platform'.\n\nUsage: ");
    QTest::newRow("unknown option with a single dash")
        << QStringList { QStringLiteral("-platforms"), QStringLiteral("offscreen") } << 1
        << QString() << QStringLiteral("Unknown option 'platforms'.\n\nUsage: ");
}

// None of these needs a display: without one, an application that asked for it would abort.
void TestTavixProgram::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);

    QProcess tavix;
    tavix.setProcessEnvironment(withoutDisplay());
    tavix.start(QStringLiteral(TAVIX_BINARY), arguments);
    QVERIFY(tavix.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(tavix.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(tavix.readAllStandardError());
    QCOMPARE(tavix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavix.exitCode(), exitCode);
    if (standardOutput.endsWith(QLatin1Char('\n')))
        QCOMPARE(out, standardOutput);
    else
        QVERIFY2(out.contains(standardOutput), qPrintable(out));
    QVERIFY2(err.contains(standardError), qPrintable(err));
    if (exitCode != 0)
        QVERIFY2(err.contains(QStringLiteral("--check")), qPrintable(err));
}

void TestTavixProgram::checkExitsWithItsVerdict_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("goodPassword");
    QTest::addColumn<int>("exitCode");
    const QStringList check { QStringLiteral("--check") };
    QTest::newRow("good set-up") << check << true << 0;
    QTest::newRow("wrong password") << check << false << 1;
    // Qt's options do not make it look for a display.
    QTest::newRow("among Qt's options")
        << QStringList { QStringLiteral("-platform"), QStringLiteral("xcb"),
                         QStringLiteral("--check"), QStringLiteral("-display"),
                         QStringLiteral(":99") }
        << true << 0;
}

void TestTavixProgram::checkExitsWithItsVerdict()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, goodPassword);
    QFETCH(int, exitCode);
    if (!goodPassword)
        m_install->write("not-the-password\n");

    QProcess tavix;
    tavix.setProcessEnvironment(withoutDisplay());
    tavix.start(QStringLiteral(TAVIX_BINARY), arguments);
    QVERIFY(tavix.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(tavix.readAllStandardOutput());
    QCOMPARE(tavix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavix.exitCode(), exitCode);
    // One line per step, each with its verdict first.
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 8);
    for (const QString &line : lines)
        QVERIFY2(line.contains(QRegularExpression(QStringLiteral("^(ok|FAIL|skip) +\\S"))),
                 qPrintable(line));
    // Today's schedule, before the opening hours' line.
    QCOMPARE(lines[6].startsWith(QStringLiteral("ok")), goodPassword);
    QVERIFY(!out.contains(m_site->password()));
}

// A server that answers each connection once and then hangs (a relay that falls silent after
// its first reply): each of the two attaches fails at its limit, and the program ends with its
// verdict, although both attaches are still waiting on their helper threads.
void TestTavixProgram::checkEndsWhileTheServerHangsAfterItsFirstReply()
{
    TcpRelay relay(m_site->server().port());
    relay.setSilentAfterFirstReply(true);
    TestBoardSite::writeSettings(QStringLiteral("localhost/%1:board").arg(relay.port()));

    QProcess tavix;
    tavix.setProcessEnvironment(withoutDisplay());
    QElapsedTimer elapsed;
    elapsed.start();
    tavix.start(QStringLiteral(TAVIX_BINARY), { QStringLiteral("--check") });
    QVERIFY(tavix.waitForFinished(60000));
    const qint64 took = elapsed.elapsed();
    QVERIFY2(took < 2 * attachCallLimit.count() + 3000,
             qPrintable(QStringLiteral("the check took %1 ms").arg(took)));
    QCOMPARE(tavix.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tavix.exitCode(), 1);
    const QStringList lines = QString::fromLocal8Bit(tavix.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 8);
    for (const char *database : { "FAIL  business database", "FAIL  configuration database" })
        QVERIFY2(!lines
                      .filter(QRegularExpression(QStringLiteral("^%1 .*: cannot attach .*did "
                                                                "not answer")
                                                     .arg(QLatin1String(database))))
                      .isEmpty(),
                 qPrintable(lines.join(QLatin1Char('\n'))));
}

void TestTavixProgram::qtOptionsReachTheBoard_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("-platform") << QStringList { QStringLiteral("-platform"),
                                                QStringLiteral("offscreen") };
    QTest::newRow("--platform") << QStringList { QStringLiteral("--platform"),
                                                 QStringLiteral("offscreen") };
    QTest::newRow("several, with and without values")
        << QStringList { QStringLiteral("-style"),           QStringLiteral("fusion"),
                         QStringLiteral("-qwindowgeometry"), QStringLiteral("640x480+0+0"),
                         QStringLiteral("-reverse"),         QStringLiteral("-platform"),
                         QStringLiteral("offscreen"),        QStringLiteral("-session"),
                         QStringLiteral("tavix-1") };
    QTest::newRow("a value after an equals sign")
        << QStringList { QStringLiteral("-style=fusion"), QStringLiteral("-platform"),
                         QStringLiteral("offscreen") };
}

// Without a display, the board runs only on the platform its command line names: it starts,
// finds its server away (a port nobody listens on), and is on screen without data, telling
// systemd that it is ready, as a board does whose server is still starting.
void TestTavixProgram::qtOptionsReachTheBoard()
{
    QFETCH(QStringList, arguments);
    TestBoardSite::writeSettings(QStringLiteral("localhost/1:board"));
    NotifySocket socket;
    QVERIFY(socket.isValid());
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), socket.path());

    QProcess board;
    board.setProcessEnvironment(environment);
    board.start(QStringLiteral(TAVIX_BINARY), arguments);
    QVERIFY(board.waitForStarted());
    const QByteArray ready = socket.nextBesidesExtensions(60000);
    board.terminate();
    if (!board.waitForFinished(10000)) {
        board.kill();
        board.waitForFinished();
    }
    const QString log = QString::fromLocal8Bit(board.readAllStandardError());
    QVERIFY2(ready == QByteArray("READY=1"), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("The database server cannot be reached")),
             qPrintable(log));
    QCOMPARE(board.exitStatus(), QProcess::NormalExit);
    QCOMPARE(board.exitCode(), 0);
}

void TestTavixProgram::boardTellsSystemdReadyThenAlive_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("lit") << false;
    // Outside the opening hours (closed every day here) the board is dark, and alive all the same.
    QTest::newRow("dark outside the opening hours") << true;
}

void TestTavixProgram::boardTellsSystemdReadyThenAlive()
{
    QFETCH(bool, dark);
    if (dark)
        RegFileStore(userSettingsPath())
            .write({ { QStringLiteral("ScreenOffOutsideHours"), booleanValue(true) },
                     { QStringLiteral("OpeningHours"),
                       textValue(QStringList(7, QStringLiteral("-")).join(u';')) } });
    NotifySocket socket;
    QVERIFY(socket.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("NOTIFY_SOCKET"), socket.path());
    environment.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("2000000"));

    QProcess board;
    board.setProcessEnvironment(environment);
    board.start(QStringLiteral(TAVIX_BINARY), QStringList());
    QVERIFY(board.waitForStarted());
    // Built with the sanitizers the start-up takes a while.
    const QByteArray first = socket.nextBesidesExtensions(60000);
    const QByteArray second = socket.next(5000);
    board.terminate();
    if (!board.waitForFinished(10000)) {
        board.kill();
        board.waitForFinished();
    }
    QCOMPARE(first, QByteArray("READY=1"));
    QCOMPARE(second, QByteArray("WATCHDOG=1"));

    // The start is in the log, with what the board runs on.
    const QString log = QString::fromLocal8Bit(board.readAllStandardError());
    QCOMPARE(log.contains(QLatin1String("The screen goes dark")), dark);
    QVERIFY2(log.contains(QStringLiteral("tavix.app info: Tavix " TAVIX_VERSION
                                         " starting; settings file %1; DBPath \"localhost:board\"")
                              .arg(userSettingsPath())),
             qPrintable(log));
    QVERIFY(!log.contains(m_site->password()));
}

void TestTavixProgram::confirmedSettingsOutliveAPowerCut_data()
{
    QTest::addColumn<QString>("drive"); // what the dialog driver does in the program
    QTest::newRow("selection dialog, U redu") << QStringLiteral("select");
    QTest::newRow("options dialog, Primeni") << QStringLiteral("apply");
}

// The board's PC switched off at the wall (SIGKILL) as soon as the staff have confirmed their
// settings, with the selection dialog's "U redu" or the options dialog's "Primeni": the next start
// has them and asks nothing. The client's own default port leads nowhere here, so the server is
// reached only through the port typed with it, also for the database the configuration database
// lists without a server.
void TestTavixProgram::confirmedSettingsOutliveAPowerCut()
{
    QFETCH(QString, drive);
    const QString server = QStringLiteral("localhost/%1").arg(m_site->server().port());
    // Listed without a server, the database is sought on the server's site name, this machine's
    // host name, which leads to the test server where it stands for the loopback (as on the
    // machines this suite runs on); elsewhere the listing names its server.
    const bool siteNameLeadsHere = QHostInfo::fromName(QHostInfo::localHostName())
                                       .addresses()
                                       .contains(QHostAddress(QHostAddress::LocalHost));
    const QString listed
        = siteNameLeadsHere ? QStringLiteral("board") : server + QStringLiteral(":board");
    m_site->server().execute(QStringLiteral("CONFIGTLN"),
                             QStringLiteral("update or insert into ALIAS (IME, STAZA) values "
                                            "('Tabla', '%1') matching (IME);")
                                 .arg(listed));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("FIREBIRD"), clientOfNoServer());
    QProcessEnvironment driven = environment;
    driven.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TAVIX_DRIVER_PLUGINS));
    driven.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("tavixdialogdriver"));
    driven.insert(QStringLiteral("TAVIX_DRIVE"), drive);
    // The line the program writes once it has gone on after the staff's confirmation: the board
    // on screen after the selection dialog, the driver's end after "Primeni" (the dialog stays).
    QByteArray confirmed;
    QByteArray afterConfirmation;
    QString newPath;
    if (drive == QLatin1String("select")) {
        QVERIFY(QFile::remove(userSettingsPath()));
        driven.insert(QStringLiteral("TAVIX_DRIVE_SERVER"), server);
        driven.insert(QStringLiteral("TAVIX_DRIVE_DATABASE"), QStringLiteral("Tabla"));
        confirmed = "dialog driver: U redu";
        afterConfirmation = "The board is on screen";
    } else {
        TestBoardSite::writeSettings(server + QStringLiteral(":board"));
        newPath = QStringLiteral("127.0.0.1/%1:board").arg(m_site->server().port());
        driven.insert(QStringLiteral("TAVIX_DRIVE_DBPATH"), newPath);
        confirmed = "dialog driver: Primeni";
        afterConfirmation = "dialog driver: done";
    }

    QProcess board;
    board.setProcessEnvironment(driven);
    board.start(QStringLiteral(TAVIX_BINARY), QStringList());
    QVERIFY(board.waitForStarted());
    QByteArray log;
    const bool wentOn = waitForLog(board, log, afterConfirmation, 60000);
    const bool running = board.state() == QProcess::Running;
    board.kill();
    board.waitForFinished();
    log += board.readAllStandardError();
    QVERIFY2(wentOn && running, log.constData());
    QVERIFY2(log.contains(confirmed), log.constData());
    // The power cut ended it: no close handler ran.
    QVERIFY2(!log.contains("Stop requested"), log.constData());
    const QString stored
        = readText(RegFileStore(userSettingsPath()), QStringLiteral("DBPath"), QString());
    if (drive == QLatin1String("select") && siteNameLeadsHere) {
        // On the server's site name, through the port typed.
        QVERIFY2(stored.endsWith(QStringLiteral("/%1:board").arg(m_site->server().port()))
                     && !stored.startsWith(QStringLiteral("localhost")),
                 qPrintable(stored));
    } else if (drive == QLatin1String("select")) {
        QCOMPARE(stored, listed);
    } else {
        QCOMPARE(stored, newPath);
    }

    QProcess next;
    next.setProcessEnvironment(environment);
    next.start(QStringLiteral(TAVIX_BINARY), QStringList());
    QVERIFY(next.waitForStarted());
    QByteArray nextLog;
    const bool onScreen = waitForLog(next, nextLog, "The board is on screen", 60000);
    next.terminate();
    if (!next.waitForFinished(10000)) {
        next.kill();
        next.waitForFinished();
    }
    nextLog += next.readAllStandardError();
    QVERIFY2(onScreen, nextLog.constData());
    QVERIFY2(nextLog.contains(QStringLiteral("DBPath \"%1\"").arg(stored).toUtf8()),
             nextLog.constData());
    // On its database at once, without a dialog or a box.
    for (const char *unwanted : { "asking for one", "Asking for the database", "Error box",
                                  "Warning box", "Starting without data" })
        QVERIFY2(!nextLog.contains(unwanted), nextLog.constData());
}

QTEST_GUILESS_MAIN(TestTavixProgram)
#include "tst_tavixprogram.moc"
