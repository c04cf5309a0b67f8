/*
 * Exercises the board's repeating timer through its public calls and through the QTimer found
 * beneath it. A new timer is made before each test and deleted after it, so no interval, enabled
 * state or paused countdown passes from one test to the next. Tests set an interval, enable,
 * disable, pause or resume, and then read the inner timer's state or count timeout signals with a
 * spy. The conversion from seconds to milliseconds is checked last, as a free function that needs
 * no timer.
 */
#include "platform/boardtimer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <limits>

// The countdown is checked through the QTimer the board timer drives: its remaining time shows
// whether a call started a fresh countdown, without timing anything.
class TestBoardTimer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startsDisabled();
    void firesRepeatedlyWhileEnabled();
    void disablingCancelsThePendingTick();
    void enablingStartsAFreshCountdown();
    void enablingARunningTimerChangesNothing();
    void newIntervalRestartsAnEnabledTimer();
    void sameIntervalChangesNothing();
    void newIntervalOnADisabledTimerCountsFromTheNextStart();
    void nonPositiveIntervalNeverFires_data();
    void nonPositiveIntervalNeverFires();
    void positiveIntervalAfterZeroStarts();
    void hugeIntervalIsClamped();
    void resumeGoesOnWhereThePauseLeftOff();
    void firstTickAfterResumeThenTheFullInterval();
    void resumingATimerThatWasNotRunningStartsAfresh();
    void secondsToMs_data();
    void secondsToMs();

private:
    // Finds the inner timer by searching the board timer's children, so it works only while that
    // QTimer stays in its object tree. The pointer belongs to the board timer and must not outlive
    // it.
    QTimer *driven() const { return m_timer->findChild<QTimer *>(); }
    // Lets some time pass so that a fresh countdown can be told from a running one.
    static void letTimePass() { QTest::qWait(30); }

    // Has no parent, so cleanup() must delete it. QTest calls init() and cleanup() around every
    // data row too, which gives each row its own timer.
    BoardTimer *m_timer = nullptr;
};

void TestBoardTimer::init()
{
    m_timer = new BoardTimer;
    // The tests use driven() without a null check; a failure here keeps QTest from running the
    // test function at all.
    QVERIFY(driven());
}

void TestBoardTimer::cleanup()
{
    delete m_timer;
    m_timer = nullptr;
}

void TestBoardTimer::startsDisabled()
{
    QVERIFY(!m_timer->isEnabled());
    QVERIFY(!driven()->isActive());
}

void TestBoardTimer::firesRepeatedlyWhileEnabled()
{
    QSignalSpy spy(m_timer, &BoardTimer::timeout);
    m_timer->setIntervalMs(5);
    m_timer->setEnabled(true);
    // Three ticks rule out a timer that fires once and stops. The macro runs the event loop while
    // it waits, which the timer needs in order to fire.
    QTRY_VERIFY(spy.count() >= 3);

    m_timer->setEnabled(false);
    // Forgets the ticks of the first run, so that the next check counts only those after enabling
    // again.
    spy.clear();
    m_timer->setEnabled(true);
    QTRY_VERIFY(spy.count() >= 2);
}

void TestBoardTimer::disablingCancelsThePendingTick()
{
    QSignalSpy spy(m_timer, &BoardTimer::timeout);
    m_timer->setIntervalMs(20);
    m_timer->setEnabled(true);
    m_timer->setEnabled(false);
    QVERIFY(!m_timer->isEnabled());
    QVERIFY(!driven()->isActive());
    // Five times the interval, so a tick that was still pending would show up in the spy.
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
}

void TestBoardTimer::enablingStartsAFreshCountdown()
{
    m_timer->setIntervalMs(100000);
    m_timer->setEnabled(true);
    letTimePass();
    m_timer->setEnabled(false);
    m_timer->setEnabled(true);
    QVERIFY(driven()->isActive());
    // A countdown that had merely gone on would be at about 99970 after the 30 ms wait. More than
    // 99980 therefore means a new start, with 20 ms to spare for a slow machine.
    QVERIFY(driven()->remainingTime() > 99980);
}

void TestBoardTimer::enablingARunningTimerChangesNothing()
{
    m_timer->setIntervalMs(100000);
    m_timer->setEnabled(true);
    letTimePass();
    const int before = driven()->remainingTime();
    // Makes sure that time has visibly passed. Otherwise a restart to 100000 could not be told
    // from the old countdown in the last check.
    QVERIFY(before < 99990);
    m_timer->setEnabled(true);
    QVERIFY(m_timer->isEnabled());
    // Equality is allowed because both readings may fall within the same millisecond.
    QVERIFY(driven()->remainingTime() <= before);
}

void TestBoardTimer::newIntervalRestartsAnEnabledTimer()
{
    m_timer->setIntervalMs(100000);
    m_timer->setEnabled(true);
    letTimePass();
    m_timer->setIntervalMs(200000);
    QCOMPARE(m_timer->intervalMs(), qint64(200000));
    QVERIFY(driven()->remainingTime() > 199980);

    // Also to a shorter interval: a full countdown of the new interval, which then fires.
    QSignalSpy spy(m_timer, &BoardTimer::timeout);
    // Leaves the 200000 ms countdown far from its end, so a tick within the macro's time limit can
    // only come from the new interval.
    m_timer->setIntervalMs(10);
    QTRY_VERIFY(spy.count() >= 1);
}

void TestBoardTimer::sameIntervalChangesNothing()
{
    m_timer->setIntervalMs(100000);
    m_timer->setEnabled(true);
    letTimePass();
    const int before = driven()->remainingTime();
    m_timer->setIntervalMs(100000);
    // Setting the value it already has must not restart the countdown; a restart would lift the
    // remaining time back above the earlier reading.
    QVERIFY(driven()->remainingTime() <= before);
}

void TestBoardTimer::newIntervalOnADisabledTimerCountsFromTheNextStart()
{
    m_timer->setIntervalMs(100000);
    m_timer->setIntervalMs(50000);
    QVERIFY(!driven()->isActive());
    m_timer->setEnabled(true);
    QVERIFY(driven()->isActive());
    // The second interval replaced the first while the timer was stopped, so only 50000 reaches
    // the countdown.
    QCOMPARE(driven()->interval(), 50000);
    QVERIFY(driven()->remainingTime() > 49980);
}

void TestBoardTimer::nonPositiveIntervalNeverFires_data()
{
    QTest::addColumn<qint64>("interval");
    // Picks the order of the calls: true sets the interval on a stopped timer, false changes it
    // under a running one.
    QTest::addColumn<bool>("setBeforeEnabling");
    QTest::newRow("0, then enabled") << qint64(0) << true;
    QTest::newRow("0 while enabled") << qint64(0) << false;
    QTest::newRow("negative, then enabled") << qint64(-5000) << true;
    QTest::newRow("negative while enabled") << qint64(-1) << false;
    // The low 32 bits of this value are all zero, so cutting it down to an int would turn it into
    // a zero interval.
    QTest::newRow("below 32 bits") << std::numeric_limits<qint64>::min() << false;
}

void TestBoardTimer::nonPositiveIntervalNeverFires()
{
    QFETCH(qint64, interval);
    QFETCH(bool, setBeforeEnabling);

    QSignalSpy spy(m_timer, &BoardTimer::timeout);
    if (setBeforeEnabling) {
        m_timer->setIntervalMs(interval);
        m_timer->setEnabled(true);
    } else {
        // Starts a real 5 ms countdown that the next interval has to stop. The event loop does not
        // run between these calls, so no tick can reach the spy before the change.
        m_timer->setIntervalMs(5);
        m_timer->setEnabled(true);
        m_timer->setIntervalMs(interval);
    }
    QVERIFY(m_timer->isEnabled());
    // The interval is reported as it was given, and the timer still counts as enabled although
    // nothing is running.
    QCOMPARE(m_timer->intervalMs(), interval);
    QVERIFY(!driven()->isActive());
    // A zero-interval QTimer would fire on every pass of the event loop.
    QTest::qWait(50);
    QCOMPARE(spy.count(), 0);
}

void TestBoardTimer::positiveIntervalAfterZeroStarts()
{
    QSignalSpy spy(m_timer, &BoardTimer::timeout);
    m_timer->setIntervalMs(0);
    m_timer->setEnabled(true);
    // The timer stayed enabled through the zero interval, so a positive one starts it without
    // another setEnabled() call.
    m_timer->setIntervalMs(5);
    QTRY_VERIFY(spy.count() >= 1);
}

void TestBoardTimer::hugeIntervalIsClamped()
{
    QSignalSpy spy(m_timer, &BoardTimer::timeout);
    // Gives 3000000000 ms, above the int limit of 2147483647 that a QTimer interval has. The
    // leading colons reach the free function, which the test slot of the same name would otherwise
    // hide.
    const qint64 huge = ::secondsToMs(3000000);
    m_timer->setIntervalMs(huge);
    m_timer->setEnabled(true);
    QCOMPARE(m_timer->intervalMs(), huge);
    QVERIFY(driven()->isActive());
    // Only the inner timer gets the limited value; intervalMs() still returns the full one.
    QCOMPARE(driven()->interval(), std::numeric_limits<int>::max());
    QVERIFY(driven()->remainingTime() > std::numeric_limits<int>::max() - 1000);
    QTest::qWait(50);
    QCOMPARE(spy.count(), 0);

    // The limit holds for a change under a running timer too. Cut down to 32 bits, this value
    // would be -1.
    m_timer->setIntervalMs(std::numeric_limits<qint64>::max());
    QCOMPARE(driven()->interval(), std::numeric_limits<int>::max());
}

void TestBoardTimer::resumeGoesOnWhereThePauseLeftOff()
{
    m_timer->setIntervalMs(60000);
    m_timer->setEnabled(true);
    letTimePass();
    m_timer->pause();
    QVERIFY(!m_timer->isEnabled());
    QVERIFY(!driven()->isActive());
    // A paused timer reports -1, as a stopped QTimer does, and not the rest it has kept for
    // resume().
    QCOMPARE(m_timer->remainingMs(), -1);
    letTimePass();
    m_timer->resume();
    QVERIFY(m_timer->isEnabled());
    QVERIFY(driven()->isActive());
    // Not a fresh countdown: what was left when it paused, at most.
    QVERIFY2(m_timer->remainingMs() <= 60000 - 30,
             qPrintable(QString::number(m_timer->remainingMs())));
}

void TestBoardTimer::firstTickAfterResumeThenTheFullInterval()
{
    QSignalSpy ticks(m_timer, &BoardTimer::timeout);
    m_timer->setIntervalMs(400);
    m_timer->setEnabled(true);
    // Uses up 250 of the 400 ms, so at most 150 are left to resume with.
    QTest::qWait(250);
    m_timer->pause();
    m_timer->resume();
    QVERIFY(m_timer->remainingMs() <= 400 - 250);
    // Returns as soon as the tick arrives, so the remaining time is read near the start of the
    // next countdown. A timer that kept the shortened interval would have at most 150 ms left
    // there, well below the 300 asked for.
    QVERIFY(ticks.wait(2000));
    // The tick that ends the rest of the paused countdown starts a full one again.
    QVERIFY2(m_timer->remainingMs() > 400 - 100,
             qPrintable(QString::number(m_timer->remainingMs())));
    // The pause must have cancelled the original countdown, or its tick would be counted as well.
    QCOMPARE(ticks.size(), 1);
}

void TestBoardTimer::resumingATimerThatWasNotRunningStartsAfresh()
{
    m_timer->setIntervalMs(60000);
    // Nothing was running, so there is no rest to keep; resume() then enables the timer with the
    // whole 60000 ms.
    m_timer->pause();
    m_timer->resume();
    QVERIFY(m_timer->isEnabled());
    QVERIFY(m_timer->remainingMs() > 60000 - 30);
}

void TestBoardTimer::secondsToMs_data()
{
    QTest::addColumn<qint32>("seconds");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("default refresh") << 180 << qint64(180000);
    QTest::newRow("zero") << 0 << qint64(0);
    QTest::newRow("negative") << -5 << qint64(-5000);
    QTest::newRow("beyond 32-bit milliseconds") << 3000000 << qint64(3000000000);
    // The product needs 64 bits: the factor of 1000 must be applied after widening, since a 32-bit
    // multiplication would overflow in this row and the next.
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << qint64(2147483647000);
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << qint64(-2147483648000);
}

void TestBoardTimer::secondsToMs()
{
    QFETCH(qint32, seconds);
    QFETCH(qint64, ms);
    QCOMPARE(::secondsToMs(seconds), ms);
}

QTEST_GUILESS_MAIN(TestBoardTimer)
#include "tst_boardtimer.moc"
