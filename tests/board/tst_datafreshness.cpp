#include "board/datafreshness.h"

#include <QTest>

// What the bottom bar says about the data, and when the log hears of a change, over a run of
// loads: F for one that failed, S for one that succeeded at 08:00 + its position in minutes.
class TestDataFreshness : public QObject
{
    Q_OBJECT

private slots:
    void afterLoads_data();
    void afterLoads();
};

Q_DECLARE_METATYPE(DataFreshness::Change)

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
    DataFreshness::Change change = DataFreshness::Change::None;
    for (qsizetype i = 0; i < loads.size(); ++i) {
        change = loads.at(i) == QLatin1Char('S')
            ? freshness.loadSucceeded(QDateTime(QDate(2026, 12, 14), QTime(8, int(i))))
            : freshness.loadFailed();
    }
    QCOMPARE(freshness.text(), text);
    QCOMPARE(freshness.isStale(), !text.isEmpty());
    QCOMPARE(change, lastChange);
}

QTEST_GUILESS_MAIN(TestDataFreshness)
#include "tst_datafreshness.moc"
