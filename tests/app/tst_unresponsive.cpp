#include "app/frmmain.h"
#include "board/pagetablemodel.h"
#include "boardstartup.h"
#include "controls/glassbutton.h"
#include "controls/gradientpanel.h"
#include "databaseanswer.h"
#include "db/boardconnections.h"
#include "db/calllimits.h"
#include "db/connectionkeeper.h"
#include "db/databasethread.h"
#include "db/helperthread.h"
#include "db/password.h"
#include "db/schedule.h"
#include "dbselect/frmnodb.h"
#include "fbtestserver.h"
#include "loglines.h"
#include "modalwatcher.h"
#include "namedchild.h"
#include "platform/regfilestore.h"
#include "platform/settingsstore.h"
#include "tools/tcprelay/tcprelay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <optional>

// A database server that stops answering, in the ways a workshop meets it: the server process
// hangs (here: SIGSTOP), its host drops off the network without closing anything (here: a relay
// between client and server that stops forwarding), or the server answers a new connection once
// and then hangs, past the client's connect timeout (the relay falls silent after the server's
// first reply). Every request of the board, the options dialog and the selection dialog comes
// back within its limit plus 2 s, on its own error path, while the GUI thread goes on; once the
// server answers again the board reads what was committed meanwhile.
class TestUnresponsive : public QObject
{
    Q_OBJECT

public:
    enum class Fault { Hung, Silent };

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void callsComeBackWithinTheirLimit_data();
    void callsComeBackWithinTheirLimit();
    void freshRowsOnceTheServerAnswers_data();
    void freshRowsOnceTheServerAnswers();
    void reopeningGoesOnThroughAPasswordFault();
    void boardStartsBeforeItsServer();
    void boardSaysWhenItsDataIsStale();
    void boardStartsWhileTheNetworkIsSilent();
    void boardStartsWhileTheServerHangsAfterItsFirstReply();
    void serverTestAnswersWhileTheServerHangsAfterItsFirstReply();
    void loadsDoNotPileUpWhileTheServerHangs();
    void boardClosesAtOnceFromAHungServer_data();
    void boardClosesAtOnceFromAHungServer();

private:
    void setFault(Fault fault, bool on);
    QString serverName(Fault fault) const;
    void openBoardConnections(Fault fault);
    void addPlannerEntry(int id, const QDate &day = QDate(2024, 3, 15));

    QTemporaryDir m_folder;
    std::optional<FbTestServer> m_server;
    std::unique_ptr<TestPasswordInstall> m_password;
    std::unique_ptr<TcpRelay> m_relay;
    std::unique_ptr<DatabaseThread> m_database;
    Fault m_faultOn = Fault::Hung;
    bool m_faulty = false;
};

Q_DECLARE_METATYPE(TestUnresponsive::Fault)

namespace {

const QDateTime dayStart(QDate(2024, 3, 15), QTime(0, 0));
const QDateTime dayEnd(QDate(2024, 3, 15), QTime(23, 59, 59, 999));

// The longest time the GUI thread's event loop went without turning while it waited for
// something: a timer that should fire every 100 ms tells.
class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longestGap = std::max(m_longestGap, m_sinceTick.restart()); });
        m_sinceTick.start();
        m_timer.start(100);
    }
    qint64 longestGap() const { return std::max(m_longestGap, m_sinceTick.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longestGap = 0;
};

// Counts the database thread's connectionsRestored on the GUI thread, where the test reads it
// (a QSignalSpy would count on the database thread, which emits it).
class RestoredCount : public QObject
{
public:
    explicit RestoredCount(const DatabaseThread &database)
    {
        connect(database.database(), &BoardDatabase::connectionsRestored, this,
                [this] { ++m_count; });
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// The settings file of the test's settings folder with these values.
void writeSettings(const TestPasswordInstall &install,
                   const QList<QPair<QString, RegistryValue>> &values)
{
    RegFileStore(install.configHome() + QStringLiteral("/QUBEN Computers/Tavix.reg")).write(values);
}

} // namespace

void TestUnresponsive::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_server.emplace(FbTestServer::create(m_folder.path()));
    qputenv("FIREBIRD", (m_folder.path() + QStringLiteral("/client")).toLocal8Bit());
    m_password = std::make_unique<TestPasswordInstall>();
    m_password->use(*m_server);
    m_server->createDatabase(
        QStringLiteral("CONFIGTLN"), 3,
        { schemaFile(QStringLiteral("config.sql")), fixtureFile(QStringLiteral("staff.sql")) });
    m_server->createDatabase(QStringLiteral("business"), 1,
                             { schemaFile(QStringLiteral("business.sql")),
                               fixtureFile(QStringLiteral("schedule_day.sql")) });
    m_server->execute(
        QStringLiteral("CONFIGTLN"),
        QStringLiteral("insert into ALIAS (IME, STAZA) values ('Firma', 'business');"));
    m_relay = std::make_unique<TcpRelay>(m_server->port());

    // Today's jobs, for the board window.
    QString today;
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    for (int id = 100; id < 110; ++id)
        today += QStringLiteral("insert into planer values (%1, 1, 1, 'RN', 1, '%2 %3:00:00', "
                                "'%2 %3:30:00', 10, 1);\n")
                     .arg(id)
                     .arg(date)
                     .arg(id - 92);
    m_server->execute(QStringLiteral("business"), today);
}

void TestUnresponsive::cleanupTestCase()
{
    m_database.reset();
    m_relay.reset();
    m_server.reset();
}

void TestUnresponsive::cleanup()
{
    if (m_faulty)
        setFault(m_faultOn, false);
    m_relay->setSilentAfterFirstReply(false);
    m_database.reset();
    // No attach left behind runs into the next test, or past the end of the program.
    QTRY_COMPARE_WITH_TIMEOUT(FbDetail::HelperThread::running(), 0, 15000);
}

void TestUnresponsive::setFault(Fault fault, bool on)
{
    m_faultOn = fault;
    m_faulty = on;
    if (fault == Fault::Silent)
        m_relay->setForwarding(!on);
    else if (on)
        m_server->freeze();
    else
        m_server->thaw();
}

// The server as the board names it: its own port directly, or the relay's.
QString TestUnresponsive::serverName(Fault fault) const
{
    return QStringLiteral("localhost/%1")
        .arg(fault == Fault::Silent ? m_relay->port() : m_server->port());
}

// A database thread whose connections are open through the server's port or the relay, as the
// start-up leaves them.
void TestUnresponsive::openBoardConnections(Fault fault)
{
    m_database = std::make_unique<DatabaseThread>();
    const StartupConnection connection = answerOf(
        *m_database, [path = serverName(fault) + QStringLiteral(":business")](BoardDatabase &db) {
            return db.connectAtStartup(path, false);
        });
    QCOMPARE(connection.outcome, StartupConnection::Outcome::Confirmed);
}

void TestUnresponsive::addPlannerEntry(int id, const QDate &day)
{
    m_server->execute(QStringLiteral("business"),
                      QStringLiteral("insert into planer values (%1, 1, 1, 'RN', 1, "
                                     "'%2 17:00:00', '%2 17:30:00', 10, 1);")
                          .arg(id)
                          .arg(day.toString(Qt::ISODate)));
}

void TestUnresponsive::callsComeBackWithinTheirLimit_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("call");
    for (const auto &[fault, name] : { std::pair { Fault::Hung, "hung server" },
                                       std::pair { Fault::Silent, "silent network" } }) {
        for (const char *call : { "live check", "schedule load", "advisor names", "planner list",
                                  "server test", "database test" })
            QTest::addRow("%s, %s", name, call) << fault << QString::fromLatin1(call);
    }
}

void TestUnresponsive::callsComeBackWithinTheirLimit()
{
    QFETCH(Fault, fault);
    QFETCH(QString, call);
    openBoardConnections(fault);
    DatabaseThread &database = *m_database;
    const auto load
        = [](BoardDatabase &db) { return db.loadSchedule(QString(), dayStart, dayEnd); };
    const ScheduleLoad before = answerOf(database, load);
    QCOMPARE(before.result, LoadResult::Loaded);
    QVERIFY(!before.rows.isEmpty());
    const QString configPath = serverName(fault) + QStringLiteral(":CONFIGTLN");
    if (call.endsWith(QLatin1String(" test"))) {
        const ServerTest test = answerOf(
            database, [configPath](BoardDatabase &db) { return db.testServer(configPath); });
        QVERIFY(test.live && test.aliases);
    }

    setFault(fault, true);
    const LoopWatch loop;
    QElapsedTimer elapsed;
    elapsed.start();
    std::chrono::milliseconds limit = shortCallLimit;
    if (call == QLatin1String("live check")) {
        QVERIFY(!answerOf(database,
                          [](BoardDatabase &db) { return db.connections().DBFirma.liveCheck(); }));
        QVERIFY(!connectionsOf(database).firmaOpen);
    } else if (call == QLatin1String("schedule load")) {
        QCOMPARE(answerOf(database, load).result, LoadResult::NotLive);
    } else if (call == QLatin1String("advisor names")) {
        QVERIFY(answerOf(database, [](BoardDatabase &db) {
                    BoardConnections &c = db.connections();
                    ScheduleLoader loader(c.DBFirma, c.TRFirma, c.qryFirmaData, c.DBConfig,
                                          c.TRConfig);
                    loader.setReopen([](FbConnection &, FbTransaction &) { return false; });
                    return loader.AdvisorNames({ 10 });
                }).isEmpty());
        QVERIFY(!connectionsOf(database).configOpen);
    } else if (call == QLatin1String("planner list")) {
        const PlannerList list
            = answerOf(database, [](BoardDatabase &db) { return db.plannerList(); });
        QVERIFY(list.planners.isEmpty());
        QVERIFY(!list.complete);
        QVERIFY(!connectionsOf(database).firmaOpen);
    } else if (call == QLatin1String("server test")) {
        // The configuration connection is closed first (cut off quickly), then the attach waits
        // for its connect timeout.
        limit = std::chrono::duration_cast<std::chrono::milliseconds>(attachLimit) + closeCallLimit;
        const ServerTest test = answerOf(
            database, [configPath](BoardDatabase &db) { return db.testServer(configPath); });
        QVERIFY(test.error);
        QVERIFY(!connectionsOf(database).configOpen);
    } else if (call == QLatin1String("database test")) {
        // The configuration connection fails its live check: the test does nothing more.
        const DatabaseTest test
            = answerOf(database, [](BoardDatabase &db) { return db.testDatabase(); });
        QCOMPARE(test.outcome, DatabaseTest::Outcome::ConfigurationNotLive);
        QVERIFY(!connectionsOf(database).configOpen);
    }
    const qint64 took = elapsed.elapsed();
    QVERIFY2(took < (limit + std::chrono::seconds(2)).count(),
             qPrintable(QStringLiteral("%1 took %2 ms").arg(call).arg(took)));
    // The GUI thread only waited for the answer; it never stopped.
    QVERIFY2(
        loop.longestGap() < 1000,
        qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(loop.longestGap())));
}

void TestUnresponsive::freshRowsOnceTheServerAnswers_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("hung server") << Fault::Hung;
    QTest::newRow("silent network") << Fault::Silent;
}

// A load that finds the connections gone answers at once that it could not load; the database
// thread opens them again by itself, says so, and the next load brings what was committed
// meanwhile, the advisors' names included.
void TestUnresponsive::freshRowsOnceTheServerAnswers()
{
    QFETCH(Fault, fault);
    static int nextId = 1000;
    openBoardConnections(fault);
    DatabaseThread &database = *m_database;
    const RestoredCount restored(database);
    const auto load
        = [](BoardDatabase &db) { return db.loadSchedule(QString(), dayStart, dayEnd); };
    const qsizetype rowsBefore = answerOf(database, load).rows.size();

    setFault(fault, true);
    QCOMPARE(answerOf(database, load).result, LoadResult::NotLive);
    // Meanwhile another user commits a job: past the relay, or once the server goes on.
    if (fault == Fault::Silent)
        addPlannerEntry(nextId++);

    setFault(fault, false);
    if (fault == Fault::Hung)
        addPlannerEntry(nextId++);
    QTRY_VERIFY_WITH_TIMEOUT(restored.count() > 0, 30000);
    const DatabaseState connections = connectionsOf(database);
    QVERIFY(connections.firmaOpen);
    QVERIFY(connections.configOpen);
    const ScheduleLoad fresh = answerOf(database, load);
    QCOMPARE(fresh.result, LoadResult::Loaded);
    QCOMPARE(fresh.rows.size(), rowsBefore + 1);
    QCOMPARE(fresh.rows.last().REFERENT, QStringLiteral("Marković Ana"));
}

// The password file cannot be used while the server is away (here: others may read it): the
// keepers' attempts fail on it, say so once in the log, and go on trying, so that the
// connections come back once the file is right again.
void TestUnresponsive::reopeningGoesOnThroughAPasswordFault()
{
    openBoardConnections(Fault::Hung);
    DatabaseThread &database = *m_database;
    const RestoredCount restored(database);
    const auto load
        = [](BoardDatabase &db) { return db.loadSchedule(QString(), dayStart, dayEnd); };
    const QString passwordFile = passwordFilePath();
    QVERIFY(QFile::setPermissions(
        passwordFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    m_server->stop();
    QCOMPARE(answerOf(database, load).result, LoadResult::NotLive);
    m_server->start();
    // The attempts fail on the password now, not on the server.
    QTest::qWait(int(ConnectionKeeper::retryPause.count()) + 1000);
    QCOMPARE(restored.count(), 0);
    QVERIFY(!connectionsOf(database).firmaOpen);

    QVERIFY(QFile::setPermissions(passwordFile, QFile::ReadOwner | QFile::WriteOwner));
    QTRY_VERIFY_WITH_TIMEOUT(restored.count() > 0, 20000);
    QCOMPARE(answerOf(database, load).result, LoadResult::Loaded);
}

// A power cut: the board comes up before its server. It asks nobody, shows that it has no data,
// and shows the day by itself once the server answers.
void TestUnresponsive::boardStartsBeforeItsServer()
{
    writeSettings(*m_password,
                  { { QStringLiteral("DBPath"),
                      textValue(serverName(Fault::Hung) + QStringLiteral(":business")) } });
    m_server->stop();
    ModalWatcher watcher;
    TfrmMain board;
    auto *mdShowData = namedChild<PageTableModel>(&board, QStringLiteral("mdShowData"));
    auto *lblStale = namedChild<QLabel>(&board, QStringLiteral("lblStale"));
    QVERIFY(startAndShow(board));
    QVERIFY(watcher.seen().isEmpty());
    QVERIFY(!board.SettingsChanged);
    QCOMPARE(mdShowData->rowCount(), 0);
    QCOMPARE(lblStale->text(), QStringLiteral("Nema veze sa serverom"));
    QVERIFY(lblStale->isVisible());

    m_server->start();
    QTRY_VERIFY_WITH_TIMEOUT(mdShowData->rowCount() > 0, 30000);
    QCOMPARE(namedChild<QLabel>(&board, QStringLiteral("Label1"))->text(),
             QStringLiteral("Auto servis Šumadija d.o.o."));
    QCOMPARE(lblStale->text(), QString());
    QCOMPARE(namedChild<QLabel>(&board, QStringLiteral("lblPage"))->text(),
             QStringLiteral("strana 1"));
    QVERIFY(connectionsOf(board.database).configOpen);
    QCOMPARE(board.mdGetData.first().REFERENT, QStringLiteral("Marković Ana"));
    QVERIFY(watcher.seen().isEmpty());
}

// The network is silent at start (the relay holds every byte): the start-up waits for its
// attach without holding the GUI thread, then starts without data, and the board catches up
// once the network is back.
void TestUnresponsive::boardStartsWhileTheNetworkIsSilent()
{
    writeSettings(*m_password,
                  { { QStringLiteral("DBPath"),
                      textValue(serverName(Fault::Silent) + QStringLiteral(":business")) } });
    setFault(Fault::Silent, true);
    ModalWatcher watcher;
    const LoopWatch loop;
    TfrmMain board;
    auto *lblStale = namedChild<QLabel>(&board, QStringLiteral("lblStale"));
    QVERIFY(startAndShow(board));
    QVERIFY2(
        loop.longestGap() < 1000,
        qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(loop.longestGap())));
    QVERIFY(watcher.seen().isEmpty());
    QCOMPARE(lblStale->text(), QStringLiteral("Nema veze sa serverom"));

    setFault(Fault::Silent, false);
    QTRY_VERIFY_WITH_TIMEOUT(
        namedChild<PageTableModel>(&board, QStringLiteral("mdShowData"))->rowCount() > 0, 30000);
    QCOMPARE(lblStale->text(), QString());
    QVERIFY(loop.longestGap() < 1000);
}

// The server answers a new connection once and then hangs, already at start. The start-up's
// attach is left behind at its limit, and the window goes up without data within the attach
// limit plus 2 s. The keepers' attaches are left behind too, each at its limit, and the loads go
// on between them (they answer that there is no connection). Once the server answers again, a
// keeper's attempt brings the connections back and the day comes; the attaches left behind end
// and let go of what they brought.
void TestUnresponsive::boardStartsWhileTheServerHangsAfterItsFirstReply()
{
    writeSettings(*m_password,
                  { { QStringLiteral("DBPath"),
                      textValue(serverName(Fault::Silent) + QStringLiteral(":business")) } });
    m_relay->setSilentAfterFirstReply(true);
    ModalWatcher watcher;
    const LoopWatch loop;
    QElapsedTimer elapsed;
    elapsed.start();
    TfrmMain board;
    auto *lblStale = namedChild<QLabel>(&board, QStringLiteral("lblStale"));
    QVERIFY(startAndShow(board));
    const qint64 took = elapsed.elapsed();
    QVERIFY2(took < std::chrono::milliseconds(attachLimit + std::chrono::seconds(2)).count(),
             qPrintable(QStringLiteral("the window went up after %1 ms").arg(took)));
    QCOMPARE(lblStale->text(), QStringLiteral("Nema veze sa serverom"));
    QVERIFY(FbDetail::HelperThread::leftBehind() > 0);
    // A reload falls due: it waits behind the keepers' attempts at most.
    QSignalSpy loads(&board, &TfrmMain::scheduleLoadEnded);
    Q_EMIT board.tmrRefreshData.timeout();
    QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), 2 * attachCallLimit.count() + 5000);
    QCOMPARE(loads.first().first().toBool(), false);

    m_relay->setSilentAfterFirstReply(false);
    QTRY_VERIFY_WITH_TIMEOUT(
        namedChild<PageTableModel>(&board, QStringLiteral("mdShowData"))->rowCount() > 0, 30000);
    QCOMPARE(lblStale->text(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(FbDetail::HelperThread::running(), 0, 5000);
    QVERIFY(connectionsOf(board.database).configOpen);
    QVERIFY(watcher.seen().isEmpty());
    QVERIFY2(
        loop.longestGap() < 1000,
        qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(loop.longestGap())));
}

// The selection dialog's server test, on a server that answers the connection once and then
// hangs: the test answers with its error box within the attach limit plus 2 s, and the dialog
// goes on.
void TestUnresponsive::serverTestAnswersWhileTheServerHangsAfterItsFirstReply()
{
    m_database = std::make_unique<DatabaseThread>();
    m_relay->setSilentAfterFirstReply(true);
    ModalWatcher watcher;
    TfrmNoDB dialog(*m_database);
    dialog.setServerName(serverName(Fault::Silent));
    QElapsedTimer elapsed;
    elapsed.start();
    dialog.btnCheckServerClick();
    QVERIFY(dialog.isTesting());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isTesting(), attachCallLimit.count() + 5000);
    const qint64 took = elapsed.elapsed();
    QVERIFY2(took < std::chrono::milliseconds(attachLimit + std::chrono::seconds(2)).count(),
             qPrintable(QStringLiteral("the server test took %1 ms").arg(took)));
    QTRY_COMPARE(watcher.seen().size(), 1);
    QCOMPARE(watcher.seen().first().title, QStringLiteral("Error"));
    QVERIFY2(watcher.seen().first().text.startsWith(
                 QStringLiteral("Greška u pristupu serveru!\r\n\r\nNo attach to ")),
             qPrintable(watcher.seen().first().text));
    QVERIFY(!connectionsOf(*m_database).configOpen);
}

// While loads fail the bottom bar says since when the data is not the latest; the first good
// load after the server is back clears it and brings the rows committed meanwhile.
void TestUnresponsive::boardSaysWhenItsDataIsStale()
{
    writeSettings(*m_password,
                  { { QStringLiteral("DBPath"),
                      textValue(serverName(Fault::Hung) + QStringLiteral(":business")) },
                    { QStringLiteral("RefreshInterval"), integerValue(1) } });
    ModalWatcher watcher;
    TfrmMain board;
    auto *lblStale = namedChild<QLabel>(&board, QStringLiteral("lblStale"));
    auto *AdvPanel3 = namedChild<GradientPanel>(&board, QStringLiteral("AdvPanel3"));
    QVERIFY(startAndShow(board));
    const qsizetype rows = board.mdGetData.size();
    QVERIFY(rows > 0);
    const QTime loaded = QTime::currentTime();
    QCOMPARE(lblStale->text(), QString());

    m_server->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!lblStale->text().isEmpty(), 10000);
    // The time of the last good load, to the minute (it may have been taken a minute earlier).
    const QString text = lblStale->text();
    QVERIFY2(text == QStringLiteral("Podaci od ") + loaded.toString(QStringLiteral("HH:mm"))
                 || text
                     == QStringLiteral("Podaci od ")
                         + loaded.addSecs(-60).toString(QStringLiteral("HH:mm")),
             qPrintable(text));
    // At the right end of the bottom bar, in its font.
    QCOMPARE(lblStale->parentWidget(), AdvPanel3);
    QVERIFY(lblStale->geometry().right() < AdvPanel3->width());
    QVERIFY(lblStale->geometry().right() > AdvPanel3->width() - 30);
    QCOMPARE(lblStale->font(), namedChild<QLabel>(&board, QStringLiteral("lblPage"))->font());
    QCOMPARE(board.mdGetData.size(), rows);

    m_server->start();
    addPlannerEntry(2000, QDate::currentDate());
    QTRY_COMPARE_WITH_TIMEOUT(lblStale->text(), QString(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(board.mdGetData.size(), rows + 1, 5000);
    QVERIFY(watcher.seen().isEmpty());
}

// While the server hangs, reloads fall due every second and each waits on the database thread,
// which spends seconds at a time on attaches that wait out their connect timeout. The board
// makes one load at a time: none is queued behind another, so the loads answered by the time the
// server is back and the board has caught up are no more than the reloads that fell due; the
// clock ticks throughout.
void TestUnresponsive::loadsDoNotPileUpWhileTheServerHangs()
{
    writeSettings(*m_password,
                  { { QStringLiteral("DBPath"),
                      textValue(serverName(Fault::Hung) + QStringLiteral(":business")) },
                    { QStringLiteral("RefreshInterval"), integerValue(1) } });
    ModalWatcher watcher;
    TfrmMain board;
    auto *lblStale = namedChild<QLabel>(&board, QStringLiteral("lblStale"));
    QVERIFY(startAndShow(board));
    QSignalSpy loads(&board, &TfrmMain::scheduleLoadEnded);
    const LoopWatch loop;
    QElapsedTimer elapsed;
    elapsed.start();

    setFault(Fault::Hung, true);
    QTRY_VERIFY_WITH_TIMEOUT(!lblStale->text().isEmpty(), 15000);
    QTest::qWait(3500);
    setFault(Fault::Hung, false);
    QTRY_COMPARE_WITH_TIMEOUT(lblStale->text(), QString(), 30000);
    QTest::qWait(500);
    const qint64 seconds = elapsed.elapsed() / 1000;
    QVERIFY2(loads.size() <= seconds + 2,
             qPrintable(QStringLiteral("%1 loads in %2 s").arg(loads.size()).arg(seconds)));
    QVERIFY2(
        loop.longestGap() < 1000,
        qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(loop.longestGap())));
    QVERIFY(connectionsOf(board.database).configOpen);
    QVERIFY(watcher.seen().isEmpty());
}

void TestUnresponsive::boardClosesAtOnceFromAHungServer_data()
{
    QTest::addColumn<bool>("loading");
    QTest::newRow("between two reloads") << false;
    QTest::newRow("during a load") << true;
}

// "Izlaz" ends the board at once while its server hangs, during a load or between two reloads:
// the call in flight is aborted, closing the connections is cut short, and the window closes and
// its database thread stops within 2 s; from then on the board hears nothing more.
void TestUnresponsive::boardClosesAtOnceFromAHungServer()
{
    QFETCH(bool, loading);
    writeSettings(*m_password,
                  { { QStringLiteral("DBPath"),
                      textValue(serverName(Fault::Hung) + QStringLiteral(":business")) },
                    { QStringLiteral("RefreshInterval"), integerValue(loading ? 1 : 3600) } });
    ModalWatcher watcher;
    auto board = std::make_unique<TfrmMain>();
    QVERIFY(startAndShow(*board));
    setFault(Fault::Hung, true);
    if (loading)
        QTRY_VERIFY_WITH_TIMEOUT(board->cycle.isLoading(), 5000);
    QTest::qWait(300);
    QCOMPARE(board->cycle.isLoading(), loading);

    QSignalSpy loads(board.get(), &TfrmMain::scheduleLoadEnded);
    const LogLines log;
    QElapsedTimer elapsed;
    elapsed.start();
    namedChild<QAction>(board.get(), QStringLiteral("Izlaz1"))->trigger();
    const qint64 took = elapsed.elapsed();
    QVERIFY2(took < 2000, qPrintable(QStringLiteral("the board took %1 ms to close").arg(took)));

    // The closed board hears nothing more while the event loop goes on: no answer reaches it, no
    // box comes, none of its timers runs, and no connection is opened again.
    QTest::qWait(2500);
    QVERIFY(loads.isEmpty());
    QVERIFY(watcher.seen().isEmpty());
    for (const BoardTimer *timer :
         { &board->tmrRefreshData, &board->tmrPage, &board->tmrHideMouse, &board->tmrClock })
        QVERIFY2(!timer->isEnabled(), qPrintable(timer->objectName()));
    QCOMPARE(log.containing(QStringLiteral("stale data")), QStringList());
    QCOMPARE(log.containing(QStringLiteral("again")), QStringList());
    elapsed.restart();
    board.reset();
    QVERIFY2(elapsed.elapsed() < 1000,
             qPrintable(QStringLiteral("the board took %1 ms to go").arg(elapsed.elapsed())));
}

QTEST_MAIN(TestUnresponsive)
#include "tst_unresponsive.moc"
