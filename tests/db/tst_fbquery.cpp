/*
 * Runs FbQuery against a real database and checks row stepping, named parameters, field
 * conversion, row search and what is left after an error. One database is created and filled
 * before the first test; around each test, init() and cleanup() build and tear down a connection,
 * a started transaction and a query that refers to both. A typical test sets a statement, binds
 * its parameters, opens it and reads fields of the current row by column name. Expected ids,
 * counts and names come from the fixture's rows, so a change to the fixture has to be matched
 * here.
 */
#include "db/fbconnection.h"
#include "db/fberror.h"
#include "db/fbquery.h"
#include "fbtestserver.h"

#include <QTest>
#include <memory>
#include <optional>

// Query operations against the run's private server, on the business database of the schedule
// fixture (dialect 1, Windows-1250 text).
class TestFbQuery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void navigation();
    void emptyResult();
    void timestampParameters();
    void parametersAmongLiteralsAndComments_data();
    void parametersAmongLiteralsAndComments();
    void unknownParameterRaises();
    void unsetParameterIsNull();
    void fieldNamesIgnoreCase();
    void nullRules();
    void unknownColumnRaises();
    void fieldConversions_data();
    void fieldConversions();
    void windows1250RoundTrip_data();
    void windows1250RoundTrip();
    void locate_data();
    void locate();
    void openFailureLeavesItClosed();
    void setStatementCloses();

private:
    // Optional so that its construction can wait for initTestCase(); as a member it outlives the
    // connections made by init().
    std::optional<TestPasswordInstall> m_password;
    // What createDatabase() returned; init() hands it to setPath() for each new connection.
    QString m_business;
    // The transaction is built on the connection and the query on both, hence this order of
    // declaration: members are destroyed in reverse, so nothing outlives what it refers to even
    // when cleanup() has not run.
    std::unique_ptr<FbConnection> m_connection;
    std::unique_ptr<FbTransaction> m_transaction;
    std::unique_ptr<FbQuery> m_query;
};

void TestFbQuery::initTestCase()
{
    m_business = FbTestServer::shared().createDatabase(
        QStringLiteral("query_business"), 1,
        { schemaFile(QStringLiteral("business.sql")),
          fixtureFile(QStringLiteral("schedule_day.sql")) });
    // QtTest calls initTestCase() before the first init(), so the password is in place by the time
    // a connection is opened.
    m_password.emplace();
    m_password->use(FbTestServer::shared());
}

void TestFbQuery::init()
{
    m_connection = std::make_unique<FbConnection>(1);
    m_connection->setPath(m_business);
    m_connection->open();
    m_transaction = std::make_unique<FbTransaction>(*m_connection);
    // FbQuery::open() needs an active transaction, as openFailureLeavesItClosed() shows, so it is
    // started here for the tests.
    m_transaction->start();
    m_query = std::make_unique<FbQuery>(*m_connection, *m_transaction);
}

void TestFbQuery::cleanup()
{
    // The query holds on to the transaction and the connection, and the transaction to the
    // connection, so they go in the reverse order of init().
    m_query.reset();
    m_transaction.reset();
    m_connection.reset();
}

void TestFbQuery::navigation()
{
    FbQuery &query = *m_query;
    // A query that was never opened reports both eof and empty, so a loop that runs until eof()
    // does nothing on it instead of failing.
    QVERIFY(!query.isOpen());
    QVERIFY(query.eof());
    QVERIFY(query.isEmpty());

    query.setStatement({ QStringLiteral("select ppid"), QStringLiteral("from partner"),
                         QStringLiteral("order by ppid") });
    // The statement is kept as the list of lines it was given, not as one joined text.
    QCOMPARE(query.statement().size(), 3);
    query.open();
    QVERIFY(query.isOpen());
    QVERIFY(!query.isEmpty());
    // The count is complete right after open(), before next() has been called once.
    QCOMPARE(query.rowCount(), 4);
    QList<qint32> seen;
    for (; !query.eof(); query.next())
        seen.append(query.fieldAsInteger(QStringLiteral("ppid")));
    QCOMPARE(seen, (QList<qint32> { 1, 2, 3, 4 }));
    query.next(); // past the end it stays there
    QVERIFY(query.eof());
    // With no current row a read raises; it does not repeat the last row's value, 4.
    QVERIFY_THROWS_EXCEPTION(FbError, query.fieldAsInteger(QStringLiteral("ppid")));
    // Going back to the start needs no second open(): the rows already passed are still there.
    query.first();
    QCOMPARE(query.fieldAsInteger(QStringLiteral("ppid")), 1);

    query.close();
    QVERIFY(!query.isOpen());
    QVERIFY(query.eof());
    QVERIFY(query.isEmpty());
    query.close(); // closed: nothing happens
}

void TestFbQuery::emptyResult()
{
    m_query->setStatement({ QStringLiteral("select ppid from partner where ppid < 0") });
    m_query->open();
    // Open and empty at once: isOpen() is what tells a result without rows from a closed query,
    // since eof() and isEmpty() are true for both.
    QVERIFY(m_query->isOpen());
    QVERIFY(m_query->isEmpty());
    QVERIFY(m_query->eof());
    QCOMPARE(m_query->rowCount(), 0);
}

void TestFbQuery::timestampParameters()
{
    FbQuery &query = *m_query;
    query.setStatement(
        { QStringLiteral("select id from planer"),
          QStringLiteral("where event_start >= :time_start and event_finish <= :time_end"),
          QStringLiteral("order by id") });
    const QDate day(2024, 3, 15);
    query.setParamByName(QStringLiteral("time_start"), QDateTime(day, QTime(0, 0)));
    // The statement spells this name in lower case, so the binding succeeds only if case is
    // ignored.
    query.setParamByName(QStringLiteral("TIME_END"), QDateTime(day, QTime(23, 59, 59, 999)));
    query.open();
    QList<qint32> ids;
    for (; !query.eof(); query.next())
        ids.append(query.fieldAsInteger(QStringLiteral("id")));
    // Entry 7 finishes at 23:59:59.999: the bound end keeps its milliseconds.
    QCOMPARE(ids, (QList<qint32> { 1, 2, 3, 4, 5, 6, 7 }));

    // Binding again on an open query and calling open() without close() runs the statement afresh.
    // time_start keeps its earlier value. One millisecond less shuts out entry 7, as 23:59:59.999
    // is later than 23:59:59.998, and 6 of the 7 rows remain.
    query.setParamByName(QStringLiteral("time_end"), QDateTime(day, QTime(23, 59, 59, 998)));
    query.open();
    QCOMPARE(query.rowCount(), 6);

    // A value comes back as it went: date, time and milliseconds.
    const QDateTime exact(QDate(1858, 11, 17), QTime(7, 8, 9, 123));
    // In dialect 1 a DATE carries the time of day as well, so the cast keeps 07:08:09.123. The
    // day, 17 November 1858, is day zero of Firebird's date count.
    query.setStatement({ QStringLiteral("select cast(:v as date) as v from rdb$database") });
    query.setParamByName(QStringLiteral("v"), exact);
    query.open();
    QCOMPARE(query.fieldAsDateTime(QStringLiteral("v")), exact);
}

void TestFbQuery::parametersAmongLiteralsAndComments_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    // The literal is also the selected value, so a replacement made inside it would show in the
    // text read back.
    QTest::newRow("literal with :x") << QStringList {
        QStringLiteral("select 'a:x b' as t from planer where id = 1 and event_start >= :p")
    } << QStringLiteral("a:x b");
    // The doubled quote stands for one quote and does not end the literal. The :p after it is
    // therefore text, although the same name is a real parameter on the next line.
    QTest::newRow("literal with a quote and :p")
        << QStringList { QStringLiteral("select 'it''s :p' as t from planer"),
                         QStringLiteral("where id = 1 and event_start >= :p") }
        << QStringLiteral("it's :p");
    // The lines must be joined with a line break: joined by a blank, the comment would swallow the
    // from clause and the real parameter with it.
    QTest::newRow("line comment") << QStringList {
        QStringLiteral("select 'c' as t -- :x is no parameter"),
        QStringLiteral("from planer where id = 1 and event_start >= :p")
    } << QStringLiteral("c");
    // The quotes inside the comment must not open a literal, or the scan would be out of step for
    // 'b' and :p.
    QTest::newRow("block comment")
        << QStringList { QStringLiteral("select /* :x, ':y' */ 'b' as t"),
                         QStringLiteral("from planer where id = 1 and event_start >= :p") }
        << QStringLiteral("b");
}

void TestFbQuery::parametersAmongLiteralsAndComments()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    m_query->setStatement(lines);
    // The name x occurs in a literal, in a comment or not at all, depending on the row, so it is
    // unknown in each case. The failed call must leave the statement usable, since p is bound
    // next.
    QVERIFY_THROWS_EXCEPTION(FbError, m_query->setParamByName(QStringLiteral("x"), QDateTime()));
    m_query->setParamByName(QStringLiteral("p"), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    m_query->open();
    // An unbound p would be NULL and match no row, so the single row shows that the value reached
    // the right place.
    QCOMPARE(m_query->rowCount(), 1);
    QCOMPARE(m_query->fieldAsText(QStringLiteral("t")), text);
}

void TestFbQuery::unknownParameterRaises()
{
    m_query->setStatement(
        { QStringLiteral("select id from planer where event_start >= :time_start") });
    try {
        // The error comes from the binding itself, before the statement is ever opened.
        m_query->setParamByName(QStringLiteral("time_end"), QDateTime::currentDateTime());
        QFAIL("no error");
    } catch (const FbError &error) {
        // The message has to carry the name asked for, so that a misspelt parameter can be found
        // from it.
        QVERIFY(error.message().contains(QStringLiteral("time_end")));
    }
}

void TestFbQuery::unsetParameterIsNull()
{
    m_query->setStatement(
        { QStringLiteral("select count(*) as n from planer where event_start >= :a") });
    // The parameter is sent as NULL. A comparison with NULL is never true, so the count is 0, but
    // the query opens without an error and still returns its one row.
    m_query->open();
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("n")), 0);
    m_query->setParamByName(QStringLiteral("a"), QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
    m_query->open();
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("n")), 1); // entry 10
}

void TestFbQuery::fieldNamesIgnoreCase()
{
    m_query->setStatement(
        { QStringLiteral("select p.naziv, p.ppid as Broj from partner p where ppid = 1") });
    // Firebird turns unquoted names into upper case, so the alias Broj reaches the query as BROJ;
    // the lookups below use other spellings.
    m_query->open();
    QCOMPARE(m_query->fieldAsText(QStringLiteral("naziv")), QStringLiteral("Đurđević Čedomir"));
    QCOMPARE(m_query->fieldAsText(QStringLiteral("NaZiV")), QStringLiteral("Đurđević Čedomir"));
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("broj")), 1);
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("BROJ")), 1);
}

void TestFbQuery::nullRules()
{
    m_query->setStatement(
        { QStringLiteral(
              "select p.naziv, v.registracija, d.status, pl.refid, d.vrdok, v.voziloid,"),
          QStringLiteral("cast(null as date) as dan"),
          QStringLiteral("from planer pl left join partner p on pl.ppid=p.ppid"),
          QStringLiteral("left join vozila v on pl.voziloid=v.voziloid"),
          QStringLiteral("left join dokument d on pl.vrdok=d.vrdok and pl.brdok=d.brdok"),
          QStringLiteral("where pl.id = 6") });
    // The left joins keep entry 6 in the result even where no partner, vehicle or document
    // matches, and the unmatched columns come back as NULL.
    m_query->open();
    QCOMPARE(m_query->fieldAsText(QStringLiteral("naziv")), QString());
    QCOMPARE(m_query->fieldAsText(QStringLiteral("registracija")), QString());
    // The integer 0 together with the empty text below marks a NULL: a stored 0 would read as the
    // text "0".
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("status")), 0);
    QCOMPARE(m_query->fieldAsText(QStringLiteral("status")), QString());
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("voziloid")), 0);
    // A NULL date gives the same invalid value as a default-constructed QDateTime.
    QCOMPARE(m_query->fieldAsDateTime(QStringLiteral("dan")), QDateTime());
    QCOMPARE(m_query->fieldAsText(QStringLiteral("dan")), QString());
    // One column with a value shows that the row was found and that reading NULL columns did not
    // disturb the others.
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("refid")), 99);
}

void TestFbQuery::unknownColumnRaises()
{
    QVERIFY_THROWS_EXCEPTION(FbError, m_query->fieldAsText(QStringLiteral("naziv"))); // not open
    m_query->setStatement({ QStringLiteral("select naziv from partner") });
    m_query->open();
    try {
        // The name is one letter short of naziv, so a lookup that accepted prefixes would wrongly
        // succeed.
        m_query->fieldAsText(QStringLiteral("nazi"));
        QFAIL("no error");
    } catch (const FbError &error) {
        QVERIFY(error.message().contains(QStringLiteral("nazi")));
    }
    // The table has a ppid column, but the statement does not select it; only the columns of the
    // result count.
    QVERIFY_THROWS_EXCEPTION(FbError, m_query->fieldAsInteger(QStringLiteral("ppid")));
    QVERIFY_THROWS_EXCEPTION(FbError, m_query->fieldAsDateTime(QStringLiteral("")));
    // A wrong column is an error, not a search that merely finds nothing and returns false.
    QVERIFY_THROWS_EXCEPTION(FbError, m_query->locate(QStringLiteral("ppid"), QStringLiteral("1")));
}

void TestFbQuery::fieldConversions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("text");
    // False means that fieldAsInteger() must raise; the integer in the last column is then not
    // looked at.
    QTest::addColumn<bool>("integerOk");
    QTest::addColumn<qint32>("integer");

    QTest::newRow("smallint") << QStringLiteral("cast(-7 as smallint)") << QStringLiteral("-7")
                              << true << -7;
    // The text keeps both decimals of the declared scale, hence 12.50, while the integer is
    // rounded and not cut off: 12.5 becomes 13.
    QTest::newRow("numeric") << QStringLiteral("cast(12.5 as numeric(9,2))")
                             << QStringLiteral("12.50") << true << 13;
    // The text needs its zeros filled in on both sides of the point, 0.05, and the integer rounds
    // down to 0.
    QTest::newRow("small numeric")
        << QStringLiteral("cast(0.05 as numeric(9,2))") << QStringLiteral("0.05") << true << 0;
    QTest::newRow("double") << QStringLiteral("cast(2.25 as double precision)")
                            << QStringLiteral("2.25") << true << 2;
    // A literal is a CHAR: its padding goes, leading blanks stay.
    QTest::newRow("numeric text") << QStringLiteral("' 42 '") << QStringLiteral(" 42") << true
                                  << 42;
    // Text that is no number raises instead of giving 0, which would look like a real value or a
    // NULL.
    QTest::newRow("other text") << QStringLiteral("'forty'") << QStringLiteral("forty") << false
                                << 0;
    // 3000000000 is above 2147483647, the largest qint32, so the conversion raises instead of
    // wrapping round. As text it is written out in full, without an exponent.
    QTest::newRow("too large") << QStringLiteral("cast(3000000000 as double precision)")
                               << QStringLiteral("3000000000") << false << 0;
    // The fraction is filled up to three digits, so .7 reads as .700. A date has no integer value,
    // and asking for one raises.
    QTest::newRow("date and time") << QStringLiteral("cast('2024-03-15 08:05:06.7' as date)")
                                   << QStringLiteral("2024-03-15 08:05:06.700") << false << 0;
}

void TestFbQuery::fieldConversions()
{
    QFETCH(QString, expression);
    QFETCH(QString, text);
    QFETCH(bool, integerOk);
    QFETCH(qint32, integer);
    // The system table rdb$database holds exactly one row, which makes it the usual source for
    // selecting a single expression.
    m_query->setStatement({ QStringLiteral("select %1 as v from rdb$database").arg(expression) });
    m_query->open();
    QCOMPARE(m_query->fieldAsText(QStringLiteral("v")), text);
    if (integerOk)
        QCOMPARE(m_query->fieldAsInteger(QStringLiteral("v")), integer);
    else
        QVERIFY_THROWS_EXCEPTION(FbError, m_query->fieldAsInteger(QStringLiteral("v")));
}

void TestFbQuery::windows1250RoundTrip_data()
{
    QTest::addColumn<int>("ppid");
    QTest::addColumn<QString>("name");

    QTest::newRow("Đurđević Čedomir") << 1 << QStringLiteral("Đurđević Čedomir");
    QTest::newRow("Šćepanović Žarko") << 2 << QStringLiteral("Šćepanović Žarko");
}

void TestFbQuery::windows1250RoundTrip()
{
    QFETCH(int, ppid);
    QFETCH(QString, name);
    // Stored as one byte per character, read back as the same text, and found by a literal in
    // the statement, which travels in the same code page.
    m_query->setStatement(
        { QStringLiteral("select naziv, octet_length(naziv) as bytes, ppid from partner"),
          QStringLiteral("where naziv = '%1'").arg(name) });
    m_query->open();
    // One row means that the accented letters of the literal arrived in the code page the column
    // is stored in; otherwise the comparison would match nothing.
    QCOMPARE(m_query->rowCount(), 1);
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("ppid")), ppid);
    QCOMPARE(m_query->fieldAsText(QStringLiteral("naziv")), name);
    // Bytes and characters agree only in a one-byte code page. The second name has 16 characters,
    // four of them accented, and would take 20 bytes in UTF-8.
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("bytes")), name.size());
}

void TestFbQuery::locate_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ppid"); // the current row afterwards; 2 is where it stood before

    // The match is the row the query already stands on, so the search must not start after the
    // current row.
    QTest::newRow("exact") << QStringLiteral("naziv") << QStringLiteral("Šćepanović Žarko") << 2;
    // Row 1 lies before the current row 2, so the search covers earlier rows too. The column name
    // is matched without regard to case.
    QTest::newRow("other row") << QStringLiteral("NAZIV") << QStringLiteral("Đurđević Čedomir")
                               << 1;
    // Unlike column names, the text itself must agree in case; a failed search stays on row 2.
    QTest::newRow("other case") << QStringLiteral("naziv") << QStringLiteral("đurđević čedomir")
                                << 2;
    // The whole field is compared, not its beginning.
    QTest::newRow("prefix") << QStringLiteral("naziv") << QStringLiteral("Đurđević") << 2;
    QTest::newRow("without diacritics")
        << QStringLiteral("naziv") << QStringLiteral("Durdevic Cedomir") << 2;
    // A NULL field reads as empty text, so searching for empty text stops at partner 4.
    QTest::newRow("NULL as empty") << QStringLiteral("naziv") << QString() << 4;
    // A number is compared by its text form, so "3" finds the integer 3.
    QTest::newRow("number column") << QStringLiteral("ppid") << QStringLiteral("3") << 3;
}

void TestFbQuery::locate()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(int, ppid);
    m_query->setStatement({ QStringLiteral("select ppid, naziv from partner order by ppid") });
    m_query->open();
    m_query->next(); // stands on ppid 2
    const bool found = m_query->locate(column, text);
    QCOMPARE(m_query->fieldAsInteger(QStringLiteral("ppid")), ppid);
    // Any row other than 2 means that the search moved, hence found. Staying on 2 is ambiguous: it
    // is a hit for the exact text and a miss for the rest, so that one text is told apart here.
    QCOMPARE(found, ppid != 2 || text == QStringLiteral("Šćepanović Žarko"));
}

void TestFbQuery::openFailureLeavesItClosed()
{
    m_query->setStatement({ QStringLiteral("select naziv from nosuchtable") });
    try {
        m_query->open();
        QFAIL("no error");
    } catch (const FbError &error) {
        // The server reports the unquoted table name in upper case, so finding it shows that the
        // server's own message is passed on.
        QVERIFY2(error.message().contains(QStringLiteral("NOSUCHTABLE")),
                 qPrintable(error.message()));
    }
    QVERIFY(!m_query->isOpen());
    QVERIFY(m_transaction->isActive()); // the transaction goes on

    // This table exists, as setStatementCloses() opens the same statement, so the error below
    // comes from the transaction having ended and not from the statement.
    m_query->setStatement({ QStringLiteral("select naziv from firma") });
    m_transaction->commit();
    QVERIFY_THROWS_EXCEPTION(FbError, m_query->open());
    QVERIFY(!m_query->isOpen());
}

void TestFbQuery::setStatementCloses()
{
    m_query->setStatement({ QStringLiteral("select naziv from firma") });
    m_query->open();
    m_query->setStatement({ QStringLiteral("select ppid from partner where ppid = :p") });
    // A new statement drops the old result at once, without waiting for the next open().
    QVERIFY(!m_query->isOpen());
    QVERIFY(m_query->isEmpty());
    // The name is known from the new statement although the query has not been opened, and an
    // invalid QDateTime is accepted as a value.
    m_query->setParamByName(QStringLiteral("p"), QDateTime());
    // naziv belonged to the previous result; its rows must no longer be readable.
    QVERIFY_THROWS_EXCEPTION(FbError, m_query->fieldAsText(QStringLiteral("naziv")));
}

// The tests need an application object but no window system, so this main creates a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestFbQuery)
#include "tst_fbquery.moc"
