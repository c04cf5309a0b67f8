#include "board/boardcycle.h"
#include "platform/boardsettings.h"
#include "platform/boardtimer.h"
#include "platform/clock.h"
#include "testclock.h"

#include <QDateTime>
#include <QTest>

// A board whose pages hold three rows each, recording what the cycle asked of it and the state
// of the two timers at that moment. (Outside an anonymous namespace: the suite holds one.)
class FakeBoard : public BoardCycleHost
{
public:
    FakeBoard(BoardTimer &refresh, BoardTimer &page)
        : m_refresh(refresh)
        , m_page(page)
    { }

    BoardCycle *cycle = nullptr;
    int rows = 7;
    bool loadSucceeds = true;
    // The board answers a load as soon as it is asked; otherwise the test answers it.
    bool answerAtOnce = true;
    QStringList calls;
    QList<QDateTime> loadPeriod;
    bool timersRanDuringLoad = true;

    void startLoad(const QDateTime &dayStart, const QDateTime &dayEnd) override
    {
        calls << QStringLiteral("load");
        loadPeriod = { dayStart, dayEnd };
        timersRanDuringLoad = m_refresh.isEnabled() || m_page.isEnabled();
        if (answerAtOnce)
            cycle->loadEnded(loadSucceeds);
    }
    void firstLoadEnded() override { calls << QStringLiteral("first load ended"); }
    void FillPage(int start) override
    {
        calls << QStringLiteral("fill %1").arg(start);
        pageRows = rows > 0;
        if (rows == 0)
            return;
        const int first = qMax(start, 1);
        cycle->page.PageStart = qMin(first + 2, rows);
        ++cycle->page.PageNumber;
    }
    void focusFirstRow() override { calls << QStringLiteral("focus"); }
    void showMessagesView(bool show) override
    {
        calls << (show ? QStringLiteral("messages") : QStringLiteral("grid"));
    }
    int dayRowCount() const override { return rows; }
    bool pageIsEmpty() const override { return !pageRows; }
    bool pageRows = false;

private:
    BoardTimer &m_refresh;
    BoardTimer &m_page;
};

class TestBoardCycle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstShowBuildsTheFirstPageOnlyWhenLoaded_data();
    void firstShowBuildsTheFirstPageOnlyWhenLoaded();
    void pagesTurnThenStartOver();
    void messagesPanelComesBetweenCycles();
    void reloadStopsBothTimersAndRestartsThem();
    void reloadRestartsTimersWhenTheLoadFails();
    void oneLoadAtATime();
    void heldCycleStartsNoTimerWhenALoadEnds();
    void asleepNothingLoadsOrTurns();
    void wakeLoadsAndPutsUpTheFirstPage_data();
    void wakeLoadsAndPutsUpTheFirstPage();
    void pageOnScreenFollowsTheLoad_data();
    void pageOnScreenFollowsTheLoad();
    void emptyDayStartsOverAtEveryTick_data();
    void emptyDayStartsOverAtEveryTick();
    void optionsTurnedOffWhileMessagesShowLeaveAtNextTick();
    void reloadAsksForTheWholeOfToday();
    void reloadFollowsTheDayPastMidnight();
    void reloadKeepsThePageCountdown_data();
    void reloadKeepsThePageCountdown();
    void reloadShowsTheFirstPageOfAnEmptyBoard_data();
    void reloadShowsTheFirstPageOfAnEmptyBoard();
    void firstPageIsBuiltAgainWhenTheGridResizesBeforeTheFirstTurn();

private:
    // As the board starts: the load before the first show, then the first show.
    void startBoard();

    TestClock clock;
    BoardSettings settings;
    std::unique_ptr<BoardTimer> refresh;
    std::unique_ptr<BoardTimer> pageTimer;
    std::unique_ptr<FakeBoard> board;
    std::unique_ptr<BoardCycle> cycle;
};

void TestBoardCycle::init()
{
    settings = BoardSettings();
    settings.PageRefInterval = 60;
    settings.MsgsShowPeriod = 45;
    refresh = std::make_unique<BoardTimer>();
    pageTimer = std::make_unique<BoardTimer>();
    refresh->setIntervalMs(180000);
    pageTimer->setIntervalMs(60000);
    board = std::make_unique<FakeBoard>(*refresh, *pageTimer);
    clock.now = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    cycle = std::make_unique<BoardCycle>(*board, settings, *refresh, *pageTimer, clock);
    board->cycle = cycle.get();
}

void TestBoardCycle::startBoard()
{
    cycle->loadBeforeFirstShow();
    cycle->showFirstPage();
}

void TestBoardCycle::cleanup()
{
    cycle.reset();
    board.reset();
    pageTimer.reset();
    refresh.reset();
}

void TestBoardCycle::firstShowBuildsTheFirstPageOnlyWhenLoaded_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("loaded") << true
                            << QStringList { "load", "first load ended", "fill 0", "focus" };
    QTest::newRow("load failed") << false << QStringList { "load", "first load ended" };
}

void TestBoardCycle::firstShowBuildsTheFirstPageOnlyWhenLoaded()
{
    QFETCH(bool, loaded);
    QFETCH(QStringList, calls);
    board->loadSucceeds = loaded;
    startBoard();
    QCOMPARE(board->calls, calls);
    QCOMPARE(pageTimer->isEnabled(), loaded);
    QCOMPARE(cycle->page.PageNumber, loaded ? 1 : 0);
}

void TestBoardCycle::pagesTurnThenStartOver()
{
    startBoard();
    QCOMPARE(cycle->page.PageStart, 3);
    board->calls.clear();

    cycle->tmrPageTimer();
    cycle->tmrPageTimer();
    QCOMPARE(board->calls, (QStringList { "fill 4", "focus", "fill 7", "focus" }));
    QCOMPARE(cycle->page.PageStart, 7);
    QCOMPARE(cycle->page.PageNumber, 3);
    QVERIFY(pageTimer->isEnabled());

    // Past the last row the cycle starts over at the first page; without messages the grid
    // stays and the page numbers begin again.
    board->calls.clear();
    cycle->tmrPageTimer();
    QCOMPARE(board->calls, (QStringList { "fill 0", "focus" }));
    QCOMPARE(cycle->page.PageNumber, 1);
    QVERIFY(!cycle->MessagesShown);
    QCOMPARE(pageTimer->intervalMs(), 60000);
}

void TestBoardCycle::messagesPanelComesBetweenCycles()
{
    settings.ShowMessages = true;
    board->rows = 3;
    startBoard();
    board->calls.clear();

    cycle->tmrPageTimer();
    QCOMPARE(board->calls, QStringList { "messages" });
    QVERIFY(cycle->MessagesShown);
    QCOMPARE(cycle->page.PageStart, 0);
    QCOMPARE(cycle->page.PageNumber, 0);
    QCOMPARE(pageTimer->intervalMs(), 45000);
    QVERIFY(pageTimer->isEnabled());

    board->calls.clear();
    cycle->tmrPageTimer();
    QCOMPARE(board->calls, (QStringList { "grid", "fill 0", "focus" }));
    QVERIFY(!cycle->MessagesShown);
    QCOMPARE(cycle->page.PageNumber, 1);
    QCOMPARE(pageTimer->intervalMs(), 60000);
    QVERIFY(pageTimer->isEnabled());
}

// The page timer and the reload timer wait while the load runs, and go on when it has ended.
void TestBoardCycle::reloadStopsBothTimersAndRestartsThem()
{
    startBoard();
    // Holds the page countdown: the reload must stop it all the same.
    const int pageStart = cycle->page.PageStart;
    board->calls.clear();
    refresh->setEnabled(true);
    board->answerAtOnce = false;

    cycle->tmrRefreshDataTimer();
    QCOMPARE(board->calls, QStringList { "load" });
    QVERIFY(!board->timersRanDuringLoad);
    QVERIFY(cycle->isLoading());
    QVERIFY(!refresh->isEnabled());
    QVERIFY(!pageTimer->isEnabled());

    cycle->loadEnded(true);
    QVERIFY(!cycle->isLoading());
    QVERIFY(refresh->isEnabled());
    QVERIFY(pageTimer->isEnabled());
    // The page on screen stays; the next turn goes on after it.
    QCOMPARE(board->calls, QStringList { "load" });
    QCOMPARE(cycle->page.PageStart, pageStart);
}

// The board waits with an empty grid when the first load failed; a reload that fails still
// leaves both timers running, so the board recovers at a later reload.
void TestBoardCycle::reloadRestartsTimersWhenTheLoadFails()
{
    board->loadSucceeds = false;
    startBoard();
    QVERIFY(!pageTimer->isEnabled());
    cycle->tmrRefreshDataTimer();
    QVERIFY(refresh->isEnabled());
    QVERIFY(pageTimer->isEnabled());
}

// One load at a time: a reload that falls due, or a connection that comes back, while a load
// runs is not made twice.
void TestBoardCycle::oneLoadAtATime()
{
    startBoard();
    refresh->setEnabled(true);
    board->answerAtOnce = false;
    board->calls.clear();
    cycle->tmrRefreshDataTimer();
    cycle->tmrRefreshDataTimer();
    cycle->reloadNow();
    QCOMPARE(board->calls, QStringList { "load" });
    cycle->loadEnded(true);
    cycle->tmrRefreshDataTimer();
    QCOMPARE(board->calls, (QStringList { "load", "load" }));
}

// Dark outside the opening hours: the messages panel gives way to the (empty) grid, the page
// state starts over, neither timer runs, and neither a tick nor a load from before the dark
// starts anything.
void TestBoardCycle::asleepNothingLoadsOrTurns()
{
    startBoard();
    refresh->setEnabled(true);
    cycle->MessagesShown = true;
    board->answerAtOnce = false;
    cycle->tmrRefreshDataTimer();
    board->calls.clear();
    cycle->sleep();
    QCOMPARE(board->calls, QStringList { "grid" });
    QVERIFY(!cycle->MessagesShown);
    QCOMPARE(cycle->page.PageStart, 0);
    QCOMPARE(cycle->page.PageNumber, 0);
    cycle->loadEnded(true);
    cycle->tmrRefreshDataTimer();
    cycle->reloadNow();
    QCOMPARE(board->calls, QStringList { "grid" });
    QVERIFY(!refresh->isEnabled());
    QVERIFY(!pageTimer->isEnabled());
    QCOMPARE(pageTimer->intervalMs(), 60000);
}

void TestBoardCycle::wakeLoadsAndPutsUpTheFirstPage_data()
{
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("loaded") << true << QStringList { "load", "fill 0", "focus" };
    // As after any failed load: nothing on the page, the timers run.
    QTest::newRow("load failed") << false << QStringList { "load" };
}

void TestBoardCycle::wakeLoadsAndPutsUpTheFirstPage()
{
    QFETCH(bool, loads);
    QFETCH(QStringList, calls);

    startBoard();
    refresh->setEnabled(true);
    cycle->sleep();
    board->calls.clear();
    board->loadSucceeds = loads;
    cycle->wake();
    QCOMPARE(board->calls, calls);
    QVERIFY(refresh->isEnabled());
    QVERIFY(pageTimer->isEnabled());
    QCOMPARE(cycle->isAsleep(), false);
}

// While a dialog holds the board's timers, a load that ends starts none of them and leaves the
// page on screen, a new day's included; the dialog starts the timers when it closes.
void TestBoardCycle::heldCycleStartsNoTimerWhenALoadEnds()
{
    startBoard();
    refresh->setEnabled(true);
    board->answerAtOnce = false;
    cycle->tmrRefreshDataTimer();
    cycle->hold();
    clock.now = clock.now.addDays(1);
    board->calls.clear();
    cycle->loadEnded(true);
    QVERIFY(!refresh->isEnabled());
    QVERIFY(!pageTimer->isEnabled());
    QVERIFY(board->calls.isEmpty());
    cycle->release();
}

// The screen shows the day it says: a load that brings a new day puts that day's first page up
// at once (rather than leaving the day before on screen until the next turn), and a board whose
// pages never turn puts the first page up again at every load, so a change reaches the screen.
// An ordinary reload leaves the page on screen until its turn; the messages panel stays for its
// period. A load that ends while the options dialog holds the cycle leaves the page on screen;
// the page turn after the dialog has closed then puts up the new day's first page, not the
// page after the old one.
void TestBoardCycle::pageOnScreenFollowsTheLoad_data()
{
    QTest::addColumn<int>("pageRefInterval");
    QTest::addColumn<bool>("nextDay");
    QTest::addColumn<bool>("messagesShown");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("same day") << 60 << false << false << true << false << QStringList { "load" };
    QTest::newRow("past midnight")
        << 60 << true << false << true << false << QStringList { "load", "fill 0", "focus" };
    QTest::newRow("past midnight, load failed")
        << 60 << true << false << false << false << QStringList { "load" };
    QTest::newRow("past midnight, messages panel")
        << 60 << true << true << true << false << QStringList { "load" };
    QTest::newRow("pages never turn")
        << 0 << false << false << true << false << QStringList { "load", "fill 0", "focus" };
    QTest::newRow("pages never turn, load failed")
        << 0 << false << false << false << false << QStringList { "load" };
    QTest::newRow("past midnight, held, a page tick first")
        << 60 << true << false << true << true << QStringList { "load", "fill 0", "focus" };
    QTest::newRow("same day, held, a page tick first")
        << 60 << false << false << true << true << QStringList { "load", "fill 7", "focus" };
}

void TestBoardCycle::pageOnScreenFollowsTheLoad()
{
    QFETCH(int, pageRefInterval);
    QFETCH(bool, nextDay);
    QFETCH(bool, messagesShown);
    QFETCH(bool, loaded);
    QFETCH(bool, held);
    QFETCH(QStringList, calls);
    settings.PageRefInterval = pageRefInterval;
    settings.ShowMessages = messagesShown;
    board->rows = messagesShown ? 2 : 7;
    startBoard();
    cycle->tmrPageTimer(); // page 2, or the messages panel
    QCOMPARE(cycle->MessagesShown, messagesShown);
    if (nextDay)
        clock.now = clock.now.addDays(1);
    board->loadSucceeds = loaded;
    board->calls.clear();

    if (held) {
        // The options dialog opens while the load runs, and closes before the next one: the
        // page timer's tick comes first.
        board->answerAtOnce = false;
        cycle->tmrRefreshDataTimer();
        cycle->hold();
        cycle->loadEnded(loaded);
        cycle->release();
        pageTimer->setEnabled(true);
        refresh->setEnabled(true);
        cycle->tmrPageTimer();
    } else {
        cycle->tmrRefreshDataTimer();
    }
    QCOMPARE(board->calls, calls);
    if (calls.contains(QStringLiteral("fill 0"))) {
        QCOMPARE(cycle->page.PageNumber, 1);
        QVERIFY(pageTimer->isEnabled());
        // A fresh countdown for the page just put up.
        QVERIFY(pageTimer->remainingMs() > pageTimer->intervalMs() - 1000);
    }
    QVERIFY(refresh->isEnabled());
}

void TestBoardCycle::emptyDayStartsOverAtEveryTick_data()
{
    QTest::addColumn<bool>("showMessages");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("grid") << false << QStringList { "fill 0", "focus", "fill 0", "focus" };
    QTest::newRow("messages") << true << QStringList { "messages", "grid", "fill 0", "focus" };
}

void TestBoardCycle::emptyDayStartsOverAtEveryTick()
{
    QFETCH(bool, showMessages);
    QFETCH(QStringList, calls);
    settings.ShowMessages = showMessages;
    board->rows = 0;
    cycle->tmrRefreshDataTimer();
    board->calls.clear();
    cycle->tmrPageTimer();
    cycle->tmrPageTimer();
    QCOMPARE(board->calls, calls);
    QCOMPARE(cycle->page.PageStart, 0);
}

void TestBoardCycle::optionsTurnedOffWhileMessagesShowLeaveAtNextTick()
{
    settings.ShowMessages = true;
    board->rows = 2;
    startBoard();
    cycle->tmrPageTimer();
    QVERIFY(cycle->MessagesShown);
    settings.ShowMessages = false;
    cycle->tmrPageTimer();
    QVERIFY(!cycle->MessagesShown);
    board->calls.clear();
    cycle->tmrPageTimer();
    QCOMPARE(board->calls, (QStringList { "fill 0", "focus" }));
    QVERIFY(!cycle->MessagesShown);
}

void TestBoardCycle::reloadAsksForTheWholeOfToday()
{
    cycle->tmrRefreshDataTimer();
    QCOMPARE(board->loadPeriod,
             (QList<QDateTime> { QDateTime(QDate(2026, 12, 14), QTime(0, 0, 0, 0)),
                                 QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59, 999)) }));
}

void TestBoardCycle::reloadFollowsTheDayPastMidnight()
{
    clock.now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 500));
    startBoard();
    QCOMPARE(board->loadPeriod.first().date(), QDate(2026, 12, 31));
    clock.now = clock.now.addSecs(1);
    cycle->tmrRefreshDataTimer();
    QCOMPARE(board->loadPeriod,
             (QList<QDateTime> { QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 0)),
                                 QDateTime(QDate(2027, 1, 1), QTime(23, 59, 59, 999)) }));
}

// Reloads more frequent than page turns must not hold a page, or the messages panel, on screen
// for ever: a reload holds the countdown and lets it go on from where it was.
void TestBoardCycle::reloadKeepsThePageCountdown_data()
{
    QTest::addColumn<bool>("messagesShown");
    QTest::newRow("grid") << false;
    QTest::newRow("messages panel") << true;
}

void TestBoardCycle::reloadKeepsThePageCountdown()
{
    QFETCH(bool, messagesShown);
    settings.ShowMessages = messagesShown;
    board->rows = messagesShown ? 2 : 7;
    startBoard();
    if (messagesShown) {
        cycle->tmrPageTimer();
        QVERIFY(cycle->MessagesShown);
    }
    QTest::qWait(300);
    const qint64 before = pageTimer->remainingMs();
    QVERIFY(before > 0);
    for (int i = 0; i < 3; ++i) {
        cycle->tmrRefreshDataTimer();
        QVERIFY(pageTimer->isEnabled());
        QVERIFY2(pageTimer->remainingMs() <= before,
                 qPrintable(QStringLiteral("%1 ms left after a reload, %2 before")
                                .arg(pageTimer->remainingMs())
                                .arg(before)));
    }
    QVERIFY(pageTimer->remainingMs() < pageTimer->intervalMs() - 250);
}

// A board that had no data (it started before its server) shows the day as soon as a load
// brings it, without waiting for a page turn: the load a connection coming back asks for, or a
// reload that fell due meanwhile and ran first. A board with a page on screen only reloads. Held
// timers (a dialog open) hold the reload too.
void TestBoardCycle::reloadShowsTheFirstPageOfAnEmptyBoard_data()
{
    QTest::addColumn<bool>("pageOnScreen");
    QTest::addColumn<bool>("refreshRunning");
    QTest::addColumn<bool>("byReloadTick");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("empty board, connection back")
        << false << true << false << QStringList { "load", "fill 0", "focus" };
    QTest::newRow("empty board, reload tick")
        << false << true << true << QStringList { "load", "fill 0", "focus" };
    QTest::newRow("page on screen") << true << true << false << QStringList { "load" };
    QTest::newRow("timers held") << false << false << false << QStringList {};
}

void TestBoardCycle::reloadShowsTheFirstPageOfAnEmptyBoard()
{
    QFETCH(bool, pageOnScreen);
    QFETCH(bool, refreshRunning);
    QFETCH(bool, byReloadTick);
    QFETCH(QStringList, calls);
    board->loadSucceeds = pageOnScreen;
    startBoard();
    board->loadSucceeds = true;
    refresh->setEnabled(refreshRunning);
    board->calls.clear();

    if (byReloadTick)
        cycle->tmrRefreshDataTimer();
    else
        cycle->reloadNow();
    QCOMPARE(board->calls, calls);
    QCOMPARE(refresh->isEnabled(), refreshRunning);
    if (refreshRunning) {
        QCOMPARE(cycle->page.PageNumber, 1);
        QVERIFY(pageTimer->isEnabled());
    }
}

// A window manager or compositor may size the board after it was shown: the first page, measured
// for the smaller window, is built again for the grid's final height, until the first page turn.
void TestBoardCycle::firstPageIsBuiltAgainWhenTheGridResizesBeforeTheFirstTurn()
{
    startBoard();
    board->calls.clear();
    cycle->gridResized();
    QCOMPARE(board->calls, (QStringList { "fill 0", "focus" }));
    QCOMPARE(cycle->page.PageNumber, 1);
    QCOMPARE(cycle->page.PageStart, 3);

    cycle->tmrPageTimer();
    board->calls.clear();
    cycle->gridResized();
    QVERIFY(board->calls.isEmpty());
    QCOMPARE(cycle->page.PageNumber, 2);
}

QTEST_GUILESS_MAIN(TestBoardCycle)
#include "tst_boardcycle.moc"
