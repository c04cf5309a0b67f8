// The schedule load against a private Firebird server: time per load and database round trips
// per gathered row, for days of 20, 200 and 2,000 jobs. One command:
//
//     build/bench/schedule_load
//
// It makes its own server with tools/fbserver/fbserver in a temporary folder (stopped at the
// end) and builds one business database per day size and a configuration database. The loads
// are timed on direct connections; one more load per size goes through a small loopback relay
// that counts round trips: every turn of the conversation from the server's answer back to a
// new request of the client.

#include "db/fbconnection.h"
#include "db/fbquery.h"
#include "db/schedule.h"
#include "platform/cp1250.h"
#include "tools/tcprelay/tcprelay.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

const QDate benchDay(2024, 3, 15);

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}
constexpr int advisors = 12;

void runTool(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(TAVIX_FBSERVER_TOOL), arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        fail(QStringLiteral("fbserver %1 failed: %2")
                 .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll())));
}

// A business day of jobs spread from 07:00 over the day, owners and advisors of several kinds.
QString writeDay(const QString &folder, int jobs)
{
    QString sql;
    for (int i = 1; i <= jobs; ++i) {
        const QTime start = QTime(7, 0).addSecs(i * 36000 / jobs);
        sql += QStringLiteral("insert into partner values (%1, 'Vlasnik Đurić %1');\n").arg(i);
        sql += QStringLiteral("insert into vozila values (%1, 'BG-%1-ŠĐ');\n").arg(i);
        sql += QStringLiteral("insert into dokument values ('RN', %1, %2);\n").arg(i).arg(i % 4);
        sql += QStringLiteral(
                   "insert into planer values (%1, %1, %1, 'RN', %1, '%2 %3', '%2 %4', %5, %6);\n")
                   .arg(i)
                   .arg(benchDay.toString(Qt::ISODate), start.toString(QStringLiteral("hh:mm:ss")),
                        start.addSecs(3600).toString(QStringLiteral("hh:mm:ss")))
                   .arg(i % advisors)
                   .arg(i % 3 + 1);
    }
    const QString path = QStringLiteral("%1/day%2.sql").arg(folder).arg(jobs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toCp1250(sql)) < 0)
        fail(QStringLiteral("cannot write ") + path);
    return path;
}

QString writeStaff(const QString &folder)
{
    QString sql;
    for (int id = 0; id < advisors; ++id)
        sql += QStringLiteral("insert into ZAPOSLENI values (%1, 'Savetnik Čolić %1');\n").arg(id);
    const QString path = folder + QStringLiteral("/staff.sql");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toCp1250(sql)) < 0)
        fail(QStringLiteral("cannot write ") + path);
    return path;
}

// The board's members for one business database, opened the way the start-up opens them.
struct Board
{
    Board(const QString &business, const QString &config)
    {
        DBConfig.setPath(config);
        DBFirma.setPath(business);
        DBConfig.open();
        TRConfig.start();
        DBFirma.open();
        TRFirma.start();
    }
    void load(int jobs)
    {
        ScheduleLoader loader(DBFirma, TRFirma, qryFirmaData, DBConfig, TRConfig);
        const LoadResult result
            = loader.load(QString(), QDateTime(benchDay, QTime(0, 0)),
                          QDateTime(benchDay, QTime(23, 59, 59, 999)), mdGetData);
        if (result != LoadResult::Loaded || mdGetData.size() != jobs)
            fail(QStringLiteral("the load of %1 jobs failed").arg(jobs));
    }

    FbConnection DBFirma { 1 };
    FbConnection DBConfig { 3 };
    FbTransaction TRFirma { DBFirma };
    FbTransaction TRConfig { DBConfig };
    FbQuery qryFirmaData { DBFirma, TRFirma };
    QList<ScheduleRow> mdGetData;
};

void measure(const QString &server, const QString &scratch)
{
    QFile passwordFile(server + QStringLiteral("/SYSDBA.password"));
    if (!passwordFile.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no password file"));
    qputenv("ISC_PASSWORD", passwordFile.readLine().trimmed()); // the development path
    QFile portFile(server + QStringLiteral("/port"));
    if (!portFile.open(QIODevice::ReadOnly))
        fail(QStringLiteral("no port file"));
    const int port = portFile.readAll().trimmed().toInt();
    TcpRelay relay(port);
    const QString direct = QStringLiteral("localhost/%1:").arg(port);
    const QString counted = QStringLiteral("localhost/%1:").arg(relay.port());

    runTool({ QStringLiteral("createdb"), server, QStringLiteral("CONFIGTLN"), QStringLiteral("3"),
              QStringLiteral(TAVIX_SCHEMA_DIR "/config.sql"), writeStaff(scratch) });
    std::printf("%8s %8s %12s %14s %14s\n", "jobs", "loads", "ms per load", "trips per load",
                "trips per row");
    for (int jobs : { 20, 200, 2000 }) {
        const QString alias = QStringLiteral("day%1").arg(jobs);
        runTool({ QStringLiteral("createdb"), server, alias, QStringLiteral("1"),
                  QStringLiteral(TAVIX_SCHEMA_DIR "/business.sql"), writeDay(scratch, jobs) });

        Board timed(direct + alias, direct + QStringLiteral("CONFIGTLN"));
        timed.load(jobs); // warm-up: the server's page cache and metadata
        const int loads = jobs >= 2000 ? 3 : 10;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < loads; ++i)
            timed.load(jobs);
        const double msPerLoad = double(timer.nsecsElapsed()) / 1e6 / loads;

        Board watched(counted + alias, counted + QStringLiteral("CONFIGTLN"));
        const long before = relay.roundTrips();
        watched.load(jobs);
        const long trips = relay.roundTrips() - before;
        std::printf("%8d %8d %12.1f %14ld %14.2f\n", jobs, loads, msPerLoad, trips,
                    double(trips) / jobs);
    }
}

void stopServer(const QString &server)
{
    try {
        runTool({ QStringLiteral("stop"), server });
    } catch (const std::exception &error) {
        std::fprintf(stderr, "schedule_load: %s\n", error.what());
    }
}

} // namespace

int main()
{
    QTemporaryDir scratch;
    const QString server = scratch.path() + QStringLiteral("/server");
    try {
        runTool({ QStringLiteral("create"), server });
        runTool({ QStringLiteral("start"), server });
        measure(server, scratch.path());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "schedule_load: %s\n", error.what());
        stopServer(server);
        return 1;
    }
    stopServer(server);
    return 0;
}
