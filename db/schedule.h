#pragma once

#include "db/schedulerow.h"

#include <QDateTime>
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

// The database part of the board's schedule load, on the board window's connections,
// transactions and query. Both connections and transactions must live as long as the loader.
//
// A lost connection is asked for again once per load: when DBFirma is closed or fails its live
// check, load() reopens it; when DBConfig does, the first AdvisorName of the load does. Failures
// there are silent.
class ScheduleLoader
{
public:
    // How a connection found not live is opened again: true when it is open, with its
    // transaction started, when this returns. By default it is opened at once, here; the board
    // opens it in the background instead (db/connectionkeeper.h) and answers false, so that the
    // load goes on as with a connection that is not live and the screen does not wait.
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

    // The name of the employee from the configuration database, or "" when there is none, it is
    // NULL, or the configuration database cannot be reached. Never raises.
    QString AdvisorName(qint32 employeeId);

    // Why the latest load did not load: "" after a load that did, the error's first line after
    // one whose query failed, a fixed text when the business connection was not live.
    QString lastFailure() const { return m_lastFailure; }

private:
    static bool reopenAtOnce(FbConnection &connection, FbTransaction &transaction);

    FbConnection &DBFirma;
    FbTransaction &TRFirma;
    FbQuery &qryFirmaData;
    FbConnection &DBConfig;
    FbTransaction &TRConfig;
    Reopen m_reopen = &ScheduleLoader::reopenAtOnce;
    bool m_configRetried = false;
    QString m_lastFailure;
};
