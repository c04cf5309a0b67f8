#include "board/pagebuilder.h"
#include "db/schedulerow.h"

#include <QTest>
#include <QTime>

namespace {

constexpr int LineHeight = 30;

// A grid in miniature: rows as tall as their owner's lines (a blank row is one line), laid out
// from the top of the page.
class FakeGrid : public PageSurface
{
public:
    struct Row
    {
        int height = LineHeight;
        qint32 index = 0; // 0 while blank
        qint16 marker = -1;
    };

    explicit FakeGrid(int areaHeight)
        : m_area(areaHeight)
    { }

    void clear() override { rows.clear(); }

    void appendBlank() override
    {
        rows.append(Row());
        ++appends;
    }

    bool lastRowFitsPage() override
    {
        const int last = int(rows.size()) - 1;
        return startFromTop(last) + rows[last].height <= m_area;
    }

    void cancelAppend() override
    {
        QVERIFY(!rows.isEmpty() && rows.last().index == 0);
        rows.removeLast();
    }

    void fillLastRow(const ScheduleRow &row, qint16 marker) override
    {
        QVERIFY(!rows.isEmpty() && rows.last().index == 0);
        rows.last()
            = Row { LineHeight * int(row.IME_VLASNIKA.count(u'\n') + 1), row.INDEX, marker };
    }

    QList<qint32> page() const
    {
        QList<qint32> indexes;
        for (const Row &row : rows)
            indexes.append(row.index);
        return indexes;
    }

    // Where the row starts with the page at its top; the page's height for one past the last.
    int startFromTop(int row) const
    {
        int y = 0;
        for (int r = 0; r < row; ++r)
            y += rows[r].height;
        return y;
    }

    int area() const { return m_area; }

    QList<Row> rows;
    int appends = 0;

private:
    int m_area;
};

// A day of rows whose owners take the given numbers of lines.
QList<ScheduleRow> day(const QList<int> &lines)
{
    QList<ScheduleRow> rows;
    for (int i = 0; i < lines.size(); ++i) {
        ScheduleRow row;
        row.INDEX = i + 1;
        QStringList ownerLines;
        for (int line = 0; line < lines[i]; ++line)
            ownerLines.append(QStringLiteral("Vlasnik %1").arg(i + 1));
        row.IME_VLASNIKA = ownerLines.join(u'\n');
        row.VREME_PRIJEMA = QTime(8, 0).addSecs(600 * i);
        row.STATUS = QStringLiteral("U radu");
        rows.append(row);
    }
    return rows;
}

QList<qint32> range(int first, int last)
{
    QList<qint32> indexes;
    for (int i = first; i <= last; ++i)
        indexes.append(i);
    return indexes;
}

// The page timer's walk through one cycle: every page from the first until the cycle would
// start over.
QList<QList<qint32>> cycle(FakeGrid &grid, const QList<ScheduleRow> &rows)
{
    PageState state;
    QList<QList<qint32>> pages;
    int start = 0;
    while (start <= rows.size() && pages.size() <= rows.size()) {
        const std::optional<QString> caption = FillPage(grid, rows, start, QTime(7, 0), state);
        if (!caption || *caption != QStringLiteral("strana %1").arg(pages.size() + 1))
            return {};
        pages.append(grid.page());
        start = state.PageStart + 1;
    }
    return pages;
}

} // namespace

class TestPageBuilder : public QObject
{
    Q_OBJECT

private slots:
    void tenRowsSixFit();
    void workedExample();
    void allRowsFit();
    void emptyDayTable();
    void startBeyondFirstRows();
    void oneRow();
    void rowThatGrowsStays();
    void pagesJoinAndCoverTheDay_data();
    void pagesJoinAndCoverTheDay();
    void dataAreaTooSmall_data();
    void dataAreaTooSmall();
    void markers();
    void caption();
};

void TestPageBuilder::tenRowsSixFit()
{
    FakeGrid grid(6 * LineHeight + LineHeight / 2);
    const QList<ScheduleRow> rows = day(QList<int>(10, 1));
    PageState state;
    QCOMPARE(FillPage(grid, rows, 0, QTime(7, 0), state), QStringLiteral("strana 1"));
    // Row 7 would show only half of its line; its blank row is taken out again and it opens
    // the next page.
    QCOMPARE(grid.page(), range(1, 6));
    QCOMPARE(state.PageStart, 6);
    QCOMPARE(state.PageNumber, 1);
    QCOMPARE(grid.appends, 7);

    QCOMPARE(FillPage(grid, rows, state.PageStart + 1, QTime(7, 0), state),
             QStringLiteral("strana 2"));
    QCOMPARE(grid.page(), range(7, 10));
    QCOMPARE(state.PageStart, 10);
    QCOMPARE(state.PageNumber, 2);
}

void TestPageBuilder::workedExample()
{
    // Rows 1 to 6 take 300 of the 308 pixels; row 7 would show 8 of its 60 and opens page 2.
    FakeGrid grid(308);
    QCOMPARE(cycle(grid, day({ 3, 1, 1, 1, 2, 2, 2, 2 })),
             (QList<QList<qint32>> { range(1, 6), range(7, 8) }));
}

void TestPageBuilder::allRowsFit()
{
    FakeGrid grid(20 * LineHeight);
    PageState state;
    state.PageNumber = 4;
    QCOMPARE(FillPage(grid, day({ 1, 3, 1 }), 1, QTime(7, 0), state), QStringLiteral("strana 5"));
    QCOMPARE(grid.page(), range(1, 3));
    QCOMPARE(state.PageStart, 3);
    QCOMPARE(state.PageNumber, 5);
}

void TestPageBuilder::emptyDayTable()
{
    FakeGrid grid(20 * LineHeight);
    PageState state { 7, 3 };
    FillPage(grid, day({ 1, 1 }), 1, QTime(7, 0), state);
    state = PageState { 7, 3 };
    QCOMPARE(FillPage(grid, {}, 8, QTime(7, 0), state), std::nullopt);
    QVERIFY(grid.rows.isEmpty());
    QCOMPARE(state.PageStart, 7);
    QCOMPARE(state.PageNumber, 3);
}

void TestPageBuilder::startBeyondFirstRows()
{
    FakeGrid grid(4 * LineHeight);
    PageState state;
    FillPage(grid, day(QList<int>(12, 1)), 6, QTime(7, 0), state);
    QCOMPARE(grid.page(), range(6, 9));
    QCOMPARE(state.PageStart, 9);

    // A start past the last row leaves an empty page that ends the day.
    FillPage(grid, day(QList<int>(12, 1)), 13, QTime(7, 0), state);
    QVERIFY(grid.rows.isEmpty());
    QCOMPARE(state.PageStart, 12);
}

void TestPageBuilder::oneRow()
{
    FakeGrid grid(20 * LineHeight);
    PageState state;
    for (int build = 1; build <= 3; ++build) {
        QCOMPARE(FillPage(grid, day({ 2 }), 0, QTime(7, 0), state),
                 QStringLiteral("strana %1").arg(build));
        QCOMPARE(grid.page(), QList<qint32> { 1 });
        QCOMPARE(state.PageStart, 1);
    }
}

void TestPageBuilder::rowThatGrowsStays()
{
    // Five lines and a half: the fifth row fits while blank and crosses the bottom once its
    // three lines are filled in.
    FakeGrid grid(5 * LineHeight + LineHeight / 2);
    const QList<ScheduleRow> rows = day({ 1, 1, 1, 1, 3, 1, 1, 1 });
    PageState state;
    FillPage(grid, rows, 0, QTime(7, 0), state);
    QCOMPARE(grid.page(), range(1, 5));
    QCOMPARE(state.PageStart, 5);
    QVERIFY(grid.startFromTop(4) + grid.rows[4].height > grid.area());
    FillPage(grid, rows, state.PageStart + 1, QTime(7, 0), state);
    QCOMPARE(grid.page().first(), 6);
}

void TestPageBuilder::pagesJoinAndCoverTheDay_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QList<int>>("lines");

    const QList<int> mixed {
        1, 3, 1, 1, 3, 3, 1, 3, 1, 1, 1, 3, 3, 3, 1, 1, 3, 1, 3, 1, 1, 1, 1, 3
    };
    QTest::newRow("mixed, 10.5 lines") << 10 * LineHeight + LineHeight / 2 << mixed;
    QTest::newRow("mixed, 6 lines") << 6 * LineHeight << mixed;
    QTest::newRow("mixed, 4.2 lines") << 4 * LineHeight + 6 << mixed;
    // Rows of three lines after each other: rows that fit while blank grow past the bottom.
    QTest::newRow("three-line runs") << 5 * LineHeight + LineHeight / 2
                                     << QList<int> { 1, 1, 1, 1, 3, 3, 1, 1, 1, 3, 3, 3, 1, 1 };
    QTest::newRow("one-line rows") << 7 * LineHeight << QList<int>(30, 1);
}

void TestPageBuilder::pagesJoinAndCoverTheDay()
{
    QFETCH(int, area);
    QFETCH(QList<int>, lines);
    FakeGrid grid(area);
    const QList<ScheduleRow> rows = day(lines);
    const QList<QList<qint32>> pages = cycle(grid, rows);
    QVERIFY(!pages.isEmpty());

    QList<qint32> shown;
    for (const QList<qint32> &page : pages) {
        QVERIFY(!page.isEmpty());
        shown += page;
    }
    QCOMPARE(shown, range(1, int(rows.size())));

    // With a page at its top, the first line of every row shows whole and every row but the
    // last shows whole; and a page holds every row that fits: the first line of the row that
    // opens the next page would not have shown whole below it.
    PageState state;
    int start = 0;
    for (int p = 0; p < pages.size(); ++p) {
        FillPage(grid, rows, start, QTime(7, 0), state);
        const QList<qint32> &page = pages[p];
        QCOMPARE(grid.page(), page);
        const int count = int(grid.rows.size());
        for (int r = 0; r < count; ++r) {
            QVERIFY2(grid.startFromTop(r) + LineHeight <= grid.area(),
                     qPrintable(QString::number(page[r])));
            if (r + 1 < count)
                QVERIFY(grid.startFromTop(r) + grid.rows[r].height <= grid.area());
        }
        if (p + 1 < pages.size())
            QVERIFY2(grid.startFromTop(count) + LineHeight > grid.area(),
                     qPrintable(QString::number(pages[p + 1].first())));
        start = state.PageStart + 1;
    }
}

void TestPageBuilder::dataAreaTooSmall_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QList<QList<qint32>>>("pages");

    const QList<QList<qint32>> onePerPage { { 1 }, { 2 }, { 3 }, { 4 } };
    QTest::newRow("one line and a half")
        << LineHeight + LineHeight / 2 << QList<int>(4, 1) << onePerPage;
    QTest::newRow("exactly one line") << LineHeight << QList<int>(4, 1) << onePerPage;
    QTest::newRow("half a line") << LineHeight / 2 << QList<int>(4, 1) << onePerPage;
    QTest::newRow("no data area") << 0 << QList<int> { 1, 3, 1, 1 } << onePerPage;
    // Room for two one-line rows, but the first row alone is taller than the area.
    QTest::newRow("first row taller than the area")
        << 2 * LineHeight + 5 << QList<int> { 3, 1, 1 } << QList<QList<qint32>> { { 1 }, { 2, 3 } };
}

void TestPageBuilder::dataAreaTooSmall()
{
    QFETCH(int, area);
    QFETCH(QList<int>, lines);
    QFETCH(QList<QList<qint32>>, pages);
    FakeGrid grid(area);
    QCOMPARE(cycle(grid, day(lines)), pages);
}

void TestPageBuilder::markers()
{
    FakeGrid grid(20 * LineHeight);
    QList<ScheduleRow> rows = day({ 1, 1, 1, 1 });
    rows[0].VREME_PRIJEMA = QTime(10, 5);
    rows[1].VREME_PRIJEMA = QTime(10, 5);
    rows[1].STATUS = QStringLiteral("Završeno");
    rows[2].VREME_PRIJEMA = QTime(10, 30);
    rows[3].VREME_PRIJEMA = QTime(9, 0);
    PageState state;
    FillPage(grid, rows, 0, QTime(9, 51), state);
    QList<qint16> markers;
    for (const FakeGrid::Row &row : std::as_const(grid.rows))
        markers.append(row.marker);
    QCOMPARE(markers, (QList<qint16> { 1, 0, -1, -1 }));
}

void TestPageBuilder::caption()
{
    QCOMPARE(pageCaption(1), QStringLiteral("strana 1"));
    QCOMPARE(pageCaption(12), QStringLiteral("strana 12"));
}

QTEST_GUILESS_MAIN(TestPageBuilder)
#include "tst_pagebuilder.moc"
