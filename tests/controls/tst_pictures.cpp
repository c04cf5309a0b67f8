/*
 * Checks the program's embedded pictures as they load from the resources. One test runs through
 * the whole table for format, size and transparency; the other measures the two marker balls pixel
 * by pixel for shape, mean colour and highlight. The pixel checks first convert to ARGB32, so that
 * alpha and colour are read unpremultiplied.
 */
#include <QImage>
#include <QImageReader>
#include <QTest>

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void loadsWithSizeAndAlpha_data();
    void loadsWithSizeAndAlpha();
    void markerBalls_data();
    void markerBalls();
};

void TestPictures::loadsWithSizeAndAlpha_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("logo") << QStringLiteral(":/logo.png") << QSize(70, 70);
    QTest::newRow("IC_OK") << QStringLiteral(":/ic_ok.png") << QSize(16, 16);
    QTest::newRow("IC_ERROR") << QStringLiteral(":/ic_error.png") << QSize(16, 16);
    QTest::newRow("warning") << QStringLiteral(":/warning.png") << QSize(32, 32);
    QTest::newRow("arrow") << QStringLiteral(":/arrow_green.png") << QSize(16, 16);
    QTest::newRow("green ball") << QStringLiteral(":/ball_green.png") << QSize(24, 24);
    QTest::newRow("yellow ball") << QStringLiteral(":/ball_yellow.png") << QSize(24, 24);
    // The names double as row names and as the variable part of the path: "load" gives
    // :/tb_load.png.
    for (const char *name :
         { "load", "save", "bold", "italic", "underline", "alignleft", "aligncenter", "alignright",
           "bullets", "fontcolor", "fontbackground" }) {
        QTest::newRow(name) << QStringLiteral(":/tb_%1.png").arg(QLatin1String(name))
                            << QSize(22, 22);
    }
}

void TestPictures::loadsWithSizeAndAlpha()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QImageReader reader(path);
    // Asked before read(), this looks at the data itself. A missing resource gives an empty format
    // and already fails here.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    // Rules out palette images, which can also report an alpha channel but have 8 bits per pixel
    // or fewer.
    QCOMPARE(image.depth(), 32);

    // Transparent corners, a fair number of solid pixels.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Two opposite corners stand for all four.
    QCOMPARE(qAlpha(argb.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(argb.pixel(size.width() - 1, size.height() - 1)), 0);
    int solid = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            solid += qAlpha(argb.pixel(x, y)) >= 128;
    }
    // A picture that is transparent throughout would pass the checks above; in a 16 x 16 icon, 20
    // of 256 pixels must be at least half opaque.
    QVERIFY2(solid >= 20, qPrintable(QString::number(solid)));
}

// Round glossy balls: transparent around a disc, a white highlight at the top, and on average
// the given colour.
void TestPictures::markerBalls_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QColor>("average");
    QTest::newRow("finished") << QStringLiteral(":/ball_green.png") << QColor(84, 205, 93);
    QTest::newRow("due") << QStringLiteral(":/ball_yellow.png") << QColor(241, 208, 87);
}

void TestPictures::markerBalls()
{
    QFETCH(QString, path);
    QFETCH(QColor, average);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());

    qint64 red = 0, green = 0, blue = 0, count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Measured from the pixel's centre to the middle of a 24 x 24 picture. Pixel (0, 0)
            // lies 16.3 px away and must be clear; (0, 11) lies 11.5 px away and may be painted.
            const double distance = QLineF(QPointF(x + 0.5, y + 0.5), QPointF(12, 12)).length();
            if (distance > 11.75)
                QCOMPARE(qAlpha(pixel), 0); // round, nothing outside the disc
            // Faint edge pixels stay out of both the mean and the count.
            if (qAlpha(pixel) < 128)
                continue;
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    // A disc of about 10.5 px radius.
    QVERIFY2(count > 300 && count < 400, qPrintable(QString::number(count)));
    // The count check above returns from the test on failure, so this never divides by zero.
    const QColor mean(int(red / count), int(green / count), int(blue / count));
    const int tolerance = 8;
    QVERIFY2(qAbs(mean.red() - average.red()) <= tolerance
                 && qAbs(mean.green() - average.green()) <= tolerance
                 && qAbs(mean.blue() - average.blue()) <= tolerance,
             qPrintable(mean.name()));

    // The highlight: the top of the ball comes near white, its lower half nowhere near.
    auto lightest = [&image](int fromRow, int toRow) {
        // Rates a pixel by its weakest channel, so only near-white scores high: the green ball's
        // mean (84, 205, 93) would rate 84 despite its 205. The end row is exclusive.
        int best = 0;
        for (int y = fromRow; y < toRow; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Only fully opaque pixels count, which keeps the soft rim out.
                if (qAlpha(pixel) == 255)
                    best = qMax(best, qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel))));
            }
        }
        return best;
    };
    // Compares rows 0-7 with rows 12-23; the four rows between, where the highlight may fade, are
    // left unchecked.
    QVERIFY2(lightest(0, 8) >= 230, qPrintable(QString::number(lightest(0, 8))));
    QVERIFY2(lightest(12, 24) < 200, qPrintable(QString::number(lightest(12, 24))));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
