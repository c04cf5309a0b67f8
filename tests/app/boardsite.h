#pragma once

#include "fbtestserver.h"

#include <QByteArray>
#include <QString>

class QProcess;

// A workshop's installation for the suites that run the whole program or its checks: a private
// server of the suite's own (so its configuration database, under the fixed alias CONFIGTLN, is
// the suite's alone) with the configuration database, a business database "board" holding
// jobCount jobs for today and the firm "Auto servis Šumadija", and a business database
// "noplanner" whose schedule query fails. The client of this process and of the programs it
// starts is pointed at the server (FIREBIRD).
class TestBoardSite
{
public:
    static constexpr int jobCount = 12;

    explicit TestBoardSite(const QString &folder);

    const FbTestServer &server() const { return m_server; }
    QString password() const;

    // The settings file of the current settings folder (XDG_CONFIG_HOME) with DBPath only.
    static void writeSettings(const QString &dbPath);

private:
    FbTestServer m_server;
};

// Waits until the log the program writes to its standard error holds line, or the program has
// ended, or timeoutMs have passed; log gathers what it wrote meanwhile. Whether the line came.
bool waitForLog(QProcess &program, QByteArray &log, const QByteArray &line, int timeoutMs);
