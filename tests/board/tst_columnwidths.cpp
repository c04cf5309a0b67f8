/*
 * Checks proportionalWidths(), which splits a total in pixels among columns in the ratio of their
 * weights. One test compares whole results with fixed lists; the other tries ten totals and checks
 * that the widths add up to the total and that each lies less than a pixel from its exact share.
 * Qt Test runs each _data slot first and then calls the test once per row.
 */
#include "board/columnwidths.h"

#include <QTest>
#include <numeric>

class TestColumnWidths : public QObject
{
    Q_OBJECT

private slots:
    void widths_data();
    void widths();
    void followTheRatio_data();
    void followTheRatio();
};

void TestColumnWidths::widths_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("weights");
    QTest::addColumn<QList<int>>("expected");

    // These weights add up to 1203, so at that total the scale is 1 and the widths equal the
    // weights.
    const QList<int> board { 0, 28, 320, 145, 145, 145, 150, 270 };
    QTest::newRow("design width") << 1203 << board
                                  << QList<int> { 0, 28, 320, 145, 145, 145, 150, 270 };
    QTest::newRow("twice the design width")
        << 2406 << board << QList<int> { 0, 56, 640, 290, 290, 290, 300, 540 };
    // The column edges fall at 3.33, 6.67 and 10, which round to 3, 7 and 10; their differences
    // are 3, 4 and 3.
    QTest::newRow("remainder spread by rounding")
        << 10 << QList<int> { 1, 1, 1 } << QList<int> { 3, 4, 3 };
    QTest::newRow("zero weight gets nothing") << 7 << QList<int> { 0, 1 } << QList<int> { 0, 7 };
    QTest::newRow("no width") << 0 << board << QList<int>(8, 0);
    QTest::newRow("negative width") << -5 << QList<int> { 1, 2 } << QList<int> { 0, 0 };
    QTest::newRow("no weight") << 100 << QList<int> { 0, 0 } << QList<int> { 0, 0 };
    QTest::newRow("no columns") << 100 << QList<int>() << QList<int>();
}

void TestColumnWidths::widths()
{
    QFETCH(int, total);
    QFETCH(QList<int>, weights);
    QFETCH(QList<int>, expected);
    QCOMPARE(proportionalWidths(total, weights), expected);
}

void TestColumnWidths::followTheRatio_data()
{
    QTest::addColumn<int>("total");
    for (int total : { 1, 7, 300, 1000, 1203, 1366, 1880, 1920, 2559, 3840 })
        QTest::addRow("%d px", total) << total;
}

void TestColumnWidths::followTheRatio()
{
    QFETCH(int, total);
    const QList<int> weights { 28, 320, 145, 145, 145, 150, 270 };
    const int weightSum = std::accumulate(weights.cbegin(), weights.cend(), 0);
    const QList<int> widths = proportionalWidths(total, weights);
    QCOMPARE(std::accumulate(widths.cbegin(), widths.cend(), 0), total);
    for (qsizetype column = 0; column < weights.size(); ++column) {
        // Multiplying as double keeps the fraction that integer division would cut off.
        const double exact = double(total) * weights[column] / weightSum;
        QVERIFY2(
            qAbs(widths[column] - exact) < 1.0,
            qPrintable(
                QStringLiteral("column %1: %2 for %3").arg(column).arg(widths[column]).arg(exact)));
    }
}

QTEST_GUILESS_MAIN(TestColumnWidths)
#include "tst_columnwidths.moc"
