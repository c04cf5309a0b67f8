#include "controls/gradientpanel.h"
#include "gradientreference.h"

#include <QImage>
#include <QTest>

namespace {

QImage paintOf(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(0xFF010203);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QRgb rowColour(const QImage &image, int row)
{
    const QRgb first = image.pixel(0, row);
    for (int x = 1; x < image.width(); ++x) {
        if (image.pixel(x, row) != first)
            return 0; // not one colour across: never a colour the bars use
    }
    return first;
}

} // namespace

class TestGradientPanel : public QObject
{
    Q_OBJECT

private slots:
    void headingBarHalves_data();
    void headingBarHalves();
    void bandsCanBeSet();
    void lowerNoneRunsOneGradient();
};

// The board's bars: AdvPanel1 (75 px, $006E6E6E -> $00969B96 over $009B9B9B -> $00737373) and
// the 20 px bottom bar, 32 bands per half. Worked out by hand for the heading bar: the upper
// half is rows 0-36, bands of 37/32 = 1.16 px drawn 2 px long; row 0 is band 0 (the start colour),
// row 36 band 31, 110 + Round(31 * 40/32 = 38.75) = 149 red and blue, 110 + Round(43.6) = 154
// green. The lower half starts at row 37 with its own start colour and ends, row 74, on band 31
// (Round(31 * 38/32 = 36.81) = 37), 155 - Round(38.75) = 116. The bottom bar's halves are 10 px,
// bands of 0.31 px: each half's first row is its band 1 (band 2 starts at Round(0.625) = 1), one
// step in from the start colour: 115 + Round(35/32) = 116, 115 + Round(40/32) = 116.
void TestGradientPanel::headingBarHalves_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<Colour>>("colours");
    QTest::addColumn<QList<QColor>>("rgb");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<QColor>>("byHand");
    QTest::newRow("heading bar") << 75
                                 << QList<Colour> { 0x006E6E6E, 0x00969B96, 0x009B9B9B, 0x00737373 }
                                 << QList<QColor> { QColor(0x6E, 0x6E, 0x6E),
                                                    QColor(0x96, 0x9B, 0x96),
                                                    QColor(0x9B, 0x9B, 0x9B),
                                                    QColor(0x73, 0x73, 0x73) }
                                 << QList<int> { 0, 36, 37, 74 }
                                 << QList<QColor> { QColor(110, 110, 110), QColor(149, 154, 149),
                                                    QColor(155, 155, 155), QColor(116, 116, 116) };
    QTest::newRow("bottom bar") << 20
                                << QList<Colour> { 0x00737373, 0x00969B96, 0x00969B96, 0x006E6E6E }
                                << QList<QColor> { QColor(0x73, 0x73, 0x73),
                                                   QColor(0x96, 0x9B, 0x96),
                                                   QColor(0x96, 0x9B, 0x96),
                                                   QColor(0x6E, 0x6E, 0x6E) }
                                << QList<int> { 0, 10 }
                                << QList<QColor> { QColor(116, 116, 116), QColor(149, 154, 149) };
    QTest::newRow("messages panel")
        << 601 << QList<Colour> { 0x006A6464, 0x00817A7A, 0x00817A7A, 0x006A6464 }
        << QList<QColor> { QColor(0x64, 0x64, 0x6A), QColor(0x7A, 0x7A, 0x81),
                           QColor(0x7A, 0x7A, 0x81), QColor(0x64, 0x64, 0x6A) }
        << QList<int> { 0, 300 }
        << QList<QColor> { QColor(0x64, 0x64, 0x6A), QColor(0x7A, 0x7A, 0x81) };
}

void TestGradientPanel::headingBarHalves()
{
    QFETCH(int, height);
    QFETCH(QList<Colour>, colours);
    QFETCH(QList<QColor>, rgb);
    QFETCH(QList<int>, rows);
    QFETCH(QList<QColor>, byHand);
    GradientPanel panel(colours[0], colours[1], colours[2], colours[3]);
    QCOMPARE(panel.bands(), 32);
    panel.resize(400, height);
    const QImage image = paintOf(panel);

    for (int k = 0; k < rows.size(); ++k)
        QCOMPARE(QColor(rowColour(image, rows[k])), byHand[k]);
    const QList<QRgb> expected
        = GradientReference::mirroredLine(rgb[0], rgb[1], rgb[2], rgb[3], height, 32);
    for (int row = 0; row < height; ++row)
        QCOMPARE(rowColour(image, row), expected[row]);
}

void TestGradientPanel::bandsCanBeSet()
{
    GradientPanel panel(0x00000000, 0x00FF0000, 0x00FF0000, 0x00000000);
    panel.resize(10, 300);
    const QImage coarse = paintOf(panel);
    panel.setBands(128);
    const QImage fine = paintOf(panel);
    QVERIFY(coarse != fine);
    const QList<QRgb> expected
        = GradientReference::mirroredLine(Qt::black, Qt::blue, Qt::blue, Qt::black, 300, 128);
    for (int row = 0; row < 300; ++row)
        QCOMPARE(rowColour(fine, row), expected[row]);
}

void TestGradientPanel::lowerNoneRunsOneGradient()
{
    GradientPanel panel;
    panel.setColours(0x00000000, 0x000000FF, clNone, 0x00FFFFFF);
    panel.resize(10, 64);
    const QImage image = paintOf(panel);
    const QList<QRgb> expected = GradientReference::line(Qt::black, Qt::red, 64, 32);
    for (int row = 0; row < 64; ++row)
        QCOMPARE(rowColour(image, row), expected[row]);
}

QTEST_MAIN(TestGradientPanel)
#include "tst_gradientpanel.moc"
