#include "db/databasethread.h"
#include "gate.h"
#include "loglines.h"
#include "testclock.h"

#include <QObject>
#include <QTest>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The answers a receiver got, in order.
struct Answers
{
    QObject receiver;
    QList<int> values;
};

} // namespace

// The GUI does not trust the database thread to answer: a request that raises, or whose answer
// does not come within its limit, is answered with its failure value, once; a stopped thread
// answers nothing more. No database is needed: the requests stand in for the board's.
class TestDatabaseThread : public QObject
{
    Q_OBJECT

private slots:
    void answerComesOnce();
    void raisingRequestAnswersItsFailure_data();
    void raisingRequestAnswersItsFailure();
    void noAnswerInTimeAnswersItsFailure();
    void stoppedThreadAnswersNothing();
    void threadLeftByStopStaysCounted();
};

void TestDatabaseThread::answerComesOnce()
{
    DatabaseThread database;
    Answers answers;
    database.runThenCallback(
        &answers.receiver, [](BoardDatabase &) { return 7; },
        [&answers](int value) { answers.values.append(value); }, -1);
    QTRY_COMPARE(answers.values, QList<int> { 7 });
    QTest::qWait(100);
    QCOMPARE(answers.values, QList<int> { 7 });
}

void TestDatabaseThread::raisingRequestAnswersItsFailure_data()
{
    QTest::addColumn<bool>("standard");
    QTest::newRow("a standard exception") << true;
    QTest::newRow("anything else") << false;
}

void TestDatabaseThread::raisingRequestAnswersItsFailure()
{
    QFETCH(bool, standard);
    DatabaseThread database;
    Answers answers;
    const LogLines log;
    database.runThenCallback(
        &answers.receiver,
        [standard](BoardDatabase &) -> int {
            if (standard)
                throw std::runtime_error("broken");
            throw 42;
        },
        [&answers](int value) { answers.values.append(value); }, -1);
    // The thread goes on with the next request.
    database.runThenCallback(
        &answers.receiver, [](BoardDatabase &) { return 8; },
        [&answers](int value) { answers.values.append(value); }, -1);
    QTRY_COMPARE(answers.values, (QList<int> { -1, 8 }));
    QCOMPARE(log.containing(QStringLiteral("A request to the database thread failed: ")),
             QStringList { standard
                               ? QStringLiteral("A request to the database thread failed: broken")
                               : QStringLiteral("A request to the database thread failed: an "
                                                "exception that is not a standard one") });
}

// The thread is held in a request; the one sent after it counts as failed at its deadline (the
// clock moved on past it), and its answer, when it comes after all, is dropped.
void TestDatabaseThread::noAnswerInTimeAnswersItsFailure()
{
    TestClock clock;
    DatabaseThread database(clock);
    Answers answers;
    auto gate = std::make_shared<Gate>();
    database.run([gate](BoardDatabase &) { gate->wait(); });
    QTest::ignoreMessage(QtCriticalMsg,
                         "The database thread has not answered a request within 150 s; it "
                         "counts as failed");
    database.runThenCallback(
        &answers.receiver, [](BoardDatabase &) { return 9; },
        [&answers](int value) { answers.values.append(value); }, -1);
    QTest::qWait(1500);
    QVERIFY(answers.values.isEmpty());

    clock.skippedMs = answerLimit.count();
    QTRY_COMPARE(answers.values, QList<int> { -1 });
    gate->open();
    QTest::qWait(300);
    QCOMPARE(answers.values, QList<int> { -1 });
}

// Stopped while a request is on its way: neither its answer nor its failure comes.
void TestDatabaseThread::stoppedThreadAnswersNothing()
{
    TestClock clock;
    DatabaseThread database(clock);
    Answers answers;
    auto gate = std::make_shared<Gate>();
    database.runThenCallback(
        &answers.receiver,
        [gate](BoardDatabase &) {
            gate->wait();
            return 10;
        },
        [&answers](int value) { answers.values.append(value); }, -1);
    std::thread opener([gate] {
        std::this_thread::sleep_for(200ms);
        gate->open();
    });
    database.stop();
    opener.join();
    clock.skippedMs = answerLimit.count();
    QTest::qWait(1500);
    QVERIFY(answers.values.isEmpty());
}

// A thread that stop() could not wait for counts as still running, also once it has ended by
// itself: the program must end without tearing down what it may have used until the very end.
void TestDatabaseThread::threadLeftByStopStaysCounted()
{
    const int before = DatabaseThread::stillRunning();
    auto gate = std::make_shared<Gate>();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    {
        DatabaseThread database;
        database.run([gate, ended](BoardDatabase &) {
            gate->wait();
            *ended = true;
        });
        QTest::ignoreMessage(QtWarningMsg,
                             "The database thread is still in a call that cannot be cut short; "
                             "the board goes on without it");
        database.stop();
    }
    QCOMPARE(DatabaseThread::stillRunning(), before + 1);
    gate->open();
    QTRY_VERIFY(*ended);
    QTest::qWait(200);
    QCOMPARE(DatabaseThread::stillRunning(), before + 1);
}

QTEST_GUILESS_MAIN(TestDatabaseThread)
#include "tst_databasethread.moc"
