/*
 * Checks markerFor(), which turns the status and reception time of a row and the current time into
 * a number. The status is decisive: a finished job gives 0 whatever the times. Otherwise the
 * result is 1 when reception lies ahead by at most 15 minutes, and -1 in the other cases, equal
 * times and a missing time included. Each data row is copied into a fresh ScheduleRow before the
 * call.
 */
#include "board/marker.h"
#include "db/schedulerow.h"

#include <QTest>

class TestMarker : public QObject
{
    Q_OBJECT

private slots:
    void marker_data();
    void marker();
};

void TestMarker::marker_data()
{
    QTest::addColumn<QTime>("reception");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("expected");

    const QTime tenOhFive(10, 5);
    const QString inWork = QStringLiteral("U radu");
    const QString finished = QStringLiteral("Završeno");
    QTest::newRow("14 minutes ahead") << tenOhFive << inWork << QTime(9, 51) << 1;
    QTest::newRow("16 minutes ahead") << tenOhFive << inWork << QTime(9, 49) << -1;
    QTest::newRow("equal times") << tenOhFive << inWork << QTime(10, 5, 0) << -1;
    QTest::newRow("reception passed") << tenOhFive << inWork << QTime(10, 6) << -1;
    QTest::newRow("exactly 15 minutes ahead") << tenOhFive << inWork << QTime(9, 50) << 1;
    QTest::newRow("1 ms ahead") << tenOhFive << inWork << QTime(10, 4, 59, 999) << 1;
    QTest::newRow("1 ms over 15 minutes") << tenOhFive << inWork << QTime(9, 49, 59, 999) << -1;
    QTest::newRow("just after midnight") << QTime(0, 10) << inWork << QTime(0, 0) << 1;
    // A QTime carries no date, so 00:05 seen from 23:55 counts as 23 hours 50 minutes ago, not as
    // 10 minutes ahead.
    QTest::newRow("due tomorrow is not due") << QTime(0, 5) << inWork << QTime(23, 55) << -1;

    QTest::newRow("finished, 14 minutes ahead") << tenOhFive << finished << QTime(9, 51) << 0;
    QTest::newRow("finished, 16 minutes ahead") << tenOhFive << finished << QTime(9, 49) << 0;
    QTest::newRow("finished, equal times") << tenOhFive << finished << QTime(10, 5, 0) << 0;
    QTest::newRow("finished, passed") << tenOhFive << finished << QTime(10, 6) << 0;
    // A null reception time still gives 0 here, while the same null time on a job in work gives
    // -1.
    QTest::newRow("finished, no reception time") << QTime() << finished << QTime(10, 6) << 0;

    QTest::newRow("lower case is not finished")
        << tenOhFive << QStringLiteral("završeno") << QTime(9, 51) << 1;
    QTest::newRow("upper case is not finished")
        << tenOhFive << QStringLiteral("ZAVRŠENO") << QTime(10, 6) << -1;
    QTest::newRow("without diacritic is not finished")
        << tenOhFive << QStringLiteral("Zavrseno") << QTime(10, 6) << -1;
    QTest::newRow("trailing blank is not finished")
        << tenOhFive << QStringLiteral("Završeno ") << QTime(10, 6) << -1;
    QTest::newRow("no reception time") << QTime() << inWork << QTime(9, 51) << -1;
}

void TestMarker::marker()
{
    QFETCH(QTime, reception);
    QFETCH(QString, status);
    QFETCH(QTime, now);
    QFETCH(int, expected);

    ScheduleRow row;
    row.INDEX = 1;
    row.VREME_PRIJEMA = reception;
    row.STATUS = status;
    // The data column holds int, so the expected value is narrowed to qint16 for the comparison;
    // -1, 0 and 1 all fit.
    QCOMPARE(markerFor(row, now), qint16(expected));
}

QTEST_GUILESS_MAIN(TestMarker)
#include "tst_marker.moc"
