#pragma once

#include "board/pagebuilder.h"

class BoardTimer;
class Clock;
class QDateTime;
struct BoardSettings;

// What the board cycle asks of the board window.
class BoardCycleHost
{
public:
    virtual ~BoardCycleHost() = default;

    // Reloads the day table for the period; true when the query could be run.
    virtual bool LoadSchedule(const QDateTime &dayStart, const QDateTime &dayEnd) = 0;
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
// A reload holds the page countdown and lets it go on afterwards from where it was, so reloads
// more frequent than page turns never keep a page (or the messages panel) on screen for ever.
class BoardCycle
{
public:
    // clock: where "today" is read for each load.
    BoardCycle(BoardCycleHost &host, const BoardSettings &settings, BoardTimer &tmrRefreshData,
               BoardTimer &tmrPage, const Clock &clock);

    bool MessagesShown = false;
    PageState page;

    // The window's first show: with today loaded, the first page goes up and the pages turn.
    void showFirstPage();
    void tmrRefreshDataTimer();
    void tmrPageTimer();
    void ShowMessagesPanel(bool show);

    // A connection came back while the board waits for fresh data: reloads now rather than at
    // the next tick, and when the page on screen is empty (the board started before its server),
    // the first page goes up at once. Nothing while the reload timer is held: a dialog is open,
    // or the start-up has not ended.
    void reloadNow();
    // The grid's height changed while the page on screen is still the first one built at the
    // first show (a window manager maximised the window after it was shown): that page is built
    // again for the new height.
    void gridResized();

private:
    bool reload();
    bool loadToday();
    void showFirstPageFrom0();
    void showPage();

    BoardCycleHost &m_host;
    const BoardSettings &m_settings;
    BoardTimer &m_tmrRefreshData;
    BoardTimer &m_tmrPage;
    const Clock &m_clock;
    bool m_firstPageUnturned = false;
};

// Today's period as the schedule loads it: from 00:00:00.000 to 23:59:59.999 of the date.
QDateTime dayStartOf(const QDateTime &now);
QDateTime dayEndOf(const QDateTime &now);
