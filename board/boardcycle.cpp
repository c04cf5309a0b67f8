#include "boardcycle.h"

#include "platform/boardsettings.h"
#include "platform/boardtimer.h"

#include <QDateTime>

BoardCycle::BoardCycle(BoardCycleHost &host, const BoardSettings &settings,
                       BoardTimer &tmrRefreshData, BoardTimer &tmrPage)
    : m_host(host)
    , m_settings(settings)
    , m_tmrRefreshData(tmrRefreshData)
    , m_tmrPage(tmrPage)
{
}

QDateTime dayStartOf(const QDateTime &now)
{
    return QDateTime(now.date(), QTime(0, 0));
}

QDateTime dayEndOf(const QDateTime &now)
{
    return QDateTime(now.date(), QTime(23, 59, 59, 999));
}

void BoardCycle::showFirstPage()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (!m_host.LoadSchedule(dayStartOf(now), dayEndOf(now)))
        return;
    m_host.FillPage(page.PageStart);
    m_host.focusFirstRow();
    m_tmrPage.setEnabled(true);
}

void BoardCycle::tmrRefreshDataTimer()
{
    m_tmrRefreshData.setEnabled(false);
    m_tmrPage.setEnabled(false);
    // Both timers run again whatever the load did, also when an error escapes it: the board
    // must go on turning pages and reloading.
    struct RestartTimers
    {
        BoardCycle &cycle;
        ~RestartTimers()
        {
            cycle.m_tmrPage.setEnabled(true);
            cycle.m_tmrRefreshData.setEnabled(true);
        }
    } restart { *this };
    const QDateTime now = QDateTime::currentDateTime();
    m_host.LoadSchedule(dayStartOf(now), dayEndOf(now));
}

void BoardCycle::tmrPageTimer()
{
    m_tmrPage.setEnabled(false);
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
