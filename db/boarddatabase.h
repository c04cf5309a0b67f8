#pragma once

#include "db/boardconnections.h"
#include "db/connectionkeeper.h"
#include "db/schedule.h"
#include "db/schedulerow.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// The answers the board's database thread gives: plain values, copied to the GUI thread.

// The connections of the start-up, opened on the paths DBPath gives.
struct StartupConnection
{
    enum class Outcome {
        Confirmed, // both databases answer
        NotConfirmed, // a person must choose the database
        // A power cut, a server still starting or its name not yet known, a database shut down
        // for a backup: opened by themselves later.
        Unavailable,
    };
    Outcome outcome = Outcome::NotConfirmed;
    // NotConfirmed: the error that ended the attempt (its first line, for the log); none when a
    // live check alone failed, which shows no box. Unavailable: why, in a few words for the log.
    std::optional<QString> error;
};

// The day's schedule as a load found it.
struct ScheduleLoad
{
    LoadResult result = LoadResult::NotLive;
    // The day's rows; for a load whose rows could not all be read, those read before.
    QList<ScheduleRow> rows;
    // Why the load did not load (ScheduleLoader::lastFailure).
    QString failure;
    // The rows could not be read after the query had run.
    std::optional<QString> readError;
};

// The planners of the business database, for the options dialog.
struct Planner
{
    qint32 id = 0;
    QString name;
};
struct PlannerList
{
    QList<Planner> planners;
    // Every planner was read: only then does the list stand for the planner filter.
    bool complete = false;
};

// One entry of the configuration database's list of business databases.
struct DatabaseAlias
{
    QString IME;
    QString STAZA;
};

// The selection dialog's test of a server through its configuration database.
struct ServerTest
{
    // The server could not be reached, the alias is missing or the login was refused.
    std::optional<QString> error;
    // The error lies with the password (none to be had, or the server refused it), in words for
    // the staff, who can type it.
    std::optional<QString> passwordFault;
    bool live = false;
    // The list of business databases, when it was read; the reason when it could not be.
    std::optional<QList<DatabaseAlias>> aliases;
    std::optional<QString> listError;
};

// The selection dialog's test of a business database of the list.
struct DatabaseTest
{
    enum class Outcome {
        ConfigurationNotLive, // the configuration connection is gone: nothing was tested
        NothingToTest, // the server lists no database
        PathUnknown, // the listed path, or the server's site name, could not be had
        Passed, // open, its transaction started, and it answers
        NotLive, // opened, but it did not answer its live check
        Failed, // it could not be opened
    };
    Outcome outcome = Outcome::ConfigurationNotLive;
    // The business path tested: the listed one; when it names no server, on the configuration
    // server's site name, through the configuration database's protocol and port.
    QString path;
    // Why the path could not be had (PathUnknown): not the database's fault.
    QString pathError;
};

// What the connections are, for whoever must know (the tests, the log).
struct DatabaseState
{
    bool firmaOpen = false;
    QString firmaPath;
    bool configOpen = false;
    QString configPath;
};

// The board's databases, on the database thread (db/databasethread.h), which alone makes client
// calls: the two connections with their transactions and queries, the schedule load, and the
// keepers that open a lost connection again. Each request is one member function that runs to
// its end and answers with a value; none raises. Its one signal tells the GUI that the
// connections are back after an outage.
class BoardDatabase : public QObject
{
    Q_OBJECT

public:
    explicit BoardDatabase(QObject *parent = nullptr);
    ~BoardDatabase() override;

    // Opens the business and the configuration database on the paths DBPath gives and checks
    // that both answer. A server that cannot be reached at all (its name not found included) or
    // a database shut down, on a board that knows its database (not firstRun), is a power cut, a
    // server still starting or a backup: the keepers then open both as soon as they can. When
    // only the configuration database's server cannot be reached while the business database
    // answers, a person must look into it.
    StartupConnection connectAtStartup(const QString &DBPath, bool firstRun);
    // The firm's name; none when it cannot be read.
    std::optional<QString> firmName();
    ScheduleLoad loadSchedule(const QString &AktivniPlaneri, const QDateTime &dayStart,
                              const QDateTime &dayEnd);
    PlannerList plannerList();
    // password: the one the staff typed, which both connections log in with from then on; none:
    // the installation's from then on, whatever was typed before.
    ServerTest testServer(const QString &configPath, const std::optional<QString> &password = {});
    // The list of business databases the list query holds; none while it is closed.
    std::optional<QList<DatabaseAlias>> aliasList();
    // Makes the list query's first row named IME its current row; the row stays when none is.
    void locateAlias(const QString &IME);
    // Tests the business database of the list query's current row.
    DatabaseTest testDatabase();
    // Closes the business connection, then the configuration connection.
    void closeAll();
    // While the screen is dark the keepers open no lost connection (ConnectionKeeper::
    // setResting): the board makes no traffic at all until it wakes.
    void rest(bool resting);
    DatabaseState state() const;

    // The connection layer, for the tests that drive it directly.
    BoardConnections &connections() { return m_connections; }

Q_SIGNALS:
    // A keeper brought the business connection back (with the configuration connection, when it
    // could be opened too).
    void connectionsRestored();

private:
    bool reopenLater(FbConnection &connection);
    void keeperAttemptEnded(bool businessAttempt);
    std::optional<QList<DatabaseAlias>> UcitajAliase(std::optional<QString> &error);

    BoardConnections m_connections;
    ConnectionKeeper m_firmaKeeper;
    ConnectionKeeper m_configKeeper;
    ScheduleLoader m_loader;
};
