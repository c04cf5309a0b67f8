#include "sessionsite.h"

#include "platform/regfilestore.h"

SessionSite::SessionSite(const QString &folder)
    : m_site(folder)
{
    m_install.use(m_site.server());
}

void SessionSite::writeSettings(bool secondMonitor)
{
    RegFileStore(userSettingsPath())
        .write({ { QStringLiteral("DBPath"), textValue(QStringLiteral("localhost:board")) },
                 { QStringLiteral("SecondMonitor"), booleanValue(secondMonitor) } });
}
