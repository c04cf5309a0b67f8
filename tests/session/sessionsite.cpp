/*
 * Ties the site's private server to the installed password, and writes the board's settings afresh
 * on each call.
 */
#include "sessionsite.h"

#include "platform/regfilestore.h"

#include <QFile>

SessionSite::SessionSite(const QString &folder)
    : m_site(folder)
{
    // m_site is declared before m_install, so it is built first and destroyed last.
    m_install.use(m_site.server());
}

void SessionSite::writeSettings(bool secondMonitor)
{
    // Nothing of an earlier test's settings stays.
    QFile::remove(userSettingsPath());
    RegFileStore(userSettingsPath())
        .write({ { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:board")) },
                 { QStringLiteral("SecondMonitor"), booleanValue(secondMonitor) } });
}
