#include "db/fbconnection.h"
#include "db/fberror.h"
#include "db/fbquery.h"
#include "fbtestserver.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <optional>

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
    void backgroundAttachIsOpeningUntilTaken();

private:
    static QString attachmentId(FbConnection &connection);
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
    QTemporaryDir folder;
    FbTestServer own = FbTestServer::create(folder.path() + QStringLiteral("/server"));
    const QString path = own.createDatabase(QStringLiteral("lost"), 3,
                                            { schemaFile(QStringLiteral("config.sql")) });
    m_password->use(own);

    FbConnection connection(3);
    connection.setPath(path);
    connection.open();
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

// A background attach that has ended is still opening until its attachment is taken: its end is
// on its way to the thread that started it, and whoever waits for that end (the board holds its
// reload until both databases are back) must not take it for no attempt at all.
void TestFbConnection::backgroundAttachIsOpeningUntilTaken()
{
    FbConnection connection(1);
    connection.setPath(m_business);
    std::atomic<bool> ended = false;
    QVERIFY(connection.openInBackground([&ended] { ended = true; }));
    QVERIFY(!connection.openInBackground()); // never two at once
    QTRY_VERIFY(ended);
    QVERIFY(connection.isOpening());
    QVERIFY(!connection.isOpen());

    QVERIFY(connection.takeBackgroundOpen());
    QVERIFY(connection.isOpen());
    QVERIFY(!connection.isOpening());
    QVERIFY(connection.liveCheck());

    // A closed connection forgets its attempt: nothing is opening any more.
    connection.close();
    QVERIFY(connection.openInBackground());
    connection.close();
    QVERIFY(!connection.isOpening());
    QVERIFY(!connection.isOpen());
}

QTEST_GUILESS_MAIN(TestFbConnection)
#include "tst_fbconnection.moc"
