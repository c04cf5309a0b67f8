#include "boardcycle.h"

#include "platform/boardsettings.h"
#include "platform/boardtimer.h"
#include "platform/clock.h"

#include <QDateTime>

BoardCycle::BoardCycle(BoardCycleHost &host, const BoardSettings &settings,
                       BoardTimer &tmrRefreshData, BoardTimer &tmrPage, const Clock &clock)
    : m_host(host)
    , m_settings(settings)
    , m_tmrRefreshData(tmrRefreshData)
    , m_tmrPage(tmrPage)
    , m_clock(clock)
{ }

QDateTime dayStartOf(const QDateTime &now)
{
    return QDateTime(now.date(), QTime(0, 0));
}

QDateTime dayEndOf(const QDateTime &now)
{
    return QDateTime(now.date(), QTime(23, 59, 59, 999));
}

bool BoardCycle::loadToday()
{
    const QDateTime now = m_clock.currentDateTime();
    return m_host.LoadSchedule(dayStartOf(now), dayEndOf(now));
}

void BoardCycle::showFirstPage()
{
    if (loadToday())
        showFirstPageFrom0();
}

void BoardCycle::showFirstPageFrom0()
{
    page.PageStart = 0;
    page.PageNumber = 0;
    showPage();
    m_firstPageUnturned = true;
}

void BoardCycle::tmrRefreshDataTimer()
{
    reload();
}

bool BoardCycle::reload()
{
    m_tmrRefreshData.setEnabled(false);
    m_tmrPage.pause();
    // Both timers run again whatever the load did, also when an error escapes it: the board
    // must go on turning pages and reloading.
    struct RestartTimers
    {
        BoardCycle &cycle;
        ~RestartTimers()
        {
            cycle.m_tmrPage.resume();
            cycle.m_tmrRefreshData.setEnabled(true);
        }
    } restart { *this };
    return loadToday();
}

void BoardCycle::reloadNow()
{
    if (!m_tmrRefreshData.isEnabled())
        return;
    if (reload() && !MessagesShown && m_host.pageIsEmpty() && m_host.dayRowCount() > 0) {
        m_tmrPage.setEnabled(false);
        showFirstPageFrom0();
    }
}

void BoardCycle::gridResized()
{
    if (!m_firstPageUnturned || MessagesShown)
        return;
    page.PageStart = 0;
    page.PageNumber = 0;
    m_host.FillPage(page.PageStart);
    m_host.focusFirstRow();
}

void BoardCycle::tmrPageTimer()
{
    m_tmrPage.setEnabled(false);
    m_firstPageUnturned = false;
    if (MessagesShown) {
        m_tmrPage.setIntervalMs(secondsToMs(m_settings.PageRefInterval));
        ShowMessagesPanel(false);
        showPage();
        return;
    }
    ++page.PageStart;
    if (page.PageStart > m_host.dayRowCount()) {
        page.PageStart = 0;
        page.PageNumber = 0;
        if (m_settings.ShowMessages) {
            m_tmrPage.setIntervalMs(secondsToMs(m_settings.MsgsShowPeriod));
            ShowMessagesPanel(true);
            return;
        }
    }
    showPage();
}

void BoardCycle::showPage()
{
    m_host.FillPage(page.PageStart);
    m_host.focusFirstRow();
    m_tmrPage.setEnabled(true);
}

void BoardCycle::ShowMessagesPanel(bool show)
{
    MessagesShown = show;
    m_host.showMessagesView(show);
    m_tmrPage.setEnabled(true);
}
