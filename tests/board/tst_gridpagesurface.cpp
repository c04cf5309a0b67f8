#include "board/boardcelldelegate.h"
#include "board/boardgrid.h"
#include "board/celltext.h"
#include "board/gridpagesurface.h"
#include "board/pagetablemodel.h"
#include "db/schedulerow.h"
#include "platform/fontsubstitutes.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>
#include <memory>

namespace {

// Three words of six capitals fill a plate cell of the 1080p board line by line.
const QString ThreeLinePlate = QStringLiteral("MMMMMM MMMMMM MMMMMM");

ScheduleRow jobRow(qint32 index, bool threeLines)
{
    ScheduleRow row;
    row.INDEX = index;
    row.IME_VLASNIKA = QStringLiteral("Vlasnik %1").arg(index);
    row.REGISTRACIJA = threeLines ? ThreeLinePlate : QStringLiteral("ZG-%1-AB").arg(index);
    row.VREME_PRIJEMA = QTime(7, 0).addSecs(300 * index);
    row.VREME_KRAJA = row.VREME_PRIJEMA.addSecs(3600);
    row.STATUS = QStringLiteral("U radu");
    row.REFERENT = QStringLiteral("Ivana Horvat");
    return row;
}

QList<ScheduleRow> day(const QList<bool> &threeLines)
{
    QList<ScheduleRow> rows;
    for (int i = 0; i < threeLines.size(); ++i)
        rows.append(jobRow(i + 1, threeLines[i]));
    return rows;
}

} // namespace

class TestGridPageSurface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tenRowsSixFit();
    void workedExample();
    void pagesJoinAndCoverTheDay_data();
    void pagesJoinAndCoverTheDay();
    void rowThatGrowsStays();
    void emptyDayTable();
    void dataAreaTooSmall_data();
    void dataAreaTooSmall();

private:
    void setDataAreaHeight(int height);
    int dataAreaHeight() const { return m_grid->viewport()->height(); }
    // The INDEX of every row of the page on screen.
    QList<qint32> page() const;
    // Builds every page of one cycle, as the page timer does, checking what the customers
    // see of each page: the first line of every row, and every row but the last, whole, and
    // every row that fits on the page. Returns the pages, none when a check failed.
    QList<QList<qint32>> cycle(const QList<ScheduleRow> &rows);

    std::unique_ptr<PageTableModel> m_model;
    std::unique_ptr<BoardGrid> m_grid;
    std::unique_ptr<GridPageSurface> m_surface;
    int m_oneLine = 0; // height of a one-line row
    int m_threeLines = 0;
};

void TestGridPageSurface::initTestCase()
{
    installFontSubstitutes();
}

void TestGridPageSurface::init()
{
    m_model = std::make_unique<PageTableModel>();
    m_grid = std::make_unique<BoardGrid>();
    m_grid->setModel(m_model.get());
    // The board's defaults: Tahoma 19 pt content and 15 pt headers at 96 DPI.
    GridLook look;
    look.contentPixelSize = 25;
    look.headerPixelSize = 20;
    m_grid->setLook(look);
    // The grid of a 1920 x 1080 board between its bars.
    m_grid->resize(1880, 960);
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    m_surface = std::make_unique<GridPageSurface>(*m_model, *m_grid);

    const QFont font = gridStyleFont(look.contentFace, look.contentPixelSize);
    const int lineSpacing = QFontMetrics(font).lineSpacing();
    m_oneLine = lineSpacing + 2 * BoardCellDelegate::TextMargin;
    m_threeLines = 3 * lineSpacing + 2 * BoardCellDelegate::TextMargin;
    const int plateText
        = m_grid->columnWidth(PageTableModel::REGISTRACIJA) - 2 * BoardCellDelegate::TextMargin;
    QCOMPARE(cellTextHeight(ThreeLinePlate, font, plateText), 3 * lineSpacing);
}

void TestGridPageSurface::cleanup()
{
    m_surface.reset();
    m_grid.reset();
    m_model.reset();
}

void TestGridPageSurface::setDataAreaHeight(int height)
{
    m_grid->resize(m_grid->width(), m_grid->horizontalHeader()->height() + height);
    QCOMPARE(dataAreaHeight(), height);
}

QList<qint32> TestGridPageSurface::page() const
{
    QList<qint32> indexes;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString owner
            = m_model->data(m_model->index(row, PageTableModel::IME_VLASNIKA)).toString();
        indexes.append(owner.section(u' ', 1).toInt());
    }
    return indexes;
}

QList<QList<qint32>> TestGridPageSurface::cycle(const QList<ScheduleRow> &rows)
{
    PageState state;
    QList<QList<qint32>> pages;
    int start = 0;
    while (start <= rows.size() && pages.size() <= rows.size()) {
        const std::optional<QString> caption
            = FillPage(*m_surface, rows, start, QTime(7, 0), state);
        m_grid->showFromTop();
        if (!caption || *caption != QStringLiteral("strana %1").arg(pages.size() + 1)) {
            qWarning() << "caption" << caption.value_or(QStringLiteral("(none)"));
            return {};
        }
        const int count = m_model->rowCount();
        for (int row = 0; row < count; ++row) {
            const int top = m_grid->rowViewportPosition(row);
            const bool whole = top + m_grid->rowHeight(row) <= dataAreaHeight();
            // Only the one row of a page whose data area is too small for it may be cut above
            // its first line's bottom.
            const bool firstLineWhole = top + m_oneLine <= dataAreaHeight() || count == 1;
            if (top < 0 || !firstLineWhole || (!whole && row + 1 < count)) {
                qWarning() << "page" << pages.size() + 1 << "row" << row << "at" << top;
                return {};
            }
        }
        const int pageBottom = count == 0
            ? 0
            : m_grid->rowViewportPosition(count - 1) + m_grid->rowHeight(count - 1);
        if (state.PageStart < rows.size() && pageBottom + m_oneLine <= dataAreaHeight()) {
            qWarning() << "page" << pages.size() + 1 << "left out a row that fits";
            return {};
        }
        pages.append(page());
        start = state.PageStart + 1;
    }
    return pages;
}

void TestGridPageSurface::tenRowsSixFit()
{
    setDataAreaHeight(6 * m_oneLine + m_oneLine / 2);
    const QList<ScheduleRow> rows = day(QList<bool>(10, false));
    PageState state;
    QCOMPARE(FillPage(*m_surface, rows, 0, QTime(7, 0), state), QStringLiteral("strana 1"));
    m_grid->showFromTop();
    QCOMPARE(page(), (QList<qint32> { 1, 2, 3, 4, 5, 6 }));
    QCOMPARE(state.PageStart, 6);

    QCOMPARE(FillPage(*m_surface, rows, state.PageStart + 1, QTime(7, 0), state),
             QStringLiteral("strana 2"));
    QCOMPARE(page(), (QList<qint32> { 7, 8, 9, 10 }));
    QCOMPARE(state.PageStart, 10);
}

void TestGridPageSurface::workedExample()
{
    // Rows 1 to 6 of three and one lines take all but one line, less one pixel, of the data
    // area: row 7 would show all of its first line but that pixel.
    const QList<bool> threeLines { true, false, false, false, true, true, true, true };
    setDataAreaHeight(3 * m_threeLines + 3 * m_oneLine + m_oneLine - 1);
    const QList<QList<qint32>> pages = cycle(day(threeLines));
    QCOMPARE(pages, (QList<QList<qint32>> { { 1, 2, 3, 4, 5, 6 }, { 7, 8 } }));
}

void TestGridPageSurface::pagesJoinAndCoverTheDay_data()
{
    QTest::addColumn<QSize>("gridSize");
    // Between the bars of a 1920 x 1080 and of a 1024 x 600 board.
    QTest::newRow("1920 x 1080") << QSize(1880, 960);
    QTest::newRow("1024 x 600") << QSize(1006, 505);
}

void TestGridPageSurface::pagesJoinAndCoverTheDay()
{
    QFETCH(QSize, gridSize);
    m_grid->resize(gridSize);
    // A day of sixty jobs, every third and some more of three lines (or more in narrow
    // columns).
    QList<bool> threeLines;
    for (int i = 0; i < 60; ++i)
        threeLines.append(i % 3 == 1 || i % 7 == 5);
    const QList<ScheduleRow> rows = day(threeLines);
    const QList<QList<qint32>> pages = cycle(rows);
    QVERIFY(pages.size() > 2);

    QList<qint32> shown;
    for (const QList<qint32> &page : pages) {
        QVERIFY(!page.isEmpty());
        shown += page;
    }
    QList<qint32> all;
    for (const ScheduleRow &row : rows)
        all.append(row.INDEX);
    QCOMPARE(shown, all);
}

void TestGridPageSurface::rowThatGrowsStays()
{
    const int area = dataAreaHeight();
    const int fit = area / m_oneLine; // one-line rows shown whole
    QVERIFY(area - fit * m_oneLine < m_threeLines - m_oneLine);
    QList<bool> threeLines(fit + 4, false);
    threeLines[fit - 1] = true; // the last row that fits while blank
    const QList<ScheduleRow> rows = day(threeLines);

    PageState state;
    FillPage(*m_surface, rows, 0, QTime(7, 0), state);
    m_grid->showFromTop();
    QCOMPARE(m_model->rowCount(), fit);
    QCOMPARE(state.PageStart, fit);
    QCOMPARE(m_grid->rowHeight(fit - 1), m_threeLines);
    QVERIFY(m_grid->rowViewportPosition(fit - 1) + m_grid->rowHeight(fit - 1) > area);

    FillPage(*m_surface, rows, state.PageStart + 1, QTime(7, 0), state);
    QCOMPARE(page().first(), fit + 1);
}

void TestGridPageSurface::emptyDayTable()
{
    PageState state;
    FillPage(*m_surface, day({ false, false }), 0, QTime(7, 0), state);
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(FillPage(*m_surface, {}, 3, QTime(7, 0), state), std::nullopt);
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(state.PageStart, 2);
    QCOMPARE(state.PageNumber, 1);
}

void TestGridPageSurface::dataAreaTooSmall_data()
{
    QTest::addColumn<int>("tenths"); // data area height in tenths of a one-line row
    QTest::newRow("one row and a half") << 15;
    QTest::newRow("exactly one row") << 10;
    QTest::newRow("half a row") << 5;
    QTest::newRow("no data area") << 0;
}

void TestGridPageSurface::dataAreaTooSmall()
{
    QFETCH(int, tenths);
    setDataAreaHeight(m_oneLine * tenths / 10);
    const QList<ScheduleRow> rows = day({ false, true, false, false, true });
    const QList<QList<qint32>> pages = cycle(rows);
    QCOMPARE(pages, (QList<QList<qint32>> { { 1 }, { 2 }, { 3 }, { 4 }, { 5 } }));
}

QTEST_MAIN(TestGridPageSurface)
#include "tst_gridpagesurface.moc"
