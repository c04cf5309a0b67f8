// Writes the SQL of the demo's databases: a realistic day in a workshop for a given date, seen
// from a given time of day, so that the board shows finished, running and coming jobs, some of
// them due within the next quarter of an hour.
//
//   tavix_demoday [--jobs N] DATE TIME BUSINESS.sql CONFIG.sql BUSINESS_PATH
//
// DATE is YYYY-MM-DD, TIME is HH:MM, BUSINESS_PATH the path the configuration database lists
// for the demo business database. N is the number of jobs of the day (default 40, from 12 to
// 2000; the benchmarks ask for busier days): three of them are the ones due soon, left out when
// the day ends before they would. Both files are written in Windows-1250, as the databases
// store their text.

#include "platform/cp1250.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <cstring>

namespace {

const QStringList owners {
    QStringLiteral("Marko Petrović"),
    QStringLiteral("Jelena Kovačević"),
    QStringLiteral("Đorđe Nikolić"),
    QStringLiteral("Željko Šarić"),
    QStringLiteral("Ana Horvat"),
    QStringLiteral("Ivana Babić"),
    QStringLiteral("Dragan Jovanović"),
    QStringLiteral("Milica Čolić"),
    QStringLiteral("Tomislav Kovač"),
    QStringLiteral("Nikola Đukić"),
    QStringLiteral("Snežana Ilić"),
    QStringLiteral("Branislav Stojanović"),
    QStringLiteral("Katarina Radović"),
    QStringLiteral("Zoran Pešić"),
    QStringLiteral("Mirjana Živković"),
    QStringLiteral("Stevan Mihajlović"),
    QStringLiteral("Ljubica Todorović"),
    QStringLiteral("Vladimir Čavić"),
    QStringLiteral("Gordana Lukić"),
    QStringLiteral("Predrag Filipović"),
    QStringLiteral("Dušan Vuković"),
    QStringLiteral("Nataša Šimunović"),
    QStringLiteral("Aleksandar Kostić"),
    QStringLiteral("Biljana Nedeljković"),
    QStringLiteral("Poljoprivredna zadruga Sloga Čačak d.o.o."),
    QStringLiteral("Elektrodistribucija Šabac, pogon Loznica"),
    QStringLiteral("Transport & logistika Kragujevac"),
    QStringLiteral("Hotel Žabljak"),
    QStringLiteral("Pekara Zlatni klas"),
    QStringLiteral("Gradsko zelenilo Novi Sad"),
    QStringLiteral("Saša Đurđević"),
    QStringLiteral("Jovana Marinković"),
    QStringLiteral("Miloš Obradović"),
    QStringLiteral("Tijana Bošnjak"),
    QStringLiteral("Ranko Ćirić"),
    QStringLiteral("Marija Ristić"),
    QStringLiteral("Igor Knežević"),
    QStringLiteral("Vesna Tadić"),
    QStringLiteral("Bojan Milošević"),
    QStringLiteral("Danica Jakšić"),
    QStringLiteral("Uroš Stanković"),
    QStringLiteral("Olivera Gajić"),
};

const QStringList cities { QStringLiteral("BG"), QStringLiteral("NS"), QStringLiteral("KG"),
                           QStringLiteral("NI"), QStringLiteral("ČA"), QStringLiteral("ŠA"),
                           QStringLiteral("SU"), QStringLiteral("ZR"), QStringLiteral("KŠ") };
const QString plateLetters = QStringLiteral("ABCČĆDĐEFGHIJKLMNOPRSŠTUVZŽ");

struct Advisor
{
    int id;
    QString name;
};
const QList<Advisor> advisors { { 1, QStringLiteral("Petar Marković") },
                                { 2, QStringLiteral("Vesna Đurić") },
                                { 3, QStringLiteral("Goran Šimić") },
                                { 4, QStringLiteral("Ljiljana Pavlović") } };

struct Planner
{
    int id;
    QString name;
};
const QList<Planner> planners { { 1, QStringLiteral("Mehanika") },
                                { 2, QStringLiteral("Limarija i lakiranje") },
                                { 3, QStringLiteral("Elektrika") },
                                { 4, QStringLiteral("Vulkanizacija") } };

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))
        + QLatin1Char('\'');
}

QString timestamp(const QDateTime &moment)
{
    return quoted(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString plate(QRandomGenerator &random)
{
    auto letter = [&] { return plateLetters.at(random.bounded(int(plateLetters.size()))); };
    return QStringLiteral("%1 %2-%3%4")
        .arg(cities.at(random.bounded(int(cities.size()))))
        .arg(random.bounded(100, 1000))
        .arg(letter())
        .arg(letter());
}

struct Job
{
    QDateTime start;
    QDateTime finish;
    int status; // work-order status, -1 for a job without a work order
};

constexpr int defaultJobs = 40;
constexpr int dueSoon = 3;

// The day's jobs: receptions from 07:00 on, about every quarter of an hour (closer together on a
// busier day than the usual one, so that they all fall within the working day), with states
// that fit the time of day the demo starts at, and three customers due within the next 15
// minutes.
QList<Job> jobsOfTheDay(const QDate &day, const QTime &now, int count, QRandomGenerator &random)
{
    const QDateTime dayEnd(day, QTime(23, 59, 59));
    const QDateTime moment(day, now);
    // States follow the time of day, but a demo started early in the morning still shows
    // finished and running jobs.
    const QDateTime stateMoment(day, qMax(now, QTime(10, 30)));
    QList<Job> jobs;
    const int received = count - dueSoon;
    const double spacing = qMin(1.0, double(defaultJobs - dueSoon) / received);
    QDateTime reception(day, QTime(7, 0));
    for (int i = 0; i < received; ++i) {
        const QDateTime finish
            = qMin(reception.addSecs(60 * (30 + 15 * random.bounded(14))), dayEnd);
        int status = 0;
        if (finish <= stateMoment)
            status = random.bounded(10) == 0 ? 1 : 2;
        else if (reception <= stateMoment)
            status = 1;
        jobs.append({ reception, finish, status });
        reception = reception.addSecs(qRound(60 * (10 + 5 * random.bounded(3)) * spacing));
    }
    for (const int minutes : { 4, 9, 13 }) {
        const QDateTime due = moment.addSecs(60 * minutes);
        if (due.date() == day && due.addSecs(3600) <= dayEnd)
            jobs.append({ due, due.addSecs(3600), 0 });
    }
    jobs[5].status = 3; // a repair that turned out impossible
    jobs[8].status = -1; // booked, work order not opened yet
    std::sort(jobs.begin(), jobs.end(),
              [](const Job &a, const Job &b) { return a.start < b.start; });
    return jobs;
}

bool writeCp1250(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(toCp1250(text)) >= 0 && file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    int count = defaultJobs;
    if (argc == 8 && std::strcmp(argv[1], "--jobs") == 0) {
        bool number = false;
        count = QByteArray(argv[2]).toInt(&number);
        if (!number || count < 12 || count > 2000) {
            std::fprintf(stderr, "--jobs takes a number from 12 to 2000\n");
            return 2;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: %s [--jobs N] DATE TIME BUSINESS.sql CONFIG.sql BUSINESS_PATH\n",
                     argv[0]);
        return 2;
    }
    const QDate day = QDate::fromString(QString::fromLocal8Bit(argv[1]), Qt::ISODate);
    const QTime now = QTime::fromString(QString::fromLocal8Bit(argv[2]), QStringLiteral("HH:mm"));
    if (!day.isValid() || !now.isValid()) {
        std::fprintf(stderr, "DATE must be YYYY-MM-DD and TIME HH:MM\n");
        return 2;
    }
    // The same day looks the same on every run.
    QRandomGenerator random(quint32(day.toJulianDay()));

    QString business;
    QTextStream sql(&business);
    sql << "insert into firma (naziv) values ('Auto centar Zvezdara d.o.o.');\n";
    for (const Planner &planner : planners)
        sql << "insert into planer_tip (planid, planname) values (" << planner.id << ", "
            << quoted(planner.name) << ");\n";
    const QList<Job> jobs = jobsOfTheDay(day, now, count, random);
    for (int i = 0; i < jobs.size(); ++i) {
        const Job &job = jobs[i];
        const int id = i + 1;
        sql << "insert into partner (ppid, naziv) values (" << id << ", "
            << quoted(owners.at(i % owners.size())) << ");\n";
        sql << "insert into vozila (voziloid, registracija) values (" << id << ", "
            << quoted(plate(random)) << ");\n";
        QString workOrder = QStringLiteral("null, null");
        if (job.status >= 0) {
            sql << "insert into dokument (vrdok, brdok, status) values ('RN', " << id << ", "
                << job.status << ");\n";
            workOrder = QStringLiteral("'RN', %1").arg(id);
        }
        sql << "insert into planer (id, ppid, voziloid, vrdok, brdok, event_start, event_finish, "
               "refid, planid) values ("
            << id << ", " << id << ", " << id << ", " << workOrder << ", " << timestamp(job.start)
            << ", " << timestamp(job.finish) << ", "
            << advisors.at(random.bounded(int(advisors.size()))).id << ", "
            << planners.at(random.bounded(int(planners.size()))).id << ");\n";
    }
    // A job that runs into the night and one from yesterday: neither belongs to the day.
    const int next = int(jobs.size()) + 1;
    sql << "insert into planer (id, ppid, voziloid, event_start, event_finish, refid, planid) "
           "values ("
        << next << ", 1, 1, " << timestamp(QDateTime(day, QTime(23, 0))) << ", "
        << timestamp(QDateTime(day.addDays(1), QTime(1, 0))) << ", 1, 1);\n";
    sql << "insert into planer (id, ppid, voziloid, event_start, event_finish, refid, planid) "
           "values ("
        << next + 1 << ", 2, 2, " << timestamp(QDateTime(day.addDays(-1), QTime(15, 0))) << ", "
        << timestamp(QDateTime(day.addDays(-1), QTime(17, 0))) << ", 2, 1);\n";
    sql << "commit;\n";
    sql.flush();

    QString config;
    QTextStream configSql(&config);
    configSql << "insert into ALIAS (IME, STAZA) values ('Auto centar Zvezdara', "
              << quoted(QString::fromLocal8Bit(argv[5])) << ");\n";
    for (const Advisor &advisor : advisors)
        configSql << "insert into ZAPOSLENI (ZAPID, NAZIV) values (" << advisor.id << ", "
                  << quoted(advisor.name) << ");\n";
    configSql << "commit;\n";
    configSql.flush();

    if (!writeCp1250(QString::fromLocal8Bit(argv[3]), business)
        || !writeCp1250(QString::fromLocal8Bit(argv[4]), config)) {
        std::fprintf(stderr, "cannot write the SQL files\n");
        return 1;
    }
    return 0;
}
