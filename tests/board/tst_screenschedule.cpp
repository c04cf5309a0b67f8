/*
 * Checks when the board's screen is lit, by moving a test clock by hand instead of waiting. Qt
 * Test calls init() before each data row, so a row starts from fresh settings with hours of
 * 07:00-19:00. A test then builds its own schedule on the shared settings and clock, sets
 * clock.now, reports a person or a dialog where needed, and asks litNow(). The answer depends on
 * the clock at the moment of the question, so clock.now has to be set before each call whose time
 * matters.
 */
#include "board/screenschedule.h"
#include "platform/boardsettings.h"
#include "platform/clock.h"
#include "testclock.h"

#include <QTest>

namespace {

// 2026-12-14 is a Monday; the board's hours are 07:00-19:00 on every day.
QDateTime monday(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, 14), QTime(hour, minute, second));
}

} // namespace

class TestScreenSchedule : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void followsTheClock_data();
    void followsTheClock();
    void personKeepsItLitForFiveMinutes_data();
    void personKeepsItLitForFiveMinutes();
    void clockSetBackAfterAnInput();
    void dialogHoldsItLit();

private:
    // Both are handed to each schedule and, as members, outlive the local schedules built on them.
    BoardSettings settings;
    TestClock clock;
};

// Resets the settings only. The clock keeps the time of the previous row, so a test sets it before
// its first check.
void TestScreenSchedule::init()
{
    settings = BoardSettings();
    settings.ScreenOffOutsideHours = true;
    // Seven equal entries joined by semicolons, one per day. The result is dereferenced unchecked,
    // so this text must stay one that fromText() accepts.
    settings.OpeningHours
        = *WeekHours::fromText(QStringList(7, QStringLiteral("07:00-19:00")).join(u';'));
}

// Each check reads the clock afresh: a clock set back or forward between two checks gives the
// state of the new time at the second.
void TestScreenSchedule::followsTheClock_data()
{
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<bool>("litFirst");
    QTest::addColumn<QDateTime>("second");
    QTest::addColumn<bool>("litSecond");

    QTest::newRow("switched off: lit at night too")
        << false << monday(12, 0) << true << monday(23, 0) << true;
    // The hours include their start and exclude their end: 18:59:59 is lit and 19:00:00 dark,
    // while in the next row 06:59:59 is dark and 07:00:00 lit.
    QTest::newRow("closing time passes")
        << true << monday(18, 59, 59) << true << monday(19, 0) << false;
    QTest::newRow("opening time passes")
        << true << monday(6, 59, 59) << false << monday(7, 0) << true;
    QTest::newRow("clock set forward past closing")
        << true << monday(12, 0) << true << monday(20, 0) << false;
    QTest::newRow("clock set forward into the hours")
        << true << monday(5, 0) << false << monday(8, 0) << true;
    QTest::newRow("clock set back into the hours")
        << true << monday(23, 0) << false << monday(10, 0) << true;
    QTest::newRow("clock set back before opening")
        << true << monday(8, 0) << true << monday(6, 0) << false;
}

void TestScreenSchedule::followsTheClock()
{
    QFETCH(bool, switchedOn);
    QFETCH(QDateTime, first);
    QFETCH(bool, litFirst);
    QFETCH(QDateTime, second);
    QFETCH(bool, litSecond);

    // Overrides the value from init() before the schedule is built, so the row holds whether or
    // not the schedule copies its settings.
    settings.ScreenOffOutsideHours = switchedOn;
    ScreenSchedule schedule(settings, clock);
    clock.now = first;
    QCOMPARE(schedule.litNow(), litFirst);
    clock.now = second;
    QCOMPARE(schedule.litNow(), litSecond);
}

void TestScreenSchedule::personKeepsItLitForFiveMinutes_data()
{
    QTest::addColumn<QDateTime>("input");
    QTest::addColumn<QDateTime>("check");
    QTest::addColumn<bool>("lit");

    QTest::newRow("at the input") << monday(21, 0) << monday(21, 0) << true;
    QTest::newRow("just under five minutes later") << monday(21, 0) << monday(21, 4, 59) << true;
    // The limit itself is already too late: 21:04:59 is lit, 21:05:00 is not.
    QTest::newRow("five minutes later") << monday(21, 0) << monday(21, 5) << false;
    QTest::newRow("clock set forward after the input") << monday(21, 0) << monday(23, 0) << false;
}

void TestScreenSchedule::personKeepsItLitForFiveMinutes()
{
    QFETCH(QDateTime, input);
    QFETCH(QDateTime, check);
    QFETCH(bool, lit);

    ScreenSchedule schedule(settings, clock);
    clock.now = input;
    // Dark before the input, so light at the check can only come from personSeen().
    QVERIFY(!schedule.litNow());
    schedule.personSeen();
    clock.now = check;
    QCOMPARE(schedule.litNow(), lit);
}

// A clock set back behind the last input does not keep the screen lit for the hours it went
// back: the five minutes count from the first check after it.
void TestScreenSchedule::clockSetBackAfterAnInput()
{
    ScreenSchedule schedule(settings, clock);
    clock.now = monday(23, 0);
    schedule.personSeen();
    clock.now = monday(20, 0);
    // This check also starts the count. Without it the five minutes would run from the check at
    // 20:04:59, and 20:05 would still be lit.
    QVERIFY(schedule.litNow());
    clock.now = monday(20, 4, 59);
    QVERIFY(schedule.litNow());
    clock.now = monday(20, 5);
    QVERIFY(!schedule.litNow());
}

void TestScreenSchedule::dialogHoldsItLit()
{
    ScreenSchedule schedule(settings, clock);
    clock.now = monday(21, 0);
    schedule.hold();
    // Two hours on, far past the five minutes an input gives, so only the hold can explain the
    // light. Releasing it darkens the screen at once, with no five minutes added.
    clock.now = monday(23, 0);
    QVERIFY(schedule.litNow());
    schedule.release();
    QVERIFY(!schedule.litNow());
}

QTEST_GUILESS_MAIN(TestScreenSchedule)
#include "tst_screenschedule.moc"
