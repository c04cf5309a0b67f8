/*
 * Checks the text form of a time of day: which separator a locale gives, and how hours and minutes
 * are put together around it. Each test is a table of locales and expected results, run row by row
 * through one comparison, with no state shared between rows.
 */
#include "board/timetext.h"

#include <QLocale>
#include <QTest>
#include <QTime>

class TestTimeText : public QObject
{
    Q_OBJECT

private slots:
    void separator_data();
    void separator();
    void hourMinute_data();
    void hourMinute();
};

void TestTimeText::separator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("expected");

    QTest::newRow("Croatian") << QLocale(QLocale::Croatian, QLocale::Croatia) << QChar(u':');
    // The script is named because Serbian without one resolves to Cyrillic.
    QTest::newRow("Serbian Latin")
        << QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia) << QChar(u':');
    QTest::newRow("Finnish") << QLocale(QLocale::Finnish, QLocale::Finland) << QChar(u'.');
    QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << QChar(u':');
    QTest::newRow("C") << QLocale::c() << QChar(u':');
}

void TestTimeText::separator()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, expected);
    QCOMPARE(timeSeparator(locale), expected);
}

void TestTimeText::hourMinute_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");

    const QLocale croatian(QLocale::Croatian, QLocale::Croatia);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("two-digit hours") << QTime(9, 5) << croatian << QStringLiteral("09:05");
    // Seconds are cut, not rounded: 10:05:59.999 stays 10:05 and does not become 10:06.
    QTest::newRow("seconds dropped")
        << QTime(10, 5, 59, 999) << croatian << QStringLiteral("10:05");
    // The locale decides the separator only; its own short format would give 5:30 PM.
    QTest::newRow("24-hour clock in a 12-hour locale")
        << QTime(17, 30) << us << QStringLiteral("17:30");
    QTest::newRow("midnight") << QTime(0, 0) << us << QStringLiteral("00:00");
    QTest::newRow("Finnish separator")
        << QTime(8, 45) << QLocale(QLocale::Finnish, QLocale::Finland) << QStringLiteral("08.45");
    // A default QTime is null, unlike midnight, which is a valid time and gives 00:00. QCOMPARE
    // takes a null and an empty string as equal, so either passes.
    QTest::newRow("no time") << QTime() << croatian << QString();
}

void TestTimeText::hourMinute()
{
    QFETCH(QTime, time);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(hourMinuteText(time, locale), expected);
}

QTEST_GUILESS_MAIN(TestTimeText)
#include "tst_timetext.moc"
