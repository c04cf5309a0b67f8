/*
 * Checks weekly opening hours: reading them from text, telling whether the board is open at a
 * moment, and finding the next change. The text has seven fields separated by semicolons, Monday
 * first, each with a range or a closed day. Each row parses such a text, asks for the state and
 * the next change at a given time, and then confirms that the state really flips at that change.
 * Ranges past midnight and the days when the clocks change get rows of their own.
 */
#include "platform/openinghours.h"

#include <QTest>
#include <QTimeZone>
#include <optional>

// Lets QTest carry the optional time as a column type of its data tables.
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// A named zone keeps the results independent of the machine's own time zone and brings the summer
// time rules with it.
const QTimeZone belgrade("Europe/Belgrade");

// A reading of the workshop's wall clock (Central European Time, summer time from the last
// Sunday of March to the last Sunday of October).
QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), belgrade);
}

// The same range on every day of the week.
QString everyDay(const QString &range)
{
    return QStringList(7, range).join(QLatin1Char(';'));
}

} // namespace

class TestOpeningHours : public QObject
{
    Q_OBJECT

private slots:
    void openAndNextChange_data();
    void openAndNextChange();
    void fromText_data();
    void fromText();
    void textRoundTrip();
};

void TestOpeningHours::openAndNextChange_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("open");
    // An empty optional means that the state never changes.
    QTest::addColumn<std::optional<QDateTime>>("nextChange");

    const QString daily = everyDay(QStringLiteral("07:00-19:00"));
    const QString defaults = WeekHours::defaults().toText();
    // 2026-12-14 is a Monday.
    QTest::newRow("before opening")
        << daily << at(2026, 12, 14, 6, 59, 59) << false << std::optional(at(2026, 12, 14, 7, 0));
    // The opening minute already counts as open and the closing minute as closed, so a day from
    // 07:00 to 19:00 is open from 07:00:00 up to, but not including, 19:00:00.
    QTest::newRow("at opening") << daily << at(2026, 12, 14, 7, 0) << true
                                << std::optional(at(2026, 12, 14, 19, 0));
    QTest::newRow("just before closing")
        << daily << at(2026, 12, 14, 18, 59, 59) << true << std::optional(at(2026, 12, 14, 19, 0));
    QTest::newRow("at closing") << daily << at(2026, 12, 14, 19, 0) << false
                                << std::optional(at(2026, 12, 15, 7, 0));
    QTest::newRow("a closed day") << defaults << at(2026, 12, 20, 12, 0) << false
                                  << std::optional(at(2026, 12, 21, 7, 0));
    // The default Saturday ends at 14:00, so this moment is already closed, and the search has to
    // pass over all of Sunday to reach Monday the 21st.
    QTest::newRow("after Saturday's early closing, over the closed Sunday")
        << defaults << at(2026, 12, 19, 14, 0) << false << std::optional(at(2026, 12, 21, 7, 0));

    // Friday night into Saturday morning; every other day closed.
    const QString fridayNight = QStringLiteral("-;-;-;-;22:00-06:00;-;-");
    // An end earlier than the start lies on the following day: the range belongs to Friday the
    // 18th and closes on Saturday the 19th.
    QTest::newRow("past midnight, in the evening")
        << fridayNight << at(2026, 12, 18, 23, 30) << true << std::optional(at(2026, 12, 19, 6, 0));
    // Saturday's own field is closed, so the answer has to come from the range that began the day
    // before.
    QTest::newRow("past midnight, on the next morning")
        << fridayNight << at(2026, 12, 19, 5, 59) << true << std::optional(at(2026, 12, 19, 6, 0));
    // The only range of the week is over, so the search goes on to the next Friday, the 25th.
    QTest::newRow("past midnight, after its end")
        << fridayNight << at(2026, 12, 19, 6, 0) << false << std::optional(at(2026, 12, 25, 22, 0));
    // Monday's range ends at 07:00 on Tuesday, just as Tuesday's begins. The board stays open
    // through that moment, so it is no change; the next one is at 19:00.
    QTest::newRow("a night range running into the next day's range")
        << QStringLiteral("22:00-07:00;07:00-19:00;-;-;-;-;-") << at(2026, 12, 14, 23, 0) << true
        << std::optional(at(2026, 12, 15, 19, 0));
    // Equal start and end mean a whole day. Each day runs into the next, so no change is ever
    // found and the search has to end without one.
    QTest::newRow("round the clock")
        << everyDay(QStringLiteral("00:00-00:00")) << at(2026, 12, 14, 3, 0) << true
        << std::optional<QDateTime>();
    QTest::newRow("closed every day") << everyDay(QStringLiteral("-")) << at(2026, 12, 14, 12, 0)
                                      << false << std::optional<QDateTime>();

    // Summer time starts on Sunday 2026-03-29 (02:00 becomes 03:00) and ends on Sunday
    // 2026-10-25 (03:00 becomes 02:00): the board opens and closes at the times on the wall, not
    // 24 hours after the day before.
    QTest::newRow("summer time starts: the night before")
        << daily << at(2026, 3, 28, 19, 0) << false << std::optional(at(2026, 3, 29, 7, 0));
    QTest::newRow("summer time starts: after the skipped hour")
        << daily << at(2026, 3, 29, 3, 0) << false << std::optional(at(2026, 3, 29, 7, 0));
    QTest::newRow("summer time ends: the night before")
        << daily << at(2026, 10, 24, 19, 0) << false << std::optional(at(2026, 10, 25, 7, 0));
    // The clocks go back during this night, which makes the range nine hours long instead of
    // eight. Adding eight hours to 22:00 would close the board at 05:00.
    QTest::newRow("summer time ends: a night range closes at its time")
        << QStringLiteral("-;-;-;-;-;22:00-06:00;-") << at(2026, 10, 25, 5, 30) << true
        << std::optional(at(2026, 10, 25, 6, 0));
    // 02:30 does not exist on this day, as the clock jumps from 02:00 to 03:00. By 03:00 the board
    // must count as open.
    QTest::newRow("summer time starts: opening in the skipped hour")
        << QStringLiteral("-;-;-;-;-;-;02:30-10:00") << at(2026, 3, 29, 3, 0) << true
        << std::optional(at(2026, 3, 29, 10, 0));
}

void TestOpeningHours::openAndNextChange()
{
    QFETCH(QString, hours);
    QFETCH(QDateTime, now);
    QFETCH(bool, open);
    QFETCH(std::optional<QDateTime>, nextChange);

    // Stops a row whose time could not be built, for example for want of time zone data, before it
    // gives a misleading result.
    QVERIFY(now.isValid());
    const std::optional<WeekHours> week = WeekHours::fromText(hours);
    QVERIFY(week);
    QCOMPARE(week->isOpenAt(now), open);
    const std::optional<QDateTime> next = week->nextChangeAfter(now);
    // Must come first: it ensures that nextChange holds a value whenever next does, as the
    // comparisons below read both.
    QCOMPARE(next.has_value(), nextChange.has_value());
    if (next) {
        // Date and time are compared as wall clock readings, which is what the opening hours are
        // stated in.
        QCOMPARE(next->date(), nextChange->date());
        QCOMPARE(next->time(), nextChange->time());
        // The change really is one: the other state from then on.
        QCOMPARE(week->isOpenAt(*next), !open);
    }
}

void TestOpeningHours::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");

    QTest::newRow("the defaults") << WeekHours::defaults().toText() << true;
    QTest::newRow("one-digit hours and blanks")
        << QStringLiteral(" 7:00-19:30 ;-;-;-;-;-;- ") << true;
    // Six semicolons make seven fields, the last six of them empty.
    QTest::newRow("an empty field is a closed day") << QStringLiteral("07:00-19:00;;;;;;") << true;
    QTest::newRow("six days") << QStringLiteral("-;-;-;-;-;-") << false;
    QTest::newRow("eight days") << QStringLiteral("-;-;-;-;-;-;-;-") << false;
    // Hours go up to 23; an end at midnight is written as 00:00, as in the rows above.
    QTest::newRow("hour 24") << QStringLiteral("07:00-24:00;-;-;-;-;-;-") << false;
    QTest::newRow("minute 60") << QStringLiteral("07:60-19:00;-;-;-;-;-;-") << false;
    QTest::newRow("no end") << QStringLiteral("07:00;-;-;-;-;-;-") << false;
    QTest::newRow("a word") << QStringLiteral("zatvoreno;-;-;-;-;-;-") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestOpeningHours::fromText()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QCOMPARE(WeekHours::fromText(text).has_value(), readable);
}

void TestOpeningHours::textRoundTrip()
{
    const WeekHours defaults = WeekHours::defaults();
    QCOMPARE(defaults.toText(),
             QStringLiteral("07:00-19:00;07:00-19:00;07:00-19:00;07:00-19:00;07:00-19:00;"
                            "07:00-14:00;-"));
    // Compares the parsed week with the original object, so a detail that the text lost would
    // show.
    QCOMPARE(WeekHours::fromText(defaults.toText()), std::optional(defaults));
    const std::optional<WeekHours> night
        = WeekHours::fromText(QStringLiteral("-;-;-;-;22:05-06:10;;-"));
    QVERIFY(night);
    // The empty sixth field comes back as a dash: both spellings are read as a closed day, but
    // only the dash is written.
    QCOMPARE(night->toText(), QStringLiteral("-;-;-;-;22:05-06:10;-;-"));
    QCOMPARE(night->describe(),
             QStringLiteral("Mon closed, Tue closed, Wed closed, Thu closed, Fri 22:05-06:10, "
                            "Sat closed, Sun closed"));
}

QTEST_GUILESS_MAIN(TestOpeningHours)
#include "tst_openinghours.moc"
