#include "db/calllimits.h"
#include "db/callwatchdog.h"
#include "db/databasethread.h"
#include "db/fbconnection.h"
#include "db/fberror.h"
#include "db/fbquery.h"
#include "db/helperthread.h"
#include "fbtestserver.h"
#include "tools/tcprelay/tcprelay.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

// Connections and transactions against the run's private server; the cases that lose the
// server start one of their own.
class TestFbConnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void openAndClose();
    void openFailures_data();
    void openFailures();
    void wrongPasswordStaysSecret();
    void samePathKeepsAttachment();
    void differentPathCloses();
    void closeEndsTheTransactionAndClosesQueries();
    void transactionsOnlyRead();
    void longTransactionsDoNotHoldBackTheOldestActive();
    void transactionNeedsOpenConnection();
    void movedConnectionKeepsItsBindings();
    void dialectOfTheDatabase();
    void singleValue_data();
    void singleValue();
    void singleValueErrorCarriesTheWholeMessage();
    void singleValueNeedsOpenConnection();
    void siteName();
    void liveCheckAfterServerLossThenReconnect();
    void transactionGoesInTimeFromAFrozenServer();
    void stoppedThreadCutsItsCallsShort();
    void attachThatHangsEndsAtItsLimit();
    void callOnTheGuiThreadFailsAnAssertion();

private:
    static QString attachmentId(FbConnection &connection);
    // A server of the test's own, to stop or freeze, with a database of the alias on it, the
    // installation's password its own, and a connection open to the database.
    struct OwnServer
    {
        OwnServer(const QString &alias, const TestPasswordInstall &password)
            : server(FbTestServer::create(folder.path() + QStringLiteral("/server")))
        {
            connection.setPath(
                server.createDatabase(alias, 3, { schemaFile(QStringLiteral("config.sql")) }));
            password.use(server);
            connection.open();
        }
        QTemporaryDir folder;
        FbTestServer server;
        FbConnection connection { 3 };
    };
    std::optional<TestPasswordInstall> m_password;
    QString m_business;
    QString m_config;
};

void TestFbConnection::initTestCase()
{
    const FbTestServer server = FbTestServer::shared();
    m_business = server.createDatabase(QStringLiteral("conn_business"), 1,
                                       { schemaFile(QStringLiteral("business.sql")),
                                         fixtureFile(QStringLiteral("schedule_day.sql")) });
    m_config = server.createDatabase(
        QStringLiteral("conn_config"), 3,
        { schemaFile(QStringLiteral("config.sql")), fixtureFile(QStringLiteral("staff.sql")) });
    m_password.emplace();
}

void TestFbConnection::init()
{
    m_password->use(FbTestServer::shared());
}

QString TestFbConnection::attachmentId(FbConnection &connection)
{
    return connection.singleValue(QStringLiteral("select current_connection from rdb$database"));
}

void TestFbConnection::openAndClose()
{
    FbConnection connection(1);
    QVERIFY(!connection.isOpen());
    QVERIFY(!connection.liveCheck());
    connection.close(); // closed: nothing happens

    connection.setPath(m_business);
    connection.open();
    QVERIFY(connection.isOpen());
    QVERIFY(connection.liveCheck());
    const QString id = attachmentId(connection);
    connection.open(); // open: nothing happens
    QCOMPARE(attachmentId(connection), id);

    connection.close();
    QVERIFY(!connection.isOpen());
    QVERIFY(!connection.liveCheck());
    connection.open();
    QVERIFY(attachmentId(connection) != id);
}

void TestFbConnection::openFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unknown alias")
        << QStringLiteral("localhost:conn_no_such_db") << QStringLiteral("conn_no_such_db");
    QTest::newRow("no server on the port") << QStringLiteral("localhost/1:conn_business")
                                           << QStringLiteral("Unable to complete network request");
    QTest::newRow("empty path") << QString() << QString();
}

void TestFbConnection::openFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    FbConnection connection(1);
    connection.setPath(path);
    try {
        connection.open();
        QFAIL("open succeeded");
    } catch (const FbError &error) {
        QVERIFY2(error.message().contains(expected), qPrintable(error.message()));
        QVERIFY(!error.iscCodes().isEmpty());
        QCOMPARE(QString::fromUtf8(error.what()), error.message());
    }
    QVERIFY(!connection.isOpen());
    QVERIFY(!connection.liveCheck());
}

void TestFbConnection::wrongPasswordStaysSecret()
{
    const QByteArray wrong = QByteArrayLiteral("Wr0ngButSecret77");
    m_password->write(wrong + '\n');
    FbConnection connection(3);
    connection.setPath(m_config);
    try {
        connection.open();
        QFAIL("open succeeded");
    } catch (const FbError &error) {
        QVERIFY2(
            error.message().contains(QStringLiteral("Your user name and password are not defined")),
            qPrintable(error.message()));
        QVERIFY(!error.message().contains(QString::fromLatin1(wrong)));
        QVERIFY(!QByteArray(error.what()).contains(wrong));
    }
    QVERIFY(!connection.isOpen());
}

void TestFbConnection::samePathKeepsAttachment()
{
    FbConnection connection(1);
    connection.setPath(m_business);
    connection.open();
    FbTransaction transaction(connection);
    transaction.start();
    const QString id = attachmentId(connection);

    connection.setPath(m_business);
    QVERIFY(connection.isOpen());
    QVERIFY(transaction.isActive());
    QCOMPARE(attachmentId(connection), id);
}

void TestFbConnection::differentPathCloses()
{
    FbConnection connection(3);
    connection.setPath(m_business);
    connection.open();
    FbTransaction transaction(connection);
    transaction.start();

    connection.setPath(m_config);
    QVERIFY(!connection.isOpen());
    QVERIFY(!transaction.isActive());
    QCOMPARE(connection.path(), m_config);
    connection.open();
    QCOMPARE(connection.singleValue(QStringLiteral("select count(*) from ZAPOSLENI")),
             QStringLiteral("5"));
}

void TestFbConnection::closeEndsTheTransactionAndClosesQueries()
{
    FbConnection connection(3);
    connection.setPath(m_config);
    connection.open();
    FbTransaction transaction(connection);
    transaction.start();
    FbQuery select(connection, transaction);
    select.setStatement({ QStringLiteral("select NAZIV from ZAPOSLENI where ZAPID = 10") });
    select.open();
    QCOMPARE(select.fieldAsText(QStringLiteral("NAZIV")), QStringLiteral("Marković Ana"));

    connection.close();
    QVERIFY(!connection.isOpen());
    QVERIFY(!transaction.isActive());
    QVERIFY(!select.isOpen());
    QVERIFY(select.eof());

    connection.open();
    QVERIFY_THROWS_EXCEPTION(FbError, select.open()); // its transaction is not active
    transaction.start();
    select.open();
    QCOMPARE(select.rowCount(), 1);
}

// The board only reads: its transactions refuse a write, whatever a statement asks.
void TestFbConnection::transactionsOnlyRead()
{
    FbConnection connection(3);
    connection.setPath(m_config);
    connection.open();
    FbTransaction transaction(connection);
    transaction.start();
    FbQuery insert(connection, transaction);
    insert.setStatement(
        { QStringLiteral("insert into ZAPOSLENI (ZAPID, NAZIV) values (500, 'Privremeni')") });
    try {
        insert.open();
        QFAIL("a write went through");
    } catch (const FbError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("read-only")),
                 qPrintable(error.message()));
    }
    QVERIFY(connection.liveCheck());
}

// The board keeps its transactions for weeks. Read only and read committed, they must not hold
// back the oldest active transaction of the workshop's database, or its garbage would pile up
// while others work.
void TestFbConnection::longTransactionsDoNotHoldBackTheOldestActive()
{
    FbConnection connection(3);
    connection.setPath(m_config);
    connection.open();
    FbTransaction transaction(connection);
    transaction.start();
    FbQuery mine(connection, transaction);
    mine.setStatement({ QStringLiteral("select current_transaction from rdb$database") });
    mine.open();
    const qint64 board = mine.fieldAsText(QStringLiteral("current_transaction")).toLongLong();

    // Others work meanwhile.
    const FbTestServer server = FbTestServer::shared();
    for (int i = 0; i < 3; ++i)
        server.execute(QStringLiteral("conn_config"),
                       QStringLiteral("update ZAPOSLENI set NAZIV = NAZIV where ZAPID = 10;"));
    const qint64 oldestActive
        = connection.singleValue(QStringLiteral("select mon$oldest_active from mon$database"))
              .toLongLong();
    QVERIFY2(oldestActive > board,
             qPrintable(QStringLiteral("oldest active %1, the board's transaction %2")
                            .arg(oldestActive)
                            .arg(board)));
    QVERIFY(transaction.isActive());
}

void TestFbConnection::transactionNeedsOpenConnection()
{
    FbConnection connection(3);
    connection.setPath(m_config);
    FbTransaction transaction(connection);
    QVERIFY_THROWS_EXCEPTION(FbError, transaction.start());
    QVERIFY(!transaction.isActive());
    transaction.commit(); // not active: nothing happens
    transaction.rollback();

    connection.open();
    transaction.start();
    QVERIFY(transaction.isActive());
    transaction.start(); // active: nothing happens
    transaction.commit();
    QVERIFY(!transaction.isActive());
    transaction.start();
    transaction.rollback();
    QVERIFY(!transaction.isActive());
}

void TestFbConnection::movedConnectionKeepsItsBindings()
{
    FbConnection first(3);
    first.setPath(m_config);
    first.open();
    FbTransaction transaction(first);
    transaction.start();
    FbQuery query(first, transaction);
    query.setStatement({ QStringLiteral("select NAZIV from ZAPOSLENI where ZAPID = 10") });
    const QString id = attachmentId(first);

    FbConnection second(std::move(first));
    QVERIFY(!first.isOpen());
    QVERIFY(second.isOpen());
    QCOMPARE(attachmentId(second), id);
    query.open();
    QCOMPARE(query.fieldAsText(QStringLiteral("NAZIV")), QStringLiteral("Marković Ana"));
    second.close();
    QVERIFY(!transaction.isActive());
    QVERIFY(!query.isOpen());
}

void TestFbConnection::dialectOfTheDatabase()
{
    // Asked for dialect 3, the business database works in its own dialect 1, where a DATE
    // holds a date and a time of day.
    FbConnection connection(3);
    connection.setPath(m_business);
    connection.open();
    QCOMPARE(connection.singleValue(QStringLiteral("select event_start from planer where id = 1")),
             QStringLiteral("2024-03-15 08:00:00"));
    QCOMPARE(connection.singleValue(QStringLiteral("select mon$sql_dialect from mon$database")),
             QStringLiteral("1"));
}

void TestFbConnection::singleValue_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");

    QTest::newRow("text") << QStringLiteral("select naziv from firma")
                          << QStringLiteral("Auto servis Šumadija d.o.o.");
    QTest::newRow("NULL") << QStringLiteral("select naziv from partner where ppid = 4")
                          << QString();
    QTest::newRow("no row") << QStringLiteral("select naziv from partner where ppid = 12345")
                            << QString();
    QTest::newRow("first row, first column")
        << QStringLiteral("select ppid, naziv from partner order by ppid desc")
        << QStringLiteral("4");
    QTest::newRow("integer") << QStringLiteral("select count(*) from planer")
                             << QStringLiteral("10");
    QTest::newRow("scaled number")
        << QStringLiteral("select cast(-1.5 as numeric(9,2)) from rdb$database")
        << QStringLiteral("-1.50");
    QTest::newRow("CHAR padding") << QStringLiteral("select vrdok from dokument where brdok = 1")
                                  << QStringLiteral("RN");
}

void TestFbConnection::singleValue()
{
    QFETCH(QString, sql);
    QFETCH(QString, value);
    FbConnection connection(1);
    connection.setPath(m_business);
    connection.open();
    QCOMPARE(connection.singleValue(sql), value);
}

void TestFbConnection::singleValueErrorCarriesTheWholeMessage()
{
    FbConnection connection(3);
    connection.setPath(m_config);
    connection.open();
    try {
        connection.singleValue(QStringLiteral("select NOSUCH from ZAPOSLENI"));
        QFAIL("no error");
    } catch (const FbError &error) {
        const QStringList lines = error.message().split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 4, qPrintable(error.message()));
        QCOMPARE(lines.first(), QStringLiteral("Dynamic SQL Error"));
        QVERIFY(lines.contains(QStringLiteral("SQL error code = -206")));
        QVERIFY(lines.contains(QStringLiteral("Column unknown")));
        QVERIFY(lines.contains(QStringLiteral("NOSUCH")));
        QCOMPARE(error.sqlCode(), -206);
        QVERIFY(error.iscCodes().contains(335544569)); // Dynamic SQL Error
    }
    QVERIFY(connection.isOpen()); // an SQL error leaves the connection as it was
    QCOMPARE(connection.singleValue(QStringLiteral("select NAZIV from ZAPOSLENI where ZAPID = 11")),
             QStringLiteral("Šimić Željko"));
}

void TestFbConnection::singleValueNeedsOpenConnection()
{
    FbConnection connection(3);
    connection.setPath(m_config);
    QVERIFY_THROWS_EXCEPTION(FbError,
                             connection.singleValue(QStringLiteral("select 1 from rdb$database")));
}

void TestFbConnection::siteName()
{
    FbConnection connection(3);
    connection.setPath(m_config);
    QVERIFY_THROWS_EXCEPTION(FbError, connection.siteName());
    connection.open();
    QCOMPARE(connection.siteName(), QSysInfo::machineHostName());
}

void TestFbConnection::liveCheckAfterServerLossThenReconnect()
{
    OwnServer ownServer(QStringLiteral("lost"), *m_password);
    const FbTestServer &own = ownServer.server;
    FbConnection &connection = ownServer.connection;
    FbTransaction transaction(connection);
    transaction.start();
    QVERIFY(connection.liveCheck());

    own.stop();
    QVERIFY(!connection.liveCheck());
    QVERIFY(!connection.isOpen());
    QVERIFY(!transaction.isActive());
    QVERIFY(!connection.liveCheck());
    QVERIFY_THROWS_EXCEPTION(FbError, connection.open()); // the server is still down

    own.start();
    connection.open();
    QVERIFY(connection.liveCheck());
    transaction.start();
    QCOMPARE(connection.singleValue(QStringLiteral("select count(*) from ALIAS")),
             QStringLiteral("0"));
}

// Nothing waits on a frozen server longer than its limit, not even a transaction that goes
// while its connection is attached: its rollback is cut short (it only read, so nothing is lost)
// and the connection counts as lost.
void TestFbConnection::transactionGoesInTimeFromAFrozenServer()
{
    OwnServer ownServer(QStringLiteral("frozen"), *m_password);
    const FbTestServer &own = ownServer.server;
    FbConnection &connection = ownServer.connection;
    auto transaction = std::make_unique<FbTransaction>(connection);
    transaction->start();

    own.freeze();
    // Should the rollback wait for the server, the server comes back after a while and the
    // time below tells.
    std::atomic<bool> gone = false;
    std::thread thawLater([&own, &gone] {
        for (int i = 0; i < 150 && !gone; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        own.thaw();
    });
    QElapsedTimer timer;
    timer.start();
    transaction.reset();
    const qint64 took = timer.elapsed();
    gone = true;
    thawLater.join();
    QVERIFY2(took < closeCallLimit.count() + 3000,
             qPrintable(QStringLiteral("the rollback took %1 ms").arg(took)));
    QVERIFY(!connection.isOpen());
}

// A closing board stops the calls of its database thread: a call in flight there returns at
// once, a later one is cut to the stopping limit, and no attach (which cannot be cut) starts.
void TestFbConnection::stoppedThreadCutsItsCallsShort()
{
    OwnServer ownServer(QStringLiteral("stopped"), *m_password);
    const FbTestServer &own = ownServer.server;
    FbConnection &connection = ownServer.connection;

    std::atomic<bool> blocked = false;
    std::atomic<bool> stopped = false;
    bool live = true;
    qint64 liveCheckTook = 0;
    std::chrono::milliseconds laterLimit {};
    bool attachRefused = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        QElapsedTimer timer;
        timer.start();
        blocked = true;
        live = connection.liveCheck();
        liveCheckTook = timer.elapsed();
        while (!stopped)
            std::this_thread::yield();
        const FbDetail::CallWatch later(0, shortCallLimit);
        laterLimit = later.limit();
        try {
            connection.open();
        } catch (const FbCallAborted &) {
            attachRefused = true;
        }
    }));
    own.freeze();
    thread->start();
    QTRY_VERIFY(blocked);
    QTest::qWait(300); // the live check is waiting on the server now
    FbDetail::stopCallsOnThread(thread.get());
    stopped = true;
    QVERIFY(thread->wait(QDeadlineTimer(20000)));
    own.thaw();
    FbDetail::forgetStoppedThread(thread.get());

    QVERIFY(!live);
    QVERIFY2(liveCheckTook < 300 + 2000,
             qPrintable(QStringLiteral("the live check took %1 ms").arg(liveCheckTook)));
    QCOMPARE(laterLimit, stoppingCallLimit);
    QVERIFY(attachRefused);
    QVERIFY(!connection.isOpen());
}

// A server that takes the connection, answers once and then hangs (here: a relay that falls
// silent after its first reply), past the client's connect timeout: the attach ends at its limit
// as one to a server that cannot be reached. When it completes after all, the attachment it
// brings is let go at once.
void TestFbConnection::attachThatHangsEndsAtItsLimit()
{
    TcpRelay relay(FbTestServer::shared().port());
    relay.setSilentAfterFirstReply(true);
    // The server numbers the attachments of a database one after another, as long as it keeps
    // the database open (without it, it attaches its own workers at each opening).
    FbConnection holder(3);
    holder.setPath(m_config);
    holder.open();
    const auto nextAttachment = [this] {
        FbConnection probe(3);
        probe.setPath(m_config);
        probe.open();
        return attachmentId(probe).toLongLong();
    };
    const qint64 before = nextAttachment();

    FbConnection connection(3);
    connection.setPath(QStringLiteral("localhost/%1:conn_config").arg(relay.port()));
    QElapsedTimer timer;
    timer.start();
    std::optional<FbError> failure;
    try {
        connection.open();
    } catch (const FbError &error) {
        failure = error;
    }
    const qint64 took = timer.elapsed();
    QVERIFY(failure);
    QVERIFY2(failure->serverUnreachable(), qPrintable(failure->message()));
    QVERIFY(!connection.isOpen());
    QVERIFY2(took >= attachCallLimit.count() - 100 && took < attachCallLimit.count() + 1000,
             qPrintable(QStringLiteral("the attach took %1 ms").arg(took)));
    QCOMPARE(FbDetail::HelperThread::leftBehind(), 1);

    relay.setSilentAfterFirstReply(false);
    QTRY_COMPARE_WITH_TIMEOUT(FbDetail::HelperThread::running(), 0, 10000);
    // The late attach made one attachment, which has gone again: the next probe's is the next
    // but one, and only the holder is attached.
    QCOMPARE(nextAttachment(), before + 2);
    QCOMPARE(holder.singleValue(QStringLiteral("select count(*) from mon$attachments "
                                               "where mon$attachment_id <> current_connection "
                                               "and mon$system_flag = 0")),
             QStringLiteral("0"));
}

// The GUI thread must never wait on the network: once it has a database thread, a client call
// made on it anyway fails an assertion, so any test that reaches one fails. A debug build only;
// the assertion is checked in a child process, which it ends.
void TestFbConnection::callOnTheGuiThreadFailsAnAssertion()
{
#ifdef QT_NO_DEBUG
    QSKIP("assertions are compiled out of this build");
#else
    if (qEnvironmentVariableIsSet("TAVIX_CALL_ON_GUI_THREAD")) {
        const DatabaseThread database;
        FbConnection connection(3);
        connection.setPath(m_config);
        connection.open();
        return; // not reached when the assertion holds
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIX_CALL_ON_GUI_THREAD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("callOnTheGuiThreadFailsAnAssertion") });
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::CrashExit, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("database call")), qPrintable(output));
#endif
}

QTEST_GUILESS_MAIN(TestFbConnection)
#include "tst_fbconnection.moc"
