#include "app/frmmain.h"
#include "board/pagetablemodel.h"
#include "controls/glassbutton.h"
#include "controls/gradientpanel.h"
#include "db/boardconnections.h"
#include "db/calllimits.h"
#include "db/connectionkeeper.h"
#include "db/frmnodb.h"
#include "db/schedule.h"
#include "fbtestserver.h"
#include "modalwatcher.h"
#include "options/boardaccess.h"
#include "options/frmopcije.h"
#include "platform/boardsettings.h"
#include "platform/boardtimer.h"
#include "platform/regfilestore.h"
#include "platform/settingsstore.h"
#include "tools/tcprelay/tcprelay.h"

#include <QElapsedTimer>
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

// A database server that stops answering, in the two ways a workshop meets it: the server
// process hangs (here: SIGSTOP), or its host drops off the network without closing anything
// (here: a relay between client and server that stops forwarding). Every call of the board, the
// options dialog and the selection dialog comes back within its limit plus 2 s, on its own error
// path, and once the server answers again the board reads what was committed meanwhile.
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
    void boardStartsBeforeItsServer();
    void boardSaysWhenItsDataIsStale();
    void boardAttachesOnceAtATimeWhileTheServerHangs();

private:
    void setFault(Fault fault, bool on);
    QString serverName(Fault fault) const;
    void openBoardConnections(Fault fault);
    void addPlannerEntry(int id, const QDate &day = QDate(2024, 3, 15));

    QTemporaryDir m_folder;
    std::optional<FbTestServer> m_server;
    std::unique_ptr<TestPasswordInstall> m_password;
    std::unique_ptr<TcpRelay> m_relay;
    std::unique_ptr<BoardConnections> m_connections;
    Fault m_faultOn = Fault::Hung;
    bool m_faulty = false;
};

Q_DECLARE_METATYPE(TestUnresponsive::Fault)

namespace {

const QDateTime dayStart(QDate(2024, 3, 15), QTime(0, 0));
const QDateTime dayEnd(QDate(2024, 3, 15), QTime(23, 59, 59, 999));

// What the board's schedule load does: a connection found lost is opened again in the
// background, and the load goes on as with a connection that is not live.
struct BoardLoad
{
    explicit BoardLoad(BoardConnections &connections)
        : connections(connections)
        , firma(connections.DBFirma, connections.TRFirma, QStringLiteral("business database"))
        , config(connections.DBConfig, connections.TRConfig,
                 QStringLiteral("configuration database"))
        , loader(connections.DBFirma, connections.TRFirma, connections.qryFirmaData,
                 connections.DBConfig, connections.TRConfig)
    {
        loader.setReopen([this](FbConnection &connection, FbTransaction &) {
            (&connection == &this->connections.DBFirma ? firma : config).reopen();
            return false;
        });
    }

    BoardConnections &connections;
    ConnectionKeeper firma;
    ConnectionKeeper config;
    ScheduleLoader loader;
};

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
    m_connections.reset();
    m_relay.reset();
    m_server.reset();
}

void TestUnresponsive::cleanup()
{
    if (m_faulty)
        setFault(m_faultOn, false);
    m_connections.reset();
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

void TestUnresponsive::openBoardConnections(Fault fault)
{
    m_connections = std::make_unique<BoardConnections>();
    m_connections->DBFirma.setPath(serverName(fault) + QStringLiteral(":business"));
    m_connections->DBConfig.setPath(serverName(fault) + QStringLiteral(":CONFIGTLN"));
    m_connections->DBConfig.open();
    m_connections->TRConfig.start();
    m_connections->DBFirma.open();
    m_connections->TRFirma.start();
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
        for (const char *call : { "live check", "schedule load", "advisor name", "planner list",
                                  "server test", "database test" })
            QTest::addRow("%s, %s", name, call) << fault << QString::fromLatin1(call);
    }
}

void TestUnresponsive::callsComeBackWithinTheirLimit()
{
    QFETCH(Fault, fault);
    QFETCH(QString, call);
    openBoardConnections(fault);
    BoardConnections &connections = *m_connections;
    ModalWatcher watcher;
    BoardLoad load(connections);
    QList<ScheduleRow> mdGetData;
    QCOMPARE(load.loader.load(QString(), dayStart, dayEnd, mdGetData), LoadResult::Loaded);
    const qsizetype rowsBefore = mdGetData.size();
    QVERIFY(rowsBefore > 0);

    BoardSettings settings;
    bool settingsChanged = false;
    BoardTimer tmrHideMouse;
    BoardTimer tmrRefreshData;
    BoardTimer tmrPage;
    BoardAccess access { settings,
                         settingsChanged,
                         connections.DBFirma,
                         connections.TRFirma,
                         tmrHideMouse,
                         tmrRefreshData,
                         tmrPage,
                         [] {},
                         [] {},
                         [](bool) {},
                         [] {},
                         [] {} };
    std::unique_ptr<TfrmNoDB> selection;
    if (call.endsWith(QLatin1String(" test"))) {
        selection = std::make_unique<TfrmNoDB>(connections);
        selection->ebServerName->setText(serverName(fault));
        selection->btnCheckServerClick();
        QVERIFY(selection->btnCheckDB->isEnabled());
    }

    setFault(fault, true);
    QElapsedTimer elapsed;
    elapsed.start();
    std::chrono::milliseconds limit = shortCallLimit;
    if (call == QLatin1String("live check")) {
        QVERIFY(!connections.DBFirma.liveCheck());
        QVERIFY(!connections.DBFirma.isOpen());
    } else if (call == QLatin1String("schedule load")) {
        QCOMPARE(load.loader.load(QString(), dayStart, dayEnd, mdGetData), LoadResult::NotLive);
        QCOMPARE(mdGetData.size(), rowsBefore);
    } else if (call == QLatin1String("advisor name")) {
        QCOMPARE(load.loader.AdvisorName(10), QString());
        QVERIFY(!connections.DBConfig.isOpen());
    } else if (call == QLatin1String("planner list")) {
        TfrmOpcije options(access);
        const QListWidget *list = options.chkLBAktivniPlaner;
        for (int row = 0; row < list->count(); ++row)
            QVERIFY(!list->item(row)->data(Qt::UserRole).isValid());
        QVERIFY(!connections.DBFirma.isOpen());
    } else if (call == QLatin1String("server test")) {
        // The configuration connection is closed first (cut off quickly), then the attach waits
        // for its connect timeout.
        limit = std::chrono::duration_cast<std::chrono::milliseconds>(attachLimit) + closeCallLimit;
        watcher.clear();
        selection->btnCheckServerClick();
        QCOMPARE(watcher.seen().size(), 1);
        QVERIFY2(
            watcher.seen().first().text.startsWith(QStringLiteral("Greška u pristupu serveru!")),
            qPrintable(watcher.seen().first().text));
        QVERIFY(!connections.DBConfig.isOpen());
    } else if (call == QLatin1String("database test")) {
        watcher.clear();
        selection->btnCheckDBClick();
        // The configuration connection fails its live check: the test does nothing more.
        QVERIFY(watcher.seen().isEmpty());
        QVERIFY(!selection->btnOk->isEnabled());
        QVERIFY(!connections.DBConfig.isOpen());
    }
    const qint64 took = elapsed.elapsed();
    QVERIFY2(took < (limit + std::chrono::seconds(2)).count(),
             qPrintable(QStringLiteral("%1 took %2 ms").arg(call).arg(took)));
}

void TestUnresponsive::freshRowsOnceTheServerAnswers_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("hung server") << Fault::Hung;
    QTest::newRow("silent network") << Fault::Silent;
}

void TestUnresponsive::freshRowsOnceTheServerAnswers()
{
    QFETCH(Fault, fault);
    static int nextId = 1000;
    openBoardConnections(fault);
    BoardConnections &connections = *m_connections;
    BoardLoad load(connections);
    QList<ScheduleRow> mdGetData;
    QCOMPARE(load.loader.load(QString(), dayStart, dayEnd, mdGetData), LoadResult::Loaded);
    const qsizetype rowsBefore = mdGetData.size();

    setFault(fault, true);
    QCOMPARE(load.loader.load(QString(), dayStart, dayEnd, mdGetData), LoadResult::NotLive);
    // Meanwhile another user commits a job: past the relay, or once the server goes on.
    if (fault == Fault::Silent)
        addPlannerEntry(nextId++);
    // Loads while the server is away cost nothing: the connection is being opened again in
    // the background.
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(load.loader.load(QString(), dayStart, dayEnd, mdGetData), LoadResult::NotLive);
    QVERIFY2(elapsed.elapsed() < 500, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(mdGetData.size(), rowsBefore);

    setFault(fault, false);
    if (fault == Fault::Hung)
        addPlannerEntry(nextId++);
    QTRY_VERIFY_WITH_TIMEOUT(connections.DBFirma.isOpen() && connections.DBConfig.isOpen(), 20000);
    QCOMPARE(load.loader.load(QString(), dayStart, dayEnd, mdGetData), LoadResult::Loaded);
    QCOMPARE(mdGetData.size(), rowsBefore + 1);
    QCOMPARE(mdGetData.last().REFERENT, QStringLiteral("Marković Ana"));
}

// A power cut: the board comes up before its server. It asks nobody, shows that it has no data,
// and shows the day by itself once the server answers.
void TestUnresponsive::boardStartsBeforeItsServer()
{
    RegFileStore(m_password->configHome() + QStringLiteral("/QUBEN Computers/Tavix.reg"))
        .write({ { QStringLiteral("DBPath"),
                   textValue(serverName(Fault::Hung) + QStringLiteral(":business")) } });
    m_server->stop();
    ModalWatcher watcher;
    TfrmMain board;
    QCOMPARE(board.startupEnd(), TfrmMain::StartupEnd::Running);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QVERIFY(watcher.seen().isEmpty());
    QVERIFY(!board.SettingsChanged);
    QCOMPARE(board.mdShowData->rowCount(), 0);
    QCOMPARE(board.lblStale->text(), QStringLiteral("Nema veze sa serverom"));
    QVERIFY(board.lblStale->isVisible());

    m_server->start();
    QTRY_VERIFY_WITH_TIMEOUT(board.mdShowData->rowCount() > 0, 30000);
    QCOMPARE(board.Label1->text(), QStringLiteral("Auto servis Šumadija d.o.o."));
    QCOMPARE(board.lblStale->text(), QString());
    QCOMPARE(board.lblPage->text(), QStringLiteral("strana 1"));
    QVERIFY(board.connections.DBConfig.isOpen());
    QCOMPARE(board.mdGetData.first().REFERENT, QStringLiteral("Marković Ana"));
    QVERIFY(watcher.seen().isEmpty());
}

// While loads fail the bottom bar says since when the data is not the latest; the first good
// load after the server is back clears it and brings the rows committed meanwhile.
void TestUnresponsive::boardSaysWhenItsDataIsStale()
{
    RegFileStore(m_password->configHome() + QStringLiteral("/QUBEN Computers/Tavix.reg"))
        .write({ { QStringLiteral("DBPath"),
                   textValue(serverName(Fault::Hung) + QStringLiteral(":business")) },
                 { QStringLiteral("RefreshInterval"), integerValue(1) } });
    ModalWatcher watcher;
    TfrmMain board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    const qsizetype rows = board.mdGetData.size();
    QVERIFY(rows > 0);
    const QTime loaded = QTime::currentTime();
    QCOMPARE(board.lblStale->text(), QString());

    m_server->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!board.lblStale->text().isEmpty(), 10000);
    // The time of the last good load, to the minute (it may have been taken a minute earlier).
    const QString text = board.lblStale->text();
    QVERIFY2(text == QStringLiteral("Podaci od ") + loaded.toString(QStringLiteral("HH:mm"))
                 || text
                     == QStringLiteral("Podaci od ")
                         + loaded.addSecs(-60).toString(QStringLiteral("HH:mm")),
             qPrintable(text));
    // At the right end of the bottom bar, in its font.
    QCOMPARE(board.lblStale->parentWidget(), board.AdvPanel3);
    QVERIFY(board.lblStale->geometry().right() < board.AdvPanel3->width());
    QVERIFY(board.lblStale->geometry().right() > board.AdvPanel3->width() - 30);
    QCOMPARE(board.lblStale->font(), board.lblPage->font());
    QCOMPARE(board.mdGetData.size(), rows);

    m_server->start();
    addPlannerEntry(2000, QDate::currentDate());
    QTRY_COMPARE_WITH_TIMEOUT(board.lblStale->text(), QString(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(board.mdGetData.size(), rows + 1, 5000);
    QVERIFY(watcher.seen().isEmpty());
}

// While the server hangs, every reload finds the business connection not live. The attaches
// that bring both connections back are started once per outage: a reload must not throw away
// the attach under way and start another, which would pile up attaches (each waits out its
// connect timeout) on a server in trouble.
void TestUnresponsive::boardAttachesOnceAtATimeWhileTheServerHangs()
{
    RegFileStore(m_password->configHome() + QStringLiteral("/QUBEN Computers/Tavix.reg"))
        .write({ { QStringLiteral("DBPath"),
                   textValue(serverName(Fault::Hung) + QStringLiteral(":business")) },
                 { QStringLiteral("RefreshInterval"), integerValue(1) } });
    // Attaches left by earlier cases end by themselves within their connect timeout.
    QTRY_COMPARE_WITH_TIMEOUT(FbConnection::attachesInFlight(), 0, 10000);
    ModalWatcher watcher;
    TfrmMain board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));

    setFault(Fault::Hung, true);
    QTRY_VERIFY_WITH_TIMEOUT(!board.lblStale->text().isEmpty(), 10000);
    // Reloads every second, all within the first attaches' connect timeout.
    int mostInFlight = 0;
    QTimer sample;
    connect(&sample, &QTimer::timeout, this,
            [&] { mostInFlight = std::max(mostInFlight, FbConnection::attachesInFlight()); });
    sample.start(50);
    QTest::qWait(3500);
    sample.stop();
    QVERIFY2(mostInFlight <= 2, qPrintable(QString::number(mostInFlight)));

    setFault(Fault::Hung, false);
    QTRY_COMPARE_WITH_TIMEOUT(board.lblStale->text(), QString(), 30000);
    QVERIFY(board.connections.DBConfig.isOpen());
    QVERIFY(watcher.seen().isEmpty());
}

QTEST_MAIN(TestUnresponsive)
#include "tst_unresponsive.moc"
