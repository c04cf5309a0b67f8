#include "board/datafreshness.h"

#include <QTest>

// What the bottom bar says about the data, and when the log hears of a change, over a run of
// loads, one a minute from 08:00: F for one that failed, S for one that succeeded, and . for a
// minute without an answer.
class TestDataFreshness : public QObject
{
    Q_OBJECT

private slots:
    void afterLoads_data();
    void afterLoads();
    void afterTime_data();
    void afterTime();
};

Q_DECLARE_METATYPE(DataFreshness::Change)

namespace {

constexpr qint64 minuteMs = 60000;

// Runs the loads of the text on freshness, the one at position i at minute i; the last change.
DataFreshness::Change runLoads(DataFreshness &freshness, const QString &loads)
{
    DataFreshness::Change change = DataFreshness::Change::None;
    for (qsizetype i = 0; i < loads.size(); ++i) {
        if (loads.at(i) == QLatin1Char('S'))
            change = freshness.loadSucceeded(QDateTime(QDate(2026, 12, 14), QTime(8, int(i))),
                                             i * minuteMs);
        else if (loads.at(i) == QLatin1Char('F'))
            change = freshness.loadFailed();
    }
    return change;
}

} // namespace

void TestDataFreshness::afterLoads_data()
{
    QTest::addColumn<QString>("loads");
    QTest::addColumn<QString>("text");
    QTest::addColumn<DataFreshness::Change>("lastChange");
    using Change = DataFreshness::Change;
    QTest::newRow("nothing yet") << ""
                                 << "" << Change::None;
    QTest::newRow("loads work") << "SS"
                                << "" << Change::None;
    QTest::newRow("no load has worked") << "F"
                                        << "Nema veze sa serverom" << Change::BecameStale;
    QTest::newRow("failing goes on") << "FF"
                                     << "Nema veze sa serverom" << Change::None;
    QTest::newRow("failing after good loads") << "SSF"
                                              << "Podaci od 08:01" << Change::BecameStale;
    QTest::newRow("still failing") << "SSFFF"
                                   << "Podaci od 08:01" << Change::None;
    QTest::newRow("working again") << "SFS"
                                   << "" << Change::BecameFresh;
    QTest::newRow("the newest good load counts") << "SFSF"
                                                 << "Podaci od 08:02" << Change::BecameStale;
    QTest::newRow("first success after none") << "FFS"
                                              << "" << Change::BecameFresh;
}

void TestDataFreshness::afterLoads()
{
    QFETCH(QString, loads);
    QFETCH(QString, text);
    QFETCH(DataFreshness::Change, lastChange);
    DataFreshness freshness;
    const DataFreshness::Change change = runLoads(freshness, loads);
    QCOMPARE(freshness.text(), text);
    QCOMPARE(freshness.isStale(), !text.isEmpty());
    QCOMPARE(change, lastChange);
}

// The data also turns stale when no load has succeeded for longer than the most the board waits
// between two, whatever kept them away (answers that never came, timers that did not run): here
// the age is checked once the loads have run, a minute after the last, against 3 minutes.
void TestDataFreshness::afterTime_data()
{
    QTest::addColumn<QString>("loads");
    QTest::addColumn<QString>("text");
    QTest::addColumn<DataFreshness::Change>("change");
    using Change = DataFreshness::Change;
    QTest::newRow("a success within the age") << "S.."
                                              << "" << Change::None;
    QTest::newRow("no success for longer") << "S..."
                                           << "Podaci od 08:00" << Change::BecameStale;
    QTest::newRow("none since the start, within the age") << ".."
                                                          << "" << Change::None;
    QTest::newRow("none since the start, for longer")
        << "...."
        << "Nema veze sa serverom" << Change::BecameStale;
    QTest::newRow("stale already") << "SF.."
                                   << "Podaci od 08:00" << Change::None;
    QTest::newRow("a later success counts") << "S..S.."
                                            << "" << Change::None;
}

void TestDataFreshness::afterTime()
{
    QFETCH(QString, loads);
    QFETCH(QString, text);
    QFETCH(DataFreshness::Change, change);
    DataFreshness freshness(0);
    runLoads(freshness, loads);
    QCOMPARE(freshness.checkAge(loads.size() * minuteMs, 3 * minuteMs), change);
    QCOMPARE(freshness.text(), text);
    // A success afterwards makes the data fresh again.
    freshness.loadSucceeded(QDateTime(QDate(2026, 12, 14), QTime(9, 0)),
                            (loads.size() + 1) * minuteMs);
    QVERIFY(!freshness.isStale());
}

QTEST_GUILESS_MAIN(TestDataFreshness)
#include "tst_datafreshness.moc"
