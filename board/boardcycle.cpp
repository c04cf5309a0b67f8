#include "board/boardcycle.h"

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

void BoardCycle::startLoad(LoadPurpose purpose)
{
    const QDateTime now = m_clock.currentDateTime();
    m_loading = true;
    m_purpose = purpose;
    m_loadingDay = now.date();
    m_host.startLoad(dayStartOf(now), dayEndOf(now));
}

void BoardCycle::loadBeforeFirstShow()
{
    if (!m_loading)
        startLoad(LoadPurpose::FirstShow);
}

void BoardCycle::showFirstPage()
{
    if (m_firstLoadSucceeded)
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
    if (!m_loading && !m_asleep)
        reload(LoadPurpose::Reload);
}

void BoardCycle::reloadNow()
{
    if (!m_held && !m_asleep && !m_loading && m_tmrRefreshData.isEnabled())
        reload(LoadPurpose::Reload);
}

// The refresh timer stops and the page countdown holds until the load has ended.
void BoardCycle::reload(LoadPurpose purpose)
{
    m_tmrRefreshData.setEnabled(false);
    m_tmrPage.pause();
    startLoad(purpose);
}

void BoardCycle::loadEnded(bool loaded)
{
    if (!m_loading)
        return;
    m_loading = false;
    if (loaded)
        m_loadedDay = m_loadingDay;
    if (m_purpose == LoadPurpose::FirstShow) {
        m_firstLoadSucceeded = loaded;
        m_host.firstLoadEnded();
        return;
    }
    if (m_held || m_asleep)
        return;
    // Both timers run again whatever the load did: the board must go on turning pages and
    // reloading.
    m_tmrPage.resume();
    m_tmrRefreshData.setEnabled(true);
    if (loaded && firstPageDue(m_purpose)) {
        m_tmrPage.setEnabled(false);
        showFirstPageFrom0();
    }
}

// After a load, the first page goes up at once, rather than at the next page turn, when the
// grid is on screen and the page there no longer stands for the day: the screen has just woken;
// a new day has begun; pages never turn, so only this brings the change; or the board had nothing
// on screen (it started before its server, or the day had no jobs yet) and the load brought
// some.
bool BoardCycle::firstPageDue(LoadPurpose purpose) const
{
    if (MessagesShown)
        return false;
    if (purpose == LoadPurpose::Wake || pageOfAnotherDay())
        return true;
    if (m_settings.PageRefInterval <= 0)
        return true;
    return m_host.pageIsEmpty() && m_host.dayRowCount() > 0;
}

bool BoardCycle::pageOfAnotherDay() const
{
    return m_dayOnScreen.isValid() && m_dayOnScreen != m_loadedDay;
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
    // A load that brought a new day while the cycle was held (a dialog open) left the day
    // before on screen: the new day begins at its first page, not at the old page's number.
    if (pageOfAnotherDay()) {
        page.PageStart = 0;
        page.PageNumber = 0;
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
    m_dayOnScreen = m_loadedDay;
    m_host.focusFirstRow();
    m_tmrPage.setEnabled(true);
}

void BoardCycle::ShowMessagesPanel(bool show)
{
    MessagesShown = show;
    m_host.showMessagesView(show);
    m_tmrPage.setEnabled(true);
}

void BoardCycle::hold()
{
    m_held = true;
}

void BoardCycle::release()
{
    m_held = false;
}

void BoardCycle::sleep()
{
    m_asleep = true;
    m_tmrRefreshData.setEnabled(false);
    m_tmrPage.setEnabled(false);
    m_tmrPage.setIntervalMs(secondsToMs(m_settings.PageRefInterval));
    if (MessagesShown) {
        MessagesShown = false;
        m_host.showMessagesView(false);
    }
    page = {};
    m_firstPageUnturned = false;
    m_dayOnScreen = {};
}

void BoardCycle::wake()
{
    if (!m_asleep)
        return;
    m_asleep = false;
    // A load from before the dark that is still under way counts as the fresh one.
    if (m_loading)
        m_purpose = LoadPurpose::Wake;
    else
        reload(LoadPurpose::Wake);
}
