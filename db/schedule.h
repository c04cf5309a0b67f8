#pragma once

#include "db/schedulerow.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class FbConnection;
class FbTransaction;
class FbQuery;

// The text of a work-order status code; empty for any code but 0 to 3.
QString StatusText(qint32 code);

// The planner ids of the setting AktivniPlaneri: comma-separated, blanks around an entry
// ignored, entries that are not integers skipped.
QList<qint32> parsePlannerIds(const QString &AktivniPlaneri);

// The statement lines of the day's schedule. The planner ids enter as integer literals.
QStringList scheduleStatement(const QList<qint32> &plannerIds);

enum class LoadResult {
    NotLive, // the business connection is not live and could not be opened again
    QueryFailed, // binding or opening the query failed; the caller reports it
    Loaded, // the query ran; mdGetData holds its rows (none for a day without entries)
};

// The database part of the board's schedule load, on BoardDatabase's connections, transactions
// and query (db/boarddatabase.h), on the database thread. Both connections and transactions must
// live as long as the loader.
//
// A load costs a few round trips whatever the day holds: one live check of DBFirma, the day's
// query (its rows come in the client's fetch batches), and the names of all the advisors the
// day's rows name in one query on DBConfig. No name is kept from one load to the next, so a
// renamed advisor shows at the next load.
//
// A lost connection is asked for again once per load: when DBFirma is closed or fails its live
// check, load() asks for it; when DBConfig is closed, or is lost while the names are read,
// AdvisorNames does. Failures there are silent on the screen and go to the log.
class ScheduleLoader
{
public:
    // How a connection found not live is opened again: true when it is open, with its
    // transaction started, when this returns. By default it is opened at once, here; the board's
    // database thread asks its keepers instead (db/connectionkeeper.h), which open it once the
    // load is over, and answers false, so that the load goes on as with a connection that is not
    // live.
    using Reopen = std::function<bool(FbConnection &, FbTransaction &)>;

    ScheduleLoader(FbConnection &DBFirma, FbTransaction &TRFirma, FbQuery &qryFirmaData,
                   FbConnection &DBConfig, FbTransaction &TRConfig);

    void setReopen(Reopen reopen);

    // Loads the entries that start at or after dayStart and finish at or before dayEnd, of the
    // planners in AktivniPlaneri (all when it names none), into mdGetData, which it replaces
    // (a day without entries leaves it empty). Errors while the rows are read, after the query
    // opened, pass to the caller; the rows gathered before stay in mdGetData.
    LoadResult load(const QString &AktivniPlaneri, const QDateTime &dayStart,
                    const QDateTime &dayEnd, QList<ScheduleRow> &mdGetData);

    // The names of the employees from the configuration database, by id, in one query (the ids
    // written into it as integer literals). An id without an employee, or with a NULL name, has
    // no entry; none has one when the configuration database cannot be reached. Never raises.
    QHash<qint32, QString> AdvisorNames(const QList<qint32> &employeeIds);

    // Why the latest load did not load: "" after a load that did, the error's first line after
    // one whose query failed, a fixed text when the business connection was not live.
    QString lastFailure() const { return m_lastFailure; }

private:
    static bool reopenAtOnce(FbConnection &connection, FbTransaction &transaction);
    QHash<qint32, QString> readAdvisorNames(const QList<qint32> &employeeIds);

    FbConnection &DBFirma;
    FbTransaction &TRFirma;
    FbQuery &qryFirmaData;
    FbConnection &DBConfig;
    FbTransaction &TRConfig;
    Reopen m_reopen = &ScheduleLoader::reopenAtOnce;
    QString m_lastFailure;
};
