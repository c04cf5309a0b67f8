#pragma once

#include "board/pagebuilder.h"

#include <QDate>

class BoardTimer;
class Clock;
class QDateTime;
struct BoardSettings;

// What the board cycle asks of the board window.
class BoardCycleHost
{
public:
    virtual ~BoardCycleHost() = default;

    // Starts reloading the day table for the period. The load runs elsewhere; the host answers
    // with BoardCycle::loadEnded once it is over, with the day table refilled when it loaded.
    virtual void startLoad(const QDateTime &dayStart, const QDateTime &dayEnd) = 0;
    // The load before the first show has ended: the window can go on screen.
    virtual void firstLoadEnded() = 0;
    // Builds the page from the first day-table row whose INDEX is at least start.
    virtual void FillPage(int start) = 0;
    // Brings the page back to its top without selecting a row.
    virtual void focusFirstRow() = 0;
    // Shows the messages panel instead of the grid and its page label, or the other way round.
    virtual void showMessagesView(bool show) = 0;
    // Rows in the day table.
    virtual int dayRowCount() const = 0;
    // The page on screen holds no row.
    virtual bool pageIsEmpty() const = 0;
};

// The unattended cycle of the board: the reload timer refreshes the day, the page timer turns
// the pages and, after the last one, starts over, showing the messages panel in between when
// that is switched on. It holds the page state and drives the two board timers.
//
// A load runs while the screen goes on (the clock ticks, the window repaints); the cycle's steps
// after it run when it ends. At most one load is under way: a reload that falls due meanwhile is
// not made twice. A reload holds the page countdown and lets it go on afterwards from where it
// was, so reloads more frequent than page turns never keep a page (or the messages panel) on
// screen for ever.
//
// The page on screen always shows the day it says: a load that brings a new day puts up that
// day's first page at once (or, when the load ended while the cycle was held, at the next page
// turn), and without page turns (PageRefInterval 0) every load puts up the first page again, so a
// change in the database reaches the screen.
class BoardCycle
{
public:
    // clock: where "today" is read for each load.
    BoardCycle(BoardCycleHost &host, const BoardSettings &settings, BoardTimer &tmrRefreshData,
               BoardTimer &tmrPage, const Clock &clock);

    bool MessagesShown = false;
    PageState page;

    // The last step of the start-up: loads today, then tells the host (firstLoadEnded).
    void loadBeforeFirstShow();
    // The window's first show: with today loaded, the first page goes up and the pages turn.
    void showFirstPage();
    void tmrRefreshDataTimer();
    void tmrPageTimer();
    void ShowMessagesPanel(bool show);
    // The host's answer to startLoad: loaded when the query could be run.
    void loadEnded(bool loaded);
    bool isLoading() const { return m_loading; }

    // A connection came back while the board waits for fresh data: reloads now rather than at
    // the next tick, and when the page on screen is empty (the board started before its server),
    // the first page goes up at once. Nothing while the cycle is held or the reload timer does
    // not run (the start-up has not ended).
    void reloadNow();
    // The grid's height changed while the page on screen is still the first one built at the
    // first show (the window manager or compositor sized the window after it was shown): that
    // page is built again for the new height.
    void gridResized();

    // A dialog holds the board's timers while it is open (it stops and starts them itself): a
    // load that ends meanwhile neither starts a timer nor changes the page on screen.
    void hold();
    void release();

    // The screen goes dark outside the opening hours: no reload and no page turn until it wakes,
    // the grid view comes back and the page state starts over; a load under way ends unseen.
    void sleep();
    // The screen wakes: a fresh load, whose answer puts up the first page at once (or, when it
    // fails, leaves the grid empty and the timers running, as after any failed load).
    void wake();
    bool isAsleep() const { return m_asleep; }

private:
    enum class LoadPurpose { FirstShow, Reload, Wake };

    void startLoad(LoadPurpose purpose);
    void reload(LoadPurpose purpose);
    void showFirstPageFrom0();
    void showPage();
    bool firstPageDue(LoadPurpose purpose) const;
    // The page on screen was built from the rows of a day before the one loaded last.
    bool pageOfAnotherDay() const;

    BoardCycleHost &m_host;
    const BoardSettings &m_settings;
    BoardTimer &m_tmrRefreshData;
    BoardTimer &m_tmrPage;
    const Clock &m_clock;
    bool m_firstPageUnturned = false;
    bool m_firstLoadSucceeded = false;
    bool m_loading = false;
    bool m_held = false;
    bool m_asleep = false;
    LoadPurpose m_purpose = LoadPurpose::Reload;
    QDate m_loadingDay; // the day of the load under way
    QDate m_loadedDay; // the day of the latest load that loaded
    QDate m_dayOnScreen; // the day whose rows the page on screen was built from
};

// Today's period as the schedule loads it: from 00:00:00.000 to 23:59:59.999 of the date.
QDateTime dayStartOf(const QDateTime &now);
QDateTime dayEndOf(const QDateTime &now);
