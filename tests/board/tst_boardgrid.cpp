/*
 * Builds a live grid over its table model and checks the geometry it reports and the pixels it
 * paints. Before every test function and data row, init() makes an empty model and a grid of known
 * size, and cleanup() drops them, so no test depends on rows left by another. Tests add rows
 * through append(), take a picture of the widget with grabbed() and shift row positions into that
 * picture with dataTop(). Expected row heights come from oneLineRow(), which measures the font
 * itself instead of asking the grid.
 */
#include "board/accentroom.h"
#include "board/boardcelldelegate.h"
#include "board/boardgrid.h"
#include "board/columnwidths.h"
#include "board/pagetablemodel.h"
#include "db/schedulerow.h"
#include "markrows.h"
#include "platform/boardfont.h"
#include "platform/fontsubstitutes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <numeric>

namespace {

// The texts are short enough to stay on one line at the default grid width, which the tests that
// count rows rely on.
ScheduleRow jobRow(qint32 index, const QString &owner,
                   const QString &plate = QStringLiteral("ZG-100-AA"))
{
    ScheduleRow row;
    row.INDEX = index;
    row.IME_VLASNIKA = owner;
    row.REGISTRACIJA = plate;
    row.VREME_PRIJEMA = QTime(8, 30);
    row.VREME_KRAJA = QTime(11, 0);
    row.STATUS = QStringLiteral("U radu");
    row.REFERENT = QStringLiteral("Marko Babić");
    return row;
}

// The height of a one-line row in the grid's content font at this size. The first row also
// holds the room for the marks of accented capitals above its text.
int oneLineRow(int pixelSize, bool first)
{
    const QFont font = gridStyleFont(QStringLiteral("Tahoma"), pixelSize);
    // The cell's top margin already gives the marks TextMargin pixels, so just the excess is
    // added: with a margin of 2, an accent room of 5 adds 3 and one of 1 adds nothing.
    const int room = first ? qMax(0, accentRoom(font) - BoardCellDelegate::TextMargin) : 0;
    return QFontMetrics(font).lineSpacing() + 2 * BoardCellDelegate::TextMargin + room;
}

// Each channel may be off by up to 2, so 0x22 matches 0x20 but 0x23 does not. Alpha is ignored.
bool near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) <= 2 && qAbs(qGreen(pixel) - colour.green()) <= 2
        && qAbs(qBlue(pixel) - colour.blue()) <= 2;
}

} // namespace

class TestBoardGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void columns_data();
    void columns();
    void headerBand();
    void rowBackgrounds();
    void emptyPage();
    void markerPictures();
    void noSelectionWithoutFocus();
    void rowHeightsFollowTheText();
    void marksOfCapitalsShowWhole_data();
    void marksOfCapitalsShowWhole();
    void appendedRowInViewAtOnce();
    void fitsPage();
    void showFromTop();
    void lookApplied();
    void lookFromSettings();
    void viewerCannotChangeColumnsOrScroll();

private:
    void append(const ScheduleRow &row, qint16 marker = -1);
    // The picture includes the header, so its y counts from the top of the header and not from the
    // first row.
    QImage grabbed() { return m_grid->grab().toImage(); }
    // Row positions from the grid are relative to the viewport below the header; adding this gives
    // y in grabbed(). Columns need no such shift, because the viewport spans the full width.
    int dataTop() const { return m_grid->viewport()->y(); }

    std::unique_ptr<PageTableModel> m_model;
    std::unique_ptr<BoardGrid> m_grid;
    int m_line = 0; // height of a one-line row
    int m_firstLine = 0; // height of a one-line first row
};

void TestBoardGrid::initTestCase()
{
    installFontSubstitutes();
}

void TestBoardGrid::init()
{
    m_model = std::make_unique<PageTableModel>();
    m_grid = std::make_unique<BoardGrid>();
    m_grid->setModel(m_model.get());
    // 1203 is the sum of the column shares listed in columns(). With 55 pixels for the header, a
    // viewport of 400 remains, the number the paging tests calculate with.
    m_grid->resize(1203, 55 + 400);
    m_grid->show();
    // A failure here skips the test function, which would otherwise measure a grid that is not on
    // screen yet.
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    // These heights hold while the grid draws in Tahoma at 23 pixels. A test that sets another
    // size has to call oneLineRow() itself, as lookApplied() does.
    m_line = oneLineRow(23, false);
    m_firstLine = oneLineRow(23, true);
}

void TestBoardGrid::cleanup()
{
    // setModel() does not take ownership, so the grid goes first and does not outlive the model it
    // points to.
    m_grid.reset();
    m_model.reset();
}

void TestBoardGrid::append(const ScheduleRow &row, qint16 marker)
{
    // fillLastRow() writes into the last row, so the blank one has to exist first.
    m_model->appendBlank();
    m_model->fillLastRow(row, marker);
}

void TestBoardGrid::columns_data()
{
    QTest::addColumn<int>("width");
    // 1203 equals the sum of the shares; the other widths need scaling up or down, with fractions
    // to distribute.
    for (int width : { 1203, 1880, 1000, 777, 2560 })
        QTest::addRow("%d px", width) << width;
}

void TestBoardGrid::columns()
{
    QFETCH(int, width);
    m_grid->resize(width, 500);
    QCOMPARE(m_grid->viewport()->width(), width);
    QVERIFY(m_grid->isColumnHidden(PageTableModel::RecId));
    QList<int> widths;
    for (int column = PageTableModel::IMG; column < PageTableModel::ColumnCount; ++column)
        widths.append(m_grid->columnWidth(column));
    // Rounding must not lose or add a pixel: at 777 the first share is 28 * 777 / 1203 = 18.08,
    // yet the seven whole numbers have to fill the width exactly.
    QCOMPARE(std::accumulate(widths.cbegin(), widths.cend(), 0), width);
    QCOMPARE(widths, proportionalWidths(width, { 28, 320, 145, 145, 145, 150, 270 }));
}

void TestBoardGrid::headerBand()
{
    QCOMPARE(m_grid->horizontalHeader()->height(), 55);
    QCOMPARE(dataTop(), 55);
    const QImage image = grabbed();
    const QColor head = toQColor(GridLook().HeaderColor);
    const QColor caption = toQColor(GridLook().headerColour);
    QVERIFY(near(image.pixel(5, 2), head));
    QVERIFY(near(image.pixel(m_grid->width() - 3, 52), head));
    // "Procijenjeno" over "vrijeme kraja": caption ink in the upper and in the lower half of
    // the band within that column.
    const int left = m_grid->columnViewportPosition(PageTableModel::VREME_KRAJA);
    const int right = left + m_grid->columnWidth(PageTableModel::VREME_KRAJA);
    // Counts pixels, not rows, for y from top up to but not including bottom. Comparing green
    // alone, with a tolerance of 40, lets slightly blended glyph pixels count too.
    auto captionRows = [&](int top, int bottom) {
        int found = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x)
                found += qAbs(qGreen(image.pixel(x, y)) - caption.green()) < 40
                    && qGreen(image.pixel(x, y)) > 150;
        }
        return found;
    };
    QVERIFY(captionRows(0, 27) > 10);
    QVERIFY(captionRows(28, 55) > 10);
}

void TestBoardGrid::rowBackgrounds()
{
    for (int i = 1; i <= 3; ++i)
        append(jobRow(i, QStringLiteral("Horvat")));
    const QImage image = grabbed();
    const GridLook look;
    // Near the left edge of the name cells, inside the 2-pixel margin, only background shows.
    const int x = m_grid->columnViewportPosition(PageTableModel::IME_VLASNIKA) + 1;
    // The alternation begins with the alternate colour: rows 0 and 2 show AltBackColor, row 1
    // BackColor.
    for (int row = 0; row < 3; ++row) {
        const int y = dataTop() + m_grid->rowViewportPosition(row) + m_grid->rowHeight(row) / 2;
        QVERIFY(
            near(image.pixel(x, y), toQColor(row % 2 == 0 ? look.AltBackColor : look.BackColor)));
        // The marker column of a row without a marker shows only the background as well.
        const int imgX = m_grid->columnViewportPosition(PageTableModel::IMG)
            + m_grid->columnWidth(PageTableModel::IMG) / 2;
        QVERIFY(near(image.pixel(imgX, y),
                     toQColor(row % 2 == 0 ? look.AltBackColor : look.BackColor)));
    }
    // The free page under the last row is probed just below that row and in the bottom right
    // corner.
    const int below = dataTop() + m_grid->rowViewportPosition(2) + m_grid->rowHeight(2) + 5;
    QVERIFY(near(image.pixel(x, below), toQColor(look.BackColor)));
    QVERIFY(near(image.pixel(m_grid->width() - 2, m_grid->height() - 2), toQColor(look.BackColor)));
    // Text is drawn in the content colour.
    int textPixels = 0;
    for (int px = 0; px < m_grid->width(); ++px)
        textPixels += near(image.pixel(px, dataTop() + m_grid->rowHeight(0) / 2),
                           toQColor(look.contentColour));
    QVERIFY(textPixels > 5);
}

void TestBoardGrid::emptyPage()
{
    GridLook look;
    look.BackColor = 0x00203040;
    m_grid->setLook(look);
    const QImage image = grabbed();
    const QColor back = toQColor(look.BackColor);
    const QColor text = toQColor(look.contentColour);
    int textPixels = 0;
    for (int y = dataTop(); y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A page without rows still carries some text. Its blended glyph edges match neither
            // colour, so the first line height is exempt from the background check; further down a
            // pixel must be one of the two colours.
            if (near(pixel, text))
                ++textPixels;
            else if (y >= dataTop() + m_line)
                QVERIFY2(near(pixel, back), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(textPixels > 20);
    QVERIFY(near(image.pixel(2, dataTop() + 2), back));
}

void TestBoardGrid::markerPictures()
{
    // Marker 0 is expected to show green and 1 yellow, while -1 leaves the cell without a picture.
    append(jobRow(1, QStringLiteral("A")), 0);
    append(jobRow(2, QStringLiteral("B")), 1);
    append(jobRow(3, QStringLiteral("C")), -1);
    const QImage image = grabbed();
    const int x = m_grid->columnViewportPosition(PageTableModel::IMG)
        + m_grid->columnWidth(PageTableModel::IMG) / 2;
    auto centre = [&](int row) {
        // A little below the centre, past the white highlight at the top of the ball.
        return image.pixel(
            x, dataTop() + m_grid->rowViewportPosition(row) + m_grid->rowHeight(row) / 2 + 4);
    };
    const QRgb green = centre(0);
    // Ranges are used because the ball is shaded. Red tells the two pictures apart: below 150 for
    // green, above 180 for yellow.
    QVERIFY2(qGreen(green) > 150 && qRed(green) < 150 && qBlue(green) < 150,
             qPrintable(QColor(green).name()));
    const QRgb yellow = centre(1);
    QVERIFY2(qRed(yellow) > 180 && qGreen(yellow) > 150 && qBlue(yellow) < 150,
             qPrintable(QColor(yellow).name()));
    QVERIFY(near(centre(2), toQColor(GridLook().AltBackColor)));
}

void TestBoardGrid::noSelectionWithoutFocus()
{
    append(jobRow(1, QStringLiteral("Horvat")));
    // The selection stays set through the whole test and just the focus changes, so a difference
    // between the two pictures comes from the focus.
    m_grid->selectRow(0);
    QVERIFY(m_grid->selectionModel()->isRowSelected(0));
    const int x = m_grid->columnViewportPosition(PageTableModel::IME_VLASNIKA) + 1;
    const int y = dataTop() + m_grid->rowHeight(0) / 2;
    const QColor alt = toQColor(GridLook().AltBackColor);

    m_grid->clearFocus();
    QVERIFY(!m_grid->hasFocus());
    QVERIFY(near(grabbed().pixel(x, y), alt));

    // With the keyboard focus the selected row shows as such.
    m_grid->setFocus();
    QVERIFY(m_grid->hasFocus());
    QVERIFY(!near(grabbed().pixel(x, y), alt));
}

void TestBoardGrid::rowHeightsFollowTheText()
{
    m_model->appendBlank();
    QCOMPARE(m_grid->rowHeight(0), m_firstLine);
    m_model->fillLastRow(jobRow(1, QStringLiteral("Ana")), -1);
    QCOMPARE(m_grid->rowHeight(0), m_firstLine);

    // A name wider than its column wraps, and the row grows at once to hold its lines.
    const int nameWidth = m_grid->columnWidth(PageTableModel::IME_VLASNIKA);
    QString name;
    // The 50 extra pixels make sure that the name is still too wide for one line after its
    // trailing space is trimmed. The cut to NameLength must not bring it below the column width
    // either, or the row would not grow.
    while (QFontMetrics(gridStyleFont(QStringLiteral("Tahoma"), 23)).horizontalAdvance(name)
           < nameWidth + 50)
        name += QStringLiteral("Kovač ");
    name = name.trimmed().left(PageTableModel::NameLength);
    append(jobRow(2, name));
    // m_line includes the upper and lower margin, but two lines share one pair. With a line
    // spacing of 28 and a margin of 2, m_line is 32 and the row is 2 * 32 - 4 = 60, not 64. Row 1
    // gets no accent room.
    QCOMPARE(m_grid->rowHeight(1), 2 * m_line - 2 * BoardCellDelegate::TextMargin);

    // Narrower columns wrap further.
    m_grid->resize(m_grid->width() / 2, m_grid->height());
    QVERIFY(m_grid->rowHeight(1) > 2 * m_line - 2 * BoardCellDelegate::TextMargin);
}

void TestBoardGrid::marksOfCapitalsShowWhole_data()
{
    QTest::addColumn<int>("row");
    // The first row lies right under the header, which the marks must not reach.
    QTest::newRow("first row") << 0;
    QTest::newRow("second row") << 1;
}

// The caron of Š and Ž and the marks of Č and Ć reach above the font's ascent: on the page they
// show whole, in the first row too.
void TestBoardGrid::marksOfCapitalsShowWhole()
{
    QFETCH(int, row);
    const int left = m_grid->columnViewportPosition(PageTableModel::IME_VLASNIKA);
    const int right = left + m_grid->columnWidth(PageTableModel::IME_VLASNIKA);
    auto pageWith = [&](const QString &owner) {
        // close() removes the rows of the previous picture, so the pictures differ in the last
        // row's owner alone. The filler rows push that row down to the index under test.
        m_model->close();
        for (int r = 0; r < row; ++r)
            append(jobRow(r + 1, QStringLiteral("Horvat")));
        append(jobRow(row + 1, owner));
        return grabbed();
    };
    const QImage empty = pageWith(QString());
    // Comparing with an empty owner cell leaves the pixel rows that the name itself inks. SZCC are
    // the same letters without marks.
    const QList<int> capitals = differingRows(empty, pageWith(QStringLiteral("SZCC")), left, right);
    const QList<int> marked = differingRows(empty, pageWith(QStringLiteral("ŠŽČĆ")), left, right);
    QVERIFY(!capitals.isEmpty() && !marked.isEmpty());
    // Both names stand on the same baseline, so the marks appear as extra height at the top. If
    // the plain capitals began at y 70 and the marked ones at 64, 6 rows of marks would be
    // visible, and markRows() would have to give 6 as well.
    QCOMPARE(capitals.first() - marked.first(),
             markRows(gridStyleFont(GridLook().contentFace, GridLook().contentPixelSize)));
    // The marks stay below the header.
    QVERIFY(marked.first() >= dataTop());
}

void TestBoardGrid::appendedRowInViewAtOnce()
{
    // 400 pixels hold some one-line rows; append more and check every new row at once.
    const int fit = 400 / m_line;
    for (int i = 0; i < fit + 5; ++i) {
        // The view has to follow the blank row already, so its position is read before
        // fillLastRow() runs.
        m_model->appendBlank();
        const int row = m_model->rowCount() - 1;
        const int top = m_grid->rowViewportPosition(row);
        QVERIFY2(top >= 0 && top + m_grid->rowHeight(row) <= 400, qPrintable(QString::number(row)));
        m_model->fillLastRow(jobRow(row + 1, QStringLiteral("Horvat")), -1);
    }
    // Scrolled to the end, the page shows the last fit rows. With lines of 32 pixels, 400 / 32
    // gives 12, and of 17 rows row 5 is at the top. The taller first row has left the view by then
    // and does not disturb the count.
    QCOMPARE(m_grid->rowAt(0), m_model->rowCount() - fit);
}

void TestBoardGrid::fitsPage()
{
    // The rows count from the top of the page, however far the view has scrolled.
    const int fit = 1 + (400 - m_firstLine) / m_line;
    // A remainder is needed so that row fit starts inside the page and ends below it. With heights
    // of 35 and 32, fit is 1 + 365 / 32 = 12: row 11 ends at 387, and row 12 would end at 419.
    QVERIFY((400 - m_firstLine) % m_line != 0);
    for (int i = 1; i <= fit + 2; ++i)
        append(jobRow(i, QStringLiteral("Horvat")));
    // The view has scrolled, so the checks below tell positions on the page from positions in the
    // viewport.
    QVERIFY(m_grid->rowAt(0) > 0);
    QVERIFY(m_grid->fitsPage(0));
    QVERIFY(m_grid->fitsPage(fit - 1));
    QVERIFY(!m_grid->fitsPage(fit)); // starts inside, ends below
    QVERIFY(!m_grid->fitsPage(fit + 1));

    // Exactly as high as the rows: the last one fits.
    m_grid->resize(m_grid->width(), 55 + m_firstLine + (fit - 1) * m_line);
    // In the same example the viewport is now 35 + 11 * 32 = 387 pixels high: a row that ends
    // exactly on the lower edge still fits.
    QVERIFY(m_grid->fitsPage(fit - 1));
    QVERIFY(!m_grid->fitsPage(fit));
}

void TestBoardGrid::showFromTop()
{
    const int fit = 400 / m_line;
    for (int i = 1; i <= fit + 4; ++i)
        append(jobRow(i, QStringLiteral("Horvat")));
    QVERIFY(m_grid->rowAt(0) > 0);
    m_grid->showFromTop();
    QCOMPARE(m_grid->rowAt(0), 0);
    QCOMPARE(m_grid->rowViewportPosition(0), 0);
    // The first row becomes the current one without being selected.
    QCOMPARE(m_grid->currentIndex().row(), 0);
    QVERIFY(!m_grid->selectionModel()->hasSelection());
    // The first row is drawn as it is, not highlighted.
    const QImage image = grabbed();
    const int x = m_grid->columnViewportPosition(PageTableModel::IME_VLASNIKA) + 1;
    QVERIFY(near(image.pixel(x, dataTop() + m_line / 2), toQColor(GridLook().AltBackColor)));
}

void TestBoardGrid::lookApplied()
{
    // Texts short enough for one line even in the bigger font.
    ScheduleRow shortRow = jobRow(1, QStringLiteral("Ana"), QStringLiteral("ZG1"));
    shortRow.STATUS = QStringLiteral("Gotovo");
    shortRow.REFERENT = QStringLiteral("Ivo");
    append(shortRow);
    append(shortRow);
    GridLook look;
    look.BackColor = 0x00102030;
    look.AltBackColor = 0x00405060;
    look.HeaderColor = 0x00708090;
    look.contentPixelSize = 40;
    // Set after the rows exist, so the grid has to measure again the rows it already holds.
    m_grid->setLook(look);
    QCOMPARE(m_grid->look(), look);
    // Bigger text makes taller rows at once.
    QCOMPARE(m_grid->rowHeight(0), oneLineRow(40, true));
    QCOMPARE(m_grid->rowHeight(1), oneLineRow(40, false));
    const QImage image = grabbed();
    const int x = m_grid->columnViewportPosition(PageTableModel::IME_VLASNIKA) + 1;
    QVERIFY(
        near(image.pixel(x, dataTop() + m_grid->rowHeight(0) / 2), toQColor(look.AltBackColor)));
    QVERIFY(near(image.pixel(x, dataTop() + m_grid->rowHeight(0) + m_grid->rowHeight(1) / 2),
                 toQColor(look.BackColor)));
    QVERIFY(near(image.pixel(2, 2), toQColor(look.HeaderColor)));
    QVERIFY(near(image.pixel(x, image.height() - 2), toQColor(look.BackColor)));
}

void TestBoardGrid::lookFromSettings()
{
    // Only name, size and colour of the fonts reach the grid: a bold font stays regular.
    BoardFont defFont;
    defFont.setName(QStringLiteral("Tahoma"));
    defFont.setSize(19, 96);
    defFont.setBold(true);
    defFont.setItalic(true);
    defFont.setColour(0x00E6E6E6);
    BoardFont headerFont;
    headerFont.setName(QStringLiteral("Courier New"));
    headerFont.setSize(15, 96);
    headerFont.setColour(0x00B6F1CF);
    const GridLook look = gridLookFrom(0x00010203, 0x00040506, 0x00070809, defFont, headerFont);
    QCOMPARE(look.BackColor, Colour(0x00010203));
    QCOMPARE(look.AltBackColor, Colour(0x00040506));
    QCOMPARE(look.HeaderColor, Colour(0x00070809));
    QCOMPARE(look.contentFace, QStringLiteral("Tahoma"));
    // Point sizes become pixels at 96 dots per inch: 19 * 96 / 72 is 25.3, which gives 25, and the
    // header's 15 gives exactly 20.
    QCOMPARE(look.contentPixelSize, 25);
    QCOMPARE(look.contentColour, Colour(0x00E6E6E6));
    QCOMPARE(look.headerFace, QStringLiteral("Courier New"));
    QCOMPARE(look.headerPixelSize, 20);
    QCOMPARE(look.headerColour, Colour(0x00B6F1CF));

    m_grid->setLook(look);
    // The cast gives null for another delegate class, and QVERIFY then ends the test before the
    // pointer is used.
    const auto *delegate = qobject_cast<BoardCellDelegate *>(m_grid->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->contentFont().pixelSize(), 25);
    QVERIFY(!delegate->contentFont().bold());
    QVERIFY(!delegate->contentFont().italic());
}

void TestBoardGrid::viewerCannotChangeColumnsOrScroll()
{
    const int fit = 400 / m_line;
    for (int i = 1; i <= fit + 4; ++i)
        append(jobRow(i, QStringLiteral("Horvat")));
    // Leaves rows below the view, so that a wheel that did scroll would have somewhere to go.
    m_grid->showFromTop();
    QList<int> before;
    for (int column = 0; column < PageTableModel::ColumnCount; ++column)
        before.append(m_grid->columnWidth(column));

    // Dragging the edge between two headers and clicking a header change nothing.
    QHeaderView *header = m_grid->horizontalHeader();
    // The left edge of this column is the boundary a viewer would drag to widen the name column.
    const int edge = m_grid->columnViewportPosition(PageTableModel::REGISTRACIJA);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, 20));
    QTest::mouseMove(header->viewport(), QPoint(edge + 120, 20));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 120, 20));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, 20));
    QList<int> after;
    for (int column = 0; column < PageTableModel::ColumnCount; ++column)
        after.append(m_grid->columnWidth(column));
    QCOMPARE(after, before);
    // Equal widths alone would not reveal a header section dragged to another place, so its
    // position is checked too.
    QCOMPARE(header->visualIndex(PageTableModel::IME_VLASNIKA), int(PageTableModel::IME_VLASNIKA));
    QCOMPARE(m_model->data(m_model->index(0, PageTableModel::IME_VLASNIKA)).toString(),
             QStringLiteral("Horvat"));

    // The wheel does not scroll the page.
    QWheelEvent wheel(QPointF(100, 100), m_grid->viewport()->mapToGlobal(QPointF(100, 100)),
                      QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // The event is handled before sendEvent() returns, so the position can be read right away. An
    // angle of -360 stands for three wheel notches of 120 downwards.
    QApplication::sendEvent(m_grid->viewport(), &wheel);
    QCOMPARE(m_grid->rowAt(0), 0);
    // There are more rows than fit, yet no bar may appear.
    QVERIFY(!m_grid->verticalScrollBar()->isVisible());
    QVERIFY(!m_grid->horizontalScrollBar()->isVisible());
}

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestBoardGrid)
#include "tst_boardgrid.moc"
