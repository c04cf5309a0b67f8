/*
 * Checks the rules of the schedule that need no database: the text for a status code, the planner
 * ids read from a setting, and the lines of the SELECT built from those ids. The ids that parsing
 * yields are what the statement takes, so the last two tests cover both ends of the planner
 * filter. All three work on values alone and run without an application object.
 */
#include "db/schedule.h"

#include <QTest>

class TestScheduleRules : public QObject
{
    Q_OBJECT

private slots:
    void statusText_data();
    void statusText();
    void plannerIds_data();
    void plannerIds();
    void statement_data();
    void statement();
};

// The codes 0 to 3 have a text. Any other tried here, next to that range or at the limits of
// qint32, gives an empty string and no error.
void TestScheduleRules::statusText_data()
{
    QTest::addColumn<qint32>("code");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << QStringLiteral("Nije započet");
    QTest::newRow("1") << 1 << QStringLiteral("U toku");
    QTest::newRow("2") << 2 << QStringLiteral("Završeno");
    QTest::newRow("3") << 3 << QStringLiteral("Nemoguća popravka");
    QTest::newRow("4") << 4 << QString();
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << QString();
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << QString();
}

void TestScheduleRules::statusText()
{
    QFETCH(qint32, code);
    QFETCH(QString, text);
    QCOMPARE(StatusText(code), text);
}

// The setting is split at commas, and an entry counts if all of it, apart from blanks around it,
// is a decimal integer. Other entries are skipped without ending the list, and the order is kept.
void TestScheduleRules::plannerIds_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QList<qint32>>("ids");

    QTest::newRow("empty") << QString() << QList<qint32>();
    QTest::newRow("three") << QStringLiteral("5,3,1") << QList<qint32> { 5, 3, 1 };
    QTest::newRow("text skipped") << QStringLiteral("x,7") << QList<qint32> { 7 };
    QTest::newRow("blanks around") << QStringLiteral(" 5 ,\t3 , 1 ") << QList<qint32> { 5, 3, 1 };
    QTest::newRow("empty entries") << QStringLiteral(",5,,3,") << QList<qint32> { 5, 3 };
    // A semicolon does not separate, so "b;c" is one entry; fractions and hexadecimal numbers are
    // no integers either.
    QTest::newRow("no integer at all") << QStringLiteral("a, b;c, 1.5, 0x10") << QList<qint32>();
    QTest::newRow("negative") << QStringLiteral("-2,4") << QList<qint32> { -2, 4 };
    // 99999999999 is above the qint32 limit of 2147483647 and is skipped, not wrapped or clamped.
    QTest::newRow("out of range") << QStringLiteral("99999999999,8") << QList<qint32> { 8 };
    QTest::newRow("blank inside") << QStringLiteral("1 2,3") << QList<qint32> { 3 };
    // Everything before the comma is one entry and fails as a whole; its leading 1 is not picked
    // out.
    QTest::newRow("injection attempt") << QStringLiteral("1) or (1=1,2") << QList<qint32> { 2 };
}

void TestScheduleRules::plannerIds()
{
    QFETCH(QString, setting);
    QFETCH(QList<qint32>, ids);
    QCOMPARE(parsePlannerIds(setting), ids);
}

// An empty list means all planners: the condition is left out, since "in ()" would not be valid
// SQL.
void TestScheduleRules::statement_data()
{
    QTest::addColumn<QList<qint32>>("ids");
    QTest::addColumn<QString>("plannerLine");

    QTest::newRow("all planners") << QList<qint32>() << QString();
    QTest::newRow("three") << QList<qint32> { 5, 3, 1 }
                           << QStringLiteral("and pl.planid in (5,3,1)");
    QTest::newRow("one negative") << QList<qint32> { -4 }
                                  << QStringLiteral("and pl.planid in (-4)");
}

// The statement is compared line by line. The ids are written into the text, while the two times
// stay named parameters.
void TestScheduleRules::statement()
{
    QFETCH(QList<qint32>, ids);
    QFETCH(QString, plannerLine);
    QStringList expected = {
        QStringLiteral(
            "select p.naziv, v.registracija, pl.event_start, pl.event_finish, d.status, pl.refid"),
        QStringLiteral("from planer pl left join partner p on pl.ppid=p.ppid"),
        QStringLiteral("left join vozila v on pl.voziloid=v.voziloid"),
        QStringLiteral("left join dokument d on pl.vrdok=d.vrdok and pl.brdok=d.brdok"),
        QStringLiteral("where pl.event_start >= :time_start and pl.event_finish <= :time_end"),
    };
    // The planner condition belongs to the where clause, so it has to come before the order by
    // line.
    if (!plannerLine.isEmpty())
        expected.append(plannerLine);
    expected.append(QStringLiteral("order by pl.event_start"));
    QCOMPARE(scheduleStatement(ids), expected);
}

QTEST_APPLESS_MAIN(TestScheduleRules)
#include "tst_schedulerules.moc"
