/*
 * Loads schedules from databases on a Firebird test server and checks three things: the rows left
 * in the board's table, the LoadResult handed back, and the state of the connections and
 * transactions afterwards. The two main databases are created once; a test then builds its own
 * Board on their paths, opens it and calls load() one or more times. Since the databases outlive a
 * single test, rows committed by one stay for those that follow. The round trip test and the
 * stopped server test create databases of their own.
 */
#include "db/fbconnection.h"
#include "db/fbquery.h"
#include "db/schedule.h"
#include "fbtestserver.h"
#include "tools/tcprelay/tcprelay.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// The day that load() takes when no other is given. The round trip test writes the same date,
// 2024-03-15, as text into its SQL, so the two must change together or its loads find no entries.
const QDate fixtureDay(2024, 3, 15);
// Has 60 characters, and a loaded row keeps the first 50, ending in "Vukaši". The text has to
// agree with the owner stored by the fixture.
const QString longOwner
    = QStringLiteral("Aleksandrović-Dragićević Ljubomir Svetozar, Vukašin i sinovi");
// Has 25 characters; a loaded row keeps 20, "NS-123-ŽĆ-4567-ABCDE".
const QString longPlate = QStringLiteral("NS-123-ŽĆ-4567-ABCDEFGHIJ");
// Has 59 characters. AdvisorNames() returns it whole, while a loaded row holds the first 50, so
// the cut comes after the name lookup.
const QString longAdvisor
    = QStringLiteral("Đorđević-Čolaković Ljiljana Dragica Milosava Radmila Zorica");

// The board window's database members, opened the way the start-up opens them.
struct Board
{
    // Sets the paths and connects nothing. A test can therefore open one connection by hand, as
    // configurationDown() does, or let open() bring up both.
    Board(const QString &business, const QString &config)
    {
        DBConfig.setPath(config);
        DBFirma.setPath(business);
    }
    // A transaction is started after its connection is open. The configuration comes first, so
    // when the business path cannot be opened the exception leaves DBConfig and TRConfig already
    // running.
    void open()
    {
        DBConfig.open();
        TRConfig.start();
        DBFirma.open();
        TRFirma.start();
    }
    // A new loader is built for each call, so whatever carries over from one load to the next
    // lives in the board's members. The range runs from 00:00 to 23:59:59.999 and includes both
    // ends, which is why an entry finishing at exactly 23:59:59.999 still belongs to the day.
    LoadResult load(const QString &AktivniPlaneri, QDate day = fixtureDay)
    {
        ScheduleLoader loader(DBFirma, TRFirma, qryFirmaData, DBConfig, TRConfig);
        return loader.load(AktivniPlaneri, QDateTime(day, QTime(0, 0)),
                           QDateTime(day, QTime(23, 59, 59, 999)), mdGetData);
    }
    // The seven entries of the fixture day start at different times, so the start alone identifies
    // an entry. The list keeps the table's order, and comparing it checks the sorting as well.
    QList<QTime> starts() const
    {
        QList<QTime> times;
        for (const ScheduleRow &row : mdGetData)
            times.append(row.VREME_PRIJEMA);
        return times;
    }

    // Members are built in the order they are declared and destroyed in reverse. The connections
    // must stay above the transactions and the query that are constructed from them. The numbers 1
    // and 3 are the same ones given to createDatabase() for these two databases.
    FbConnection DBFirma { 1 };
    FbConnection DBConfig { 3 };
    FbTransaction TRFirma { DBFirma };
    FbTransaction TRConfig { DBConfig };
    FbQuery qryFirmaData { DBFirma, TRFirma };
    QList<ScheduleRow> mdGetData;
};

// Fills ScheduleRow by position, so the arguments must stay in the order of its fields. Owner,
// plate, status and advisor are all strings, and swapping two of them would still compile.
ScheduleRow row(qint32 index, const QString &owner, const QString &plate, QTime start, QTime finish,
                const QString &status, const QString &advisor)
{
    return ScheduleRow { index, owner, plate, start, finish, status, advisor };
}

} // namespace

// Lets LoadResult be the type of a test data column. It has to stand before failures_data() and
// failures(), which store and fetch such a column.
Q_DECLARE_METATYPE(LoadResult)

class TestScheduleLoader : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() once, then init() ahead of each test and each of its data rows.
    // A slot ending in _data supplies the rows for the slot named without that ending.
    void initTestCase();
    void init();

    void wholeDay();
    void plannerFilter_data();
    void plannerFilter();
    void secondLoadReplacesRows();
    void dayWithoutEntriesEmptiesTheTable();
    void reloadSeesRowsCommittedSinceTheLastLoad();
    void failures_data();
    void failures();
    void configurationDown();
    void advisorNames_data();
    void advisorNames();
    void roundTripsDoNotGrowWithTheDay();
    void closedConnectionsAreOpenedAgain();
    void serverStoppedBetweenLoads();

private:
    // Empty until initTestCase() fills it. init() dereferences it without a check, so it relies on
    // that step having run.
    std::optional<TestPasswordInstall> m_password;
    // The paths returned by createDatabase(), passed to Board unchanged.
    QString m_business;
    QString m_config;
};

// In both databases the schema script is listed before the fixture, because the fixture's rows
// need the tables to exist.
void TestScheduleLoader::initTestCase()
{
    const FbTestServer server = FbTestServer::shared();
    m_business = server.createDatabase(QStringLiteral("sched_business"), 1,
                                       { schemaFile(QStringLiteral("business.sql")),
                                         fixtureFile(QStringLiteral("schedule_day.sql")) });
    m_config = server.createDatabase(
        QStringLiteral("sched_config"), 3,
        { schemaFile(QStringLiteral("config.sql")), fixtureFile(QStringLiteral("staff.sql")) });
    m_password.emplace();
}

// Points the password back at the shared server before each test, because
// serverStoppedBetweenLoads() leaves it set for a server of its own.
void TestScheduleLoader::init()
{
    m_password->use(FbTestServer::shared());
}

// Expects seven rows numbered from 1 in order of their start. Empty texts do not drop an entry:
// row 6 has no owner, plate or advisor and still takes its place in the numbering.
void TestScheduleLoader::wholeDay()
{
    Board board(m_business, m_config);
    board.open();
    QCOMPARE(board.load(QString()), LoadResult::Loaded);

    // Entries across either midnight and of the next day are left out; the texts are cut to
    // their fields; a NULL refid asks for employee 0.
    const QList<ScheduleRow> expected = {
        row(1, QStringLiteral("Đurđević Čedomir"), QStringLiteral("BG-123-ŠĐ"), QTime(8, 0),
            QTime(9, 30), QStringLiteral("Nije započet"), QStringLiteral("Marković Ana")),
        row(2, QStringLiteral("Šćepanović Žarko"), longPlate.left(20), QTime(8, 30), QTime(10, 0),
            QStringLiteral("U toku"), QStringLiteral("Šimić Željko")),
        row(3, longOwner.left(50), QStringLiteral("BG-123-ŠĐ"), QTime(9, 0), QTime(12, 0),
            QStringLiteral("Završeno"), QStringLiteral("Prijemna kancelarija")),
        row(4, QStringLiteral("Đurđević Čedomir"), longPlate.left(20), QTime(10, 0), QTime(11, 15),
            QStringLiteral("Nemoguća popravka"), QStringLiteral("Marković Ana")),
        row(5, QStringLiteral("Šćepanović Žarko"), QStringLiteral("BG-123-ŠĐ"), QTime(11, 0),
            QTime(12, 30), QString(), longAdvisor.left(50)),
        row(6, QString(), QString(), QTime(13, 0), QTime(14, 0), QStringLiteral("Nije započet"),
            QString()),
        row(7, QStringLiteral("Đurđević Čedomir"), QStringLiteral("BG-123-ŠĐ"), QTime(16, 0),
            QTime(23, 59, 59, 999), QStringLiteral("Nije započet"), QStringLiteral("Šimić Željko")),
    };
    // QCOMPARE leaves the function when it fails, so the loop below never reads past the end of a
    // shorter table.
    QCOMPARE(board.mdGetData.size(), expected.size());
    // The fields are compared one by one, so a failure names the field that differs.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ScheduleRow &got = board.mdGetData.at(i);
        const ScheduleRow &want = expected.at(i);
        QCOMPARE(got.INDEX, want.INDEX);
        QCOMPARE(got.IME_VLASNIKA, want.IME_VLASNIKA);
        QCOMPARE(got.REGISTRACIJA, want.REGISTRACIJA);
        QCOMPARE(got.VREME_PRIJEMA, want.VREME_PRIJEMA);
        QCOMPARE(got.VREME_KRAJA, want.VREME_KRAJA);
        QCOMPARE(got.STATUS, want.STATUS);
        QCOMPARE(got.REFERENT, want.REFERENT);
    }
    // left(50) returns a shorter text unchanged, so the comparison above would also pass for a
    // short name. The exact sizes show that the stored texts really reached their limits.
    // Positions 2 and 1 are the rows with INDEX 3 and 2.
    QCOMPARE(board.mdGetData.at(2).IME_VLASNIKA.size(), 50);
    QCOMPARE(board.mdGetData.at(1).REGISTRACIJA.size(), 20);
    QVERIFY(board.qryFirmaData.isOpen()); // stays open on its result until the next load
}

// Gives the expected rows as start times. Planner 7 has the 10:00 entry and planner 3 those of
// 8:30 and 11:00; the other four belong to planners 5 and 1.
void TestScheduleLoader::plannerFilter_data()
{
    QTest::addColumn<QString>("AktivniPlaneri");
    QTest::addColumn<QList<QTime>>("starts");

    const QTime e1(8, 0), e2(8, 30), e3(9, 0), e4(10, 0), e5(11, 0), e6(13, 0), e7(16, 0);
    QTest::newRow("empty: all") << QString() << QList<QTime> { e1, e2, e3, e4, e5, e6, e7 };
    QTest::newRow("5,3,1") << QStringLiteral("5,3,1") << QList<QTime> { e1, e2, e3, e5, e6, e7 };
    QTest::newRow("x,7") << QStringLiteral("x,7") << QList<QTime> { e4 };
    // A setting without a single integer counts as no filter and shows the whole day. This differs
    // from the unknown planner 42 below, which is a valid filter that matches nothing and gives an
    // empty table.
    QTest::newRow("no integer: all")
        << QStringLiteral("x, y") << QList<QTime> { e1, e2, e3, e4, e5, e6, e7 };
    QTest::newRow("blanks") << QStringLiteral(" 3 ") << QList<QTime> { e2, e5 };
    QTest::newRow("unknown planner") << QStringLiteral("42") << QList<QTime>();
}

// INDEX counts the rows of the filtered result, not those of the day. With "x,7" the 10:00 entry
// is the only row and has INDEX 1, although it is row 4 of the full day.
void TestScheduleLoader::plannerFilter()
{
    QFETCH(QString, AktivniPlaneri);
    QFETCH(QList<QTime>, starts);
    Board board(m_business, m_config);
    board.open();
    QCOMPARE(board.load(AktivniPlaneri), LoadResult::Loaded);
    QCOMPARE(board.starts(), starts);
    for (qsizetype i = 0; i < board.mdGetData.size(); ++i)
        QCOMPARE(board.mdGetData.at(i).INDEX, qint32(i + 1));
}

// The first load leaves six rows and the second must leave one. If rows were appended there would
// be seven, and the numbering would go on from 7 instead of starting again at 1.
void TestScheduleLoader::secondLoadReplacesRows()
{
    Board board(m_business, m_config);
    board.open();
    QCOMPARE(board.load(QStringLiteral("5,3,1")), LoadResult::Loaded);
    QCOMPARE(board.mdGetData.size(), 6);
    QCOMPARE(board.load(QStringLiteral("x,7")), LoadResult::Loaded);
    QCOMPARE(board.mdGetData.size(), 1);
    QCOMPARE(board.mdGetData.first().INDEX, 1);
    QCOMPARE(board.mdGetData.first().VREME_PRIJEMA, QTime(10, 0));
}

// A day without entries is a successful load, not a failure: the result is Loaded, the seven old
// rows go, and the query stays open on its empty result.
void TestScheduleLoader::dayWithoutEntriesEmptiesTheTable()
{
    Board board(m_business, m_config);
    board.open();
    QCOMPARE(board.load(QString()), LoadResult::Loaded);
    QCOMPARE(board.mdGetData.size(), 7);
    QCOMPARE(board.load(QString(), QDate(2024, 3, 20)), LoadResult::Loaded);
    QVERIFY(board.mdGetData.isEmpty());
    QVERIFY(board.qryFirmaData.isOpen());
}

// The transaction stays open for the whole run; being read committed, each load sees what other
// users committed since the one before.
void TestScheduleLoader::reloadSeesRowsCommittedSinceTheLastLoad()
{
    // No other test loads this day, so the row committed below, which stays in the shared
    // database, does not change their counts.
    const QDate day(2024, 3, 21);
    Board board(m_business, m_config);
    board.open();
    QCOMPARE(board.load(QString(), day), LoadResult::Loaded);
    QVERIFY(board.mdGetData.isEmpty());
    // The insert goes through the server object and not through the board's transaction, so it
    // stands for another user's work. Its values are given by position and follow the column order
    // of planer; the 11 is the employee whose name is expected below.
    FbTestServer::shared().execute(
        QStringLiteral("sched_business"),
        QStringLiteral("insert into planer values (900, 1, 1, 'RN', 1, '2024-03-21 09:00:00', "
                       "'2024-03-21 10:00:00', 11, 1);"));
    QCOMPARE(board.load(QString(), day), LoadResult::Loaded);
    QCOMPARE(board.mdGetData.size(), 1);
    QCOMPARE(board.mdGetData.first().REFERENT, QStringLiteral("Šimić Željko"));
    QVERIFY(board.TRFirma.isActive());
}

// The two cases fail at different stages: the first has a live connection and a refused statement,
// the second never gets a connection. The results keep them apart as QueryFailed and NotLive.
void TestScheduleLoader::failures_data()
{
    QTest::addColumn<QString>("businessAlias");
    QTest::addColumn<LoadResult>("result");

    // The configuration database has no planer table: the server rejects the statement.
    QTest::newRow("statement rejected")
        << QStringLiteral("sched_config") << LoadResult::QueryFailed;
    QTest::newRow("database unreachable")
        << QStringLiteral("sched_no_such_db") << LoadResult::NotLive;
}

// A load that fails must leave the table as it was. Both cases start with a planted row and expect
// to find it untouched.
void TestScheduleLoader::failures()
{
    QFETCH(QString, businessAlias);
    QFETCH(LoadResult, result);
    Board board(QStringLiteral("localhost:") + businessAlias, m_config);
    const ScheduleRow previous = row(1, QStringLiteral("Prethodni"), QStringLiteral("XX-1"),
                                     QTime(7, 0), QTime(8, 0), QStringLiteral("U toku"), QString());
    board.mdGetData = { previous };
    // With the statement case open() succeeds. With the unreachable database it throws at DBFirma,
    // after the configuration has been opened, so TRFirma has not been started when load() is
    // called.
    try {
        board.open();
    } catch (const std::exception &) {
        // The unreachable database: the load tries it once more itself.
    }
    QCOMPARE(board.load(QString()), result);
    QCOMPARE(board.mdGetData.size(), 1);
    QCOMPARE(board.mdGetData.first().IME_VLASNIKA, previous.IME_VLASNIKA);
}

// The business side is opened by hand, since open() would throw at the configuration and never get
// as far as DBFirma. Advisor names are an extra: without them the load still succeeds with all
// seven rows, and REFERENT is empty.
void TestScheduleLoader::configurationDown()
{
    Board board(m_business, QStringLiteral("localhost:sched_no_such_config"));
    board.DBFirma.open();
    board.TRFirma.start();
    QCOMPARE(board.load(QString()), LoadResult::Loaded);
    QCOMPARE(board.mdGetData.size(), 7);
    for (const ScheduleRow &row : std::as_const(board.mdGetData))
        QCOMPARE(row.REFERENT, QString());
    QVERIFY(!board.DBConfig.isOpen());
}

// Covers the lookup by employee id on its own, without a schedule around it. Id 0 is a real
// employee here, so it must not be treated as "none".
void TestScheduleLoader::advisorNames_data()
{
    QTest::addColumn<QList<qint32>>("ids");
    QTest::addColumn<QStringList>("names"); // one per id; "" for none

    QTest::newRow("10") << QList<qint32> { 10 } << QStringList { "Marković Ana" };
    QTest::newRow("0") << QList<qint32> { 0 } << QStringList { "Prijemna kancelarija" };
    // A stored NULL name and an employee that does not exist look the same to the test: both
    // compare equal to an empty text.
    QTest::newRow("NULL name") << QList<qint32> { 13 } << QStringList { "" };
    QTest::newRow("no such employee") << QList<qint32> { 99 } << QStringList { "" };
    QTest::newRow("negative") << QList<qint32> { -5 } << QStringList { "" };
    QTest::newRow("long name, uncut here") << QList<qint32> { 12 } << QStringList { longAdvisor };
    // The list mixes a repeated id, unknown ids and 0 in no order, so a result matched up by
    // position instead of by id would fail.
    QTest::newRow("several, repeated, with gaps")
        << QList<qint32> { 11, 99, 10, 11, 0, -5 }
        << QStringList { "Šimić Željko",         "", "Marković Ana", "Šimić Željko",
                         "Prijemna kancelarija", "" };
    // With no ids the checking loop has nothing to do; the case shows that the call itself gets
    // through an empty list.
    QTest::newRow("none") << QList<qint32> {} << QStringList {};
}

void TestScheduleLoader::advisorNames()
{
    QFETCH(QList<qint32>, ids);
    QFETCH(QStringList, names);
    Board board(m_business, m_config);
    board.open();
    ScheduleLoader loader(board.DBFirma, board.TRFirma, board.qryFirmaData, board.DBConfig,
                          board.TRConfig);
    // Called without a load before it, so the connections and transactions are those that open()
    // started.
    const QHash<qint32, QString> found = loader.AdvisorNames(ids);
    // value() gives an empty string for an id that is not in the hash, so ids without a name may
    // be left out of the result or stored with an empty text.
    for (qsizetype i = 0; i < ids.size(); ++i)
        QCOMPARE(found.value(ids.at(i)), names.at(i));
}

// A load costs the same few round trips whatever the day holds: a request per row would show
// here as a count that grows with the day.
void TestScheduleLoader::roundTripsDoNotGrowWithTheDay()
{
    // Planner 1 holds a day of 5 jobs, planner 2 one of 200; each job has its own owner and
    // every job of a day has one of 20 advisors.
    QString business;
    QString staff;
    // Jobs 1 to 5 go to planner 1 and jobs 6 to 205 to planner 2, which makes 5 and 200.
    for (int i = 1; i <= 205; ++i) {
        const int planner = i <= 5 ? 1 : 2;
        // Starts run from 07:00 to 10:15 in steps of five minutes and then repeat, so each job,
        // half an hour long, ends well within the day. Job 7 starts at 07:35, job 40 at 07:00
        // again.
        const QTime start = QTime(7, 0).addSecs((i % 40) * 300);
        // A call to arg() with one value fills the lowest marker left, wherever it occurs, and the
        // call with two strings fills the next two together. The calls must therefore follow the
        // numbering. Job 7 becomes partner 7, from 07:35 to 08:05, with advisor 107 and planner 2.
        business += QStringLiteral(
                        "insert into partner (ppid, naziv) values (%1, 'Vlasnik %1');\n"
                        "insert into planer (id, ppid, event_start, event_finish, refid, planid) "
                        "values (%1, %1, '2024-03-15 %2', '2024-03-15 %3', %4, %5);\n")
                        .arg(i)
                        .arg(start.toString(QStringLiteral("HH:mm")),
                             start.addSecs(1800).toString(QStringLiteral("HH:mm")))
                        .arg(100 + i % 20)
                        .arg(planner);
    }
    // The ids 100 to 119 are the ones that 100 + i % 20 can give, so each job finds an advisor.
    // The long day uses all 20, ten times each.
    for (int id = 100; id < 120; ++id)
        staff
            += QStringLiteral("insert into ZAPOSLENI (ZAPID, NAZIV) values (%1, 'Savetnik %1');\n")
                   .arg(id);
    QTemporaryDir folder;
    // Latin-1 is enough because the generated SQL is plain ASCII; letters such as Š would not
    // survive it. The file is closed when the lambda returns, so its content is written out before
    // the path is used.
    const auto fixture = [&folder](const QString &name, const QString &sql) {
        const QString path = folder.filePath(name);
        QFile file(path);
        // The lambda returns a string, so QVERIFY, which returns without a value, cannot be used
        // in it.
        if (!file.open(QIODevice::WriteOnly) || file.write(sql.toLatin1()) < 0)
            qFatal("cannot write the fixture");
        return path;
    };
    const FbTestServer server = FbTestServer::shared();
    server.createDatabase(QStringLiteral("sched_trips"), 1,
                          { schemaFile(QStringLiteral("business.sql")),
                            fixture(QStringLiteral("business.sql"), business) });
    server.createDatabase(
        QStringLiteral("sched_trips_config"), 3,
        { schemaFile(QStringLiteral("config.sql")), fixture(QStringLiteral("staff.sql"), staff) });

    // The databases were created straight on the server. The board's paths name the relay's port
    // instead, so the traffic of both its connections is counted together.
    TcpRelay relay(server.port());
    const QString viaRelay = QStringLiteral("localhost/%1:").arg(relay.port());
    Board board(viaRelay + QStringLiteral("sched_trips"),
                viaRelay + QStringLiteral("sched_trips_config"));
    board.open();
    // The first load of a connection may carry what the client deferred before it.
    QCOMPARE(board.load(QStringLiteral("1")), LoadResult::Loaded);
    QList<long> trips;
    for (const QString &planner : { QStringLiteral("1"), QStringLiteral("2") }) {
        // The relay's count runs on from the opening and the earlier loads, so one load is
        // measured as a difference.
        const long before = relay.roundTrips();
        QCOMPARE(board.load(planner), LoadResult::Loaded);
        trips.append(relay.roundTrips() - before);
        // A loader that skipped the advisor names would need few round trips too; this check makes
        // sure the lookup took place.
        for (const ScheduleRow &row : std::as_const(board.mdGetData))
            QVERIFY(row.REFERENT.startsWith(QStringLiteral("Savetnik ")));
    }
    // The table now holds the last load, that of planner 2, and its size confirms that the count
    // was taken on the long day.
    QCOMPARE(board.mdGetData.size(), 200);
    // The relay counts a round trip each time the client speaks after the server has; the
    // client defers some requests and sends them with the next, so the count of one load moves
    // by a trip or two from run to run. A request per row, or per advisor (20 of them), would
    // cost the long day tens of trips more.
    for (const long count : trips)
        QVERIFY2(count <= 10,
                 qPrintable(QStringLiteral("round trips of the two loads: %1, %2")
                                .arg(trips.at(0))
                                .arg(trips.at(1))));
}

// The connections are closed after a normal opening, and the test does not open them again or
// start a transaction. All of that has to happen inside load().
void TestScheduleLoader::closedConnectionsAreOpenedAgain()
{
    Board board(m_business, m_config);
    board.open();
    board.DBFirma.close();
    board.DBConfig.close();
    QCOMPARE(board.load(QString()), LoadResult::Loaded);
    QVERIFY(board.DBFirma.isOpen());
    QVERIFY(board.TRFirma.isActive());
    QVERIFY(board.DBConfig.isOpen());
    QVERIFY(board.TRConfig.isActive());
    QCOMPARE(board.mdGetData.size(), 7);
    // The advisor's name comes from the configuration database, so it shows that the reopened
    // connection was used within the same load.
    QCOMPARE(board.mdGetData.first().REFERENT, QStringLiteral("Marković Ana"));
}

// Uses a server of its own, since stopping the shared one would take it away from the other tests.
void TestScheduleLoader::serverStoppedBetweenLoads()
{
    QTemporaryDir folder;
    // The folder is declared before the server, so on leaving the test the server object is
    // destroyed first and its directory is removed after it.
    FbTestServer own = FbTestServer::create(folder.path() + QStringLiteral("/server"));
    const QString business
        = own.createDatabase(QStringLiteral("business"), 1,
                             { schemaFile(QStringLiteral("business.sql")),
                               fixtureFile(QStringLiteral("schedule_day.sql")) });
    const QString config = own.createDatabase(
        QStringLiteral("CONFIGTLN"), 3,
        { schemaFile(QStringLiteral("config.sql")), fixtureFile(QStringLiteral("staff.sql")) });
    // Must come before the board opens, because init() has set the password for the shared server.
    m_password->use(own);
    Board board(business, config);
    board.open();
    QCOMPARE(board.load(QString()), LoadResult::Loaded);
    QCOMPARE(board.mdGetData.size(), 7);

    own.stop();
    // The board still takes its connections for open when the server goes. The load finds out,
    // reports NotLive and leaves DBFirma closed.
    QCOMPARE(board.load(QString()), LoadResult::NotLive);
    QVERIFY(!board.DBFirma.isOpen());
    QCOMPARE(board.mdGetData.size(), 7); // the last rows stay

    own.start();
    // Both connections fail their live checks and are opened again within this one load.
    QCOMPARE(board.load(QStringLiteral("x,7")), LoadResult::Loaded);
    // One row where seven stood shows that the table was really loaded again and is not the one
    // kept from before the stop.
    QCOMPARE(board.mdGetData.size(), 1);
    QCOMPARE(board.mdGetData.first().REFERENT, QStringLiteral("Marković Ana"));
    QVERIFY(board.DBConfig.isOpen());
    QVERIFY(board.TRConfig.isActive());
}

// Runs with an application object but without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestScheduleLoader)
#include "tst_scheduleloader.moc"
