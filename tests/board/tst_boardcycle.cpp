#include "board/boardcycle.h"
#include "platform/boardsettings.h"
#include "platform/boardtimer.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QTest>
#include <stdexcept>

namespace {

class MockClock : public Clock
{
public:
    QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    QDateTime currentDateTime() const override { return now; }
};

// A board whose pages hold three rows each, recording what the cycle asked of it and the state
// of the two timers at that moment.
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
    bool loadThrows = false;
    QStringList calls;
    QList<QDateTime> loadPeriod;
    bool timersRanDuringLoad = true;

    bool LoadSchedule(const QDateTime &dayStart, const QDateTime &dayEnd) override
    {
        calls << QStringLiteral("load");
        loadPeriod = { dayStart, dayEnd };
        timersRanDuringLoad = m_refresh.isEnabled() || m_page.isEnabled();
        if (loadThrows)
            throw std::runtime_error("connection broke");
        return loadSucceeds;
    }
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

} // namespace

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
    void reloadRestartsTimersAfterAnError();
    void emptyDayStartsOverAtEveryTick_data();
    void emptyDayStartsOverAtEveryTick();
    void optionsTurnedOffWhileMessagesShowLeaveAtNextTick();
    void reloadAsksForTheWholeOfToday();
    void reloadFollowsTheDayPastMidnight();
    void reloadKeepsThePageCountdown_data();
    void reloadKeepsThePageCountdown();
    void reloadNowShowsTheFirstPageOfAnEmptyBoard_data();
    void reloadNowShowsTheFirstPageOfAnEmptyBoard();
    void firstPageIsBuiltAgainWhenTheGridResizesBeforeTheFirstTurn();

private:
    MockClock clock;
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
    clock = MockClock();
    cycle = std::make_unique<BoardCycle>(*board, settings, *refresh, *pageTimer, clock);
    board->cycle = cycle.get();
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
    QTest::newRow("loaded") << true << QStringList { "load", "fill 0", "focus" };
    QTest::newRow("load failed") << false << QStringList { "load" };
}

void TestBoardCycle::firstShowBuildsTheFirstPageOnlyWhenLoaded()
{
    QFETCH(bool, loaded);
    QFETCH(QStringList, calls);
    board->loadSucceeds = loaded;
    cycle->showFirstPage();
    QCOMPARE(board->calls, calls);
    QCOMPARE(pageTimer->isEnabled(), loaded);
    QCOMPARE(cycle->page.PageNumber, loaded ? 1 : 0);
}

void TestBoardCycle::pagesTurnThenStartOver()
{
    cycle->showFirstPage();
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
    cycle->showFirstPage();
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

void TestBoardCycle::reloadStopsBothTimersAndRestartsThem()
{
    cycle->showFirstPage();
    // Holds the page countdown: the reload must stop it all the same.
    const int pageStart = cycle->page.PageStart;
    board->calls.clear();
    refresh->setEnabled(true);

    cycle->tmrRefreshDataTimer();
    QCOMPARE(board->calls, QStringList { "load" });
    QVERIFY(!board->timersRanDuringLoad);
    QVERIFY(refresh->isEnabled());
    QVERIFY(pageTimer->isEnabled());
    // The page on screen stays; the next turn goes on after it.
    QCOMPARE(cycle->page.PageStart, pageStart);
}

void TestBoardCycle::reloadRestartsTimersAfterAnError()
{
    // The board waits with an empty grid when the first load failed; a reload that throws still
    // leaves both timers running, so the board recovers at a later reload.
    board->loadSucceeds = false;
    cycle->showFirstPage();
    QVERIFY(!pageTimer->isEnabled());
    board->loadThrows = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, cycle->tmrRefreshDataTimer());
    QVERIFY(refresh->isEnabled());
    QVERIFY(pageTimer->isEnabled());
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
    cycle->showFirstPage();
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
    cycle->showFirstPage();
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
    cycle->showFirstPage();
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

// A board that had no data (it started before its server) shows the day as soon as a
// connection comes back, without waiting for a page turn; a board with a page on screen only
// reloads. Held timers (a dialog open) hold the reload too.
void TestBoardCycle::reloadNowShowsTheFirstPageOfAnEmptyBoard_data()
{
    QTest::addColumn<bool>("pageOnScreen");
    QTest::addColumn<bool>("refreshRunning");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("empty board") << false << true << QStringList { "load", "fill 0", "focus" };
    QTest::newRow("page on screen") << true << true << QStringList { "load" };
    QTest::newRow("timers held") << false << false << QStringList {};
}

void TestBoardCycle::reloadNowShowsTheFirstPageOfAnEmptyBoard()
{
    QFETCH(bool, pageOnScreen);
    QFETCH(bool, refreshRunning);
    QFETCH(QStringList, calls);
    board->loadSucceeds = pageOnScreen;
    cycle->showFirstPage();
    board->loadSucceeds = true;
    refresh->setEnabled(refreshRunning);
    board->calls.clear();

    cycle->reloadNow();
    QCOMPARE(board->calls, calls);
    QCOMPARE(refresh->isEnabled(), refreshRunning);
    if (refreshRunning) {
        QCOMPARE(cycle->page.PageNumber, 1);
        QVERIFY(pageTimer->isEnabled());
    }
}

// A window manager may maximise the board after it was shown: the first page, measured for the
// smaller window, is built again for the grid's final height, until the first page turn.
void TestBoardCycle::firstPageIsBuiltAgainWhenTheGridResizesBeforeTheFirstTurn()
{
    cycle->showFirstPage();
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
