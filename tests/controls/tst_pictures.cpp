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
    for (const char *name : { "load", "save", "bold", "italic", "underline", "alignleft", "aligncenter",
                              "alignright", "bullets", "fontcolor", "fontbackground" }) {
        QTest::newRow(name) << QStringLiteral(":/tb_%1.png").arg(QLatin1String(name)) << QSize(22, 22);
    }
}

void TestPictures::loadsWithSizeAndAlpha()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.depth(), 32);

    // Transparent corners, something opaque in the middle part.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(argb.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(argb.pixel(size.width() - 1, size.height() - 1)), 0);
    int opaque = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            opaque += qAlpha(argb.pixel(x, y)) == 255;
    }
    QVERIFY(opaque >= size.width() * size.height() / 8);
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
            const double distance = QLineF(QPointF(x + 0.5, y + 0.5), QPointF(12, 12)).length();
            if (distance > 11.5)
                QCOMPARE(qAlpha(pixel), 0); // round, nothing outside the disc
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
    const QColor mean(int(red / count), int(green / count), int(blue / count));
    const int tolerance = 8;
    QVERIFY2(qAbs(mean.red() - average.red()) <= tolerance && qAbs(mean.green() - average.green()) <= tolerance
                 && qAbs(mean.blue() - average.blue()) <= tolerance,
             qPrintable(mean.name()));

    // The highlight: near-white pixels in the upper part, none in the lower.
    auto whiteIn = [&image](int fromRow, int toRow) {
        int count = 0;
        for (int y = fromRow; y < toRow; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                count += qAlpha(pixel) == 255 && qMin(qRed(pixel), qMin(qGreen(pixel), qBlue(pixel))) >= 225;
            }
        }
        return count;
    };
    QVERIFY(whiteIn(2, 9) >= 6);
    QCOMPARE(whiteIn(12, 24), 0);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
