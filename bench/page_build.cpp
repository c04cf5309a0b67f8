// Time to build one full page of the board's grid at 1920 x 1080 with the default fonts, from a
// day of 40 and of 2,000 jobs, at the start of the day and (for the long day) in its middle.
// Runs on Qt's offscreen platform unless another one is asked for; prints one line per figure.

#include "board/boardgrid.h"
#include "board/gridpagesurface.h"
#include "board/pagetablemodel.h"
#include "db/schedulerow.h"
#include "platform/fontsubstitutes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Repeats = 50;

QList<ScheduleRow> day(int jobs)
{
    const QStringList owners {
        QStringLiteral("Horvat Ivan"),
        QStringLiteral("Kovačević-Babić Marija Terezija"),
        QStringLiteral("Novak Đuro"),
        QStringLiteral("Jurić Ana"),
        QStringLiteral("Knežević Stjepan i Šimun, obrt za prijevoz"),
    };
    const QStringList statuses { QStringLiteral("Otvoren"), QStringLiteral("U radu"),
                                 QStringLiteral("Završeno"), QStringLiteral("Čeka dijelove") };
    QList<ScheduleRow> rows;
    for (int i = 0; i < jobs; ++i) {
        ScheduleRow row;
        row.INDEX = i + 1;
        row.IME_VLASNIKA = owners[i % owners.size()];
        row.REGISTRACIJA = QStringLiteral("ZG-%1-AB").arg(100 + i % 900);
        row.VREME_PRIJEMA = QTime(7, 0).addSecs(60 * (i % 600));
        row.VREME_KRAJA = row.VREME_PRIJEMA.addSecs(5400);
        row.STATUS = statuses[i % statuses.size()];
        row.REFERENT = QStringLiteral("Marko Babić");
        rows.append(row);
    }
    return rows;
}

// Median time of one FillPage in milliseconds, and the rows on the page.
std::pair<double, int> pageBuild(GridPageSurface &surface, const PageTableModel &model,
                                 const QList<ScheduleRow> &rows, int start)
{
    QList<double> times;
    for (int i = 0; i < Repeats; ++i) {
        PageState state;
        QElapsedTimer timer;
        timer.start();
        FillPage(surface, rows, start, QTime(9, 0), state);
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], model.rowCount() };
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();

    PageTableModel model;
    BoardGrid grid;
    grid.setModel(&model);
    GridLook look; // Tahoma 19 pt and 15 pt at 96 DPI, as the settings' defaults
    look.contentPixelSize = 25;
    look.headerPixelSize = 20;
    grid.setLook(look);
    // The grid of a 1080p board, between its heading, bottom and side bars.
    grid.resize(1880, 960);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid)) {
        std::fprintf(stderr, "the grid was not shown\n");
        return 1;
    }
    GridPageSurface surface(model, grid);

    const QList<ScheduleRow> shortDay = day(40);
    const QList<ScheduleRow> longDay = day(2000);
    for (const auto &[label, rows, start] :
         { std::tuple { "40 jobs, first page", &shortDay, 0 },
           std::tuple { "2,000 jobs, first page", &longDay, 0 },
           std::tuple { "2,000 jobs, page from job 1,000", &longDay, 1000 } }) {
        const auto [ms, pageRows] = pageBuild(surface, model, *rows, start);
        std::printf("page build, %s: %.2f ms (median of %d, %d rows on the page)\n", label, ms,
                    Repeats, pageRows);
    }
    return 0;
}
