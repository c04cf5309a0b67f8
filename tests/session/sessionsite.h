#pragma once

#include "boardsite.h"

// The workshop's installation the boards of a desktop suite run on: a private server with
// today's jobs, its password installed beside a settings file of the suite's own.
class SessionSite
{
public:
    explicit SessionSite(const QString &folder);

    // The settings file: the site's database, shown on the first monitor or the second.
    static void writeSettings(bool secondMonitor);

private:
    TestBoardSite m_site;
    TestPasswordInstall m_install;
};
