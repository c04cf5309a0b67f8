/*
 * Checks that longTimeText gives a time in the locale's own clock style with no time zone text,
 * one data row per locale.
 */
#include "app/localeformats.h"

#include <QLocale>
#include <QTest>
#include <QTime>

class TestLocaleFormats : public QObject
{
    Q_OBJECT

private slots:
    void clockHasNoTimeZone_data();
    void clockHasNoTimeZone();
};

void TestLocaleFormats::clockHasNoTimeZone_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Serbian Latin") << "sr_Latn_RS" << "15:04:05";
    QTest::newRow("German") << "de_DE" << "15:04:05";
    QTest::newRow("US English, 12-hour") << "en_US" << "3:04:05\u202fPM";
    QTest::newRow("C") << "C" << "15:04:05";
    // The comparison is exact, so a leftover bracket or blank fails this row.
    QTest::newRow("zone in brackets") << "hr_HR" << "15:04:05";
}

void TestLocaleFormats::clockHasNoTimeZone()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    // 15 tells a 24-hour clock from a 12-hour one; 4 and 5 show the zero padding.
    const QString shown = longTimeText(QTime(15, 4, 5), QLocale(locale));
    // Some Qt versions separate the day period with a plain blank, others with a narrow one.
    QCOMPARE(QString(shown).replace(QChar(0x202f), QLatin1Char(' ')),
             QString(expected).replace(QChar(0x202f), QLatin1Char(' ')));
}

QTEST_GUILESS_MAIN(TestLocaleFormats)
#include "tst_localeformats.moc"
