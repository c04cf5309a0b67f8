#include "db/calllimits.h"
#include "db/callwatchdog.h"
#include "db/helperthread.h"
#include "gate.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;
using FbDetail::CallWatch;
namespace HelperThread = FbDetail::HelperThread;

namespace {

// Every helper has ended, those left behind included.
bool helpersEnded()
{
    return QTest::qWaitFor([] { return HelperThread::running() == 0; }, 5000);
}

} // namespace

// The waits that no call of the client bounds by itself: the watchdog's aborts, and the calls
// run on a helper thread where they can be left behind (an attach before it has an attachment to
// abort). No server takes part: the calls here stand in for the client's, blocking on a gate.
class TestCallWatchdog : public QObject
{
    Q_OBJECT

private slots:
    void abortUnderWayHoldsOnlyItsOwner();
    void callEndsInTime();
    void callLeftBehindAtItsLimit();
    void stopEndsTheWaitAtOnce();
    void leftBehindCallsAreBounded();
};

// An abort waits on the client library (here: on the gate). Meanwhile a stop and another watch go
// through at once, as the GUI thread's stop and the signal listener must; the owner's finish()
// waits for the abort, so that nothing touches its call once it has finished.
void TestCallWatchdog::abortUnderWayHoldsOnlyItsOwner()
{
    Gate gate;
    std::atomic<bool> aborting = false;
    std::atomic<bool> abortReturned = false;
    std::atomic<bool> finishReturned = false;
    bool finishedBeforeTheAbort = true;
    CallWatch::End end = CallWatch::End::InTime;
    std::thread owner([&] {
        CallWatch watch(
            [&] {
                aborting = true;
                gate.wait();
                abortReturned = true;
            },
            50ms);
        while (!aborting)
            std::this_thread::yield();
        end = watch.finish();
        finishedBeforeTheAbort = !abortReturned;
        finishReturned = true;
    });
    QTRY_VERIFY(aborting);

    const QThread identity; // never started: only its address marks its calls
    auto others = std::async(std::launch::async, [&identity] {
        FbDetail::stopCallsOnThread(&identity);
        FbDetail::forgetStoppedThread(&identity);
        CallWatch(0, shortCallLimit).finish();
    });
    const bool othersWentThrough = others.wait_for(2s) == std::future_status::ready;
    QTest::qWait(100);
    const bool ownerWaited = !finishReturned;
    gate.open();
    owner.join();
    others.wait();

    QVERIFY(othersWentThrough);
    QVERIFY(ownerWaited);
    QVERIFY(!finishedBeforeTheAbort);
    QCOMPARE(end, CallWatch::End::TimedOut);
}

void TestCallWatchdog::callEndsInTime()
{
    int value = 0;
    bool late = false;
    const HelperThread::End end
        = HelperThread::run([&value] { value = 42; }, [&late] { late = true; }, shortCallLimit);
    QCOMPARE(end, HelperThread::End::InTime);
    QCOMPARE(value, 42);
    QVERIFY(helpersEnded());
    QVERIFY(!late);
    QCOMPARE(HelperThread::leftBehind(), 0);
}

// The caller goes on at the limit; the helper finishes the call by itself, then lets go of what
// it brought too late.
void TestCallWatchdog::callLeftBehindAtItsLimit()
{
    auto gate = std::make_shared<Gate>();
    auto late = std::make_shared<std::atomic<bool>>(false);
    QElapsedTimer timer;
    timer.start();
    const HelperThread::End end
        = HelperThread::run([gate] { gate->wait(); }, [late] { *late = true; }, 200ms);
    const qint64 waited = timer.elapsed();
    QCOMPARE(end, HelperThread::End::TimedOut);
    QVERIFY2(waited >= 200 && waited < 1500, qPrintable(QString::number(waited)));
    QCOMPARE(HelperThread::leftBehind(), 1);
    QCOMPARE(HelperThread::running(), 1);
    QVERIFY(!*late);

    gate->open();
    QVERIFY(helpersEnded());
    QVERIFY(*late);
    QCOMPARE(HelperThread::leftBehind(), 0);
}

// A stopping board does not wait for a call it cannot cut: the wait ends at once, and the call is
// left behind.
void TestCallWatchdog::stopEndsTheWaitAtOnce()
{
    auto gate = std::make_shared<Gate>();
    std::atomic<QThread *> caller = nullptr;
    std::atomic<qint64> waited = -1;
    HelperThread::End end = HelperThread::End::InTime;
    std::thread waiting([&] {
        caller = QThread::currentThread();
        QElapsedTimer timer;
        timer.start();
        end = HelperThread::run([gate] { gate->wait(); }, [] {}, 60s);
        waited = timer.elapsed();
    });
    QTRY_VERIFY(caller.load());
    QTRY_COMPARE(HelperThread::running(), 1);
    QTest::qWait(200);
    FbDetail::stopCallsOnThread(caller);
    QTRY_VERIFY(waited >= 0);
    waiting.join();
    FbDetail::forgetStoppedThread(caller);
    gate->open();

    QCOMPARE(end, HelperThread::End::Stopped);
    QVERIFY2(waited < 200 + 1000, qPrintable(QString::number(waited)));
    QVERIFY(helpersEnded());
}

// A link that stays silent must not pile up threads: with mostLeftBehind calls left behind, the
// next one is not even started; once they have ended, calls run again.
void TestCallWatchdog::leftBehindCallsAreBounded()
{
    auto gate = std::make_shared<Gate>();
    for (int i = 0; i < HelperThread::mostLeftBehind; ++i)
        QCOMPARE(HelperThread::run([gate] { gate->wait(); }, [] {}, 20ms),
                 HelperThread::End::TimedOut);
    QCOMPARE(HelperThread::leftBehind(), HelperThread::mostLeftBehind);

    bool started = false;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(HelperThread::run([&started] { started = true; }, [] {}, shortCallLimit),
             HelperThread::End::NotStarted);
    QVERIFY(timer.elapsed() < 100);
    QVERIFY(!started);
    QCOMPARE(HelperThread::running(), HelperThread::mostLeftBehind);

    gate->open();
    QVERIFY(helpersEnded());
    QCOMPARE(HelperThread::leftBehind(), 0);
    QCOMPARE(HelperThread::run([&started] { started = true; }, [] {}, shortCallLimit),
             HelperThread::End::InTime);
    QVERIFY(started);
    QVERIFY(helpersEnded());
}

QTEST_GUILESS_MAIN(TestCallWatchdog)
#include "tst_callwatchdog.moc"
