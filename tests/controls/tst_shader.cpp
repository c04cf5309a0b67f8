/*
 * Paints TShader widgets into images and compares the pixels with hand-worked tables or with the
 * line of colours that GradientReference computes for the same extent. configureCaptionBar sets
 * the four colours of the dialogs' bar, paintOf grabs the widget's own painting over a marker
 * colour, and lineIs checks one row or column of the result. The repaint tests instead show the
 * widget, let its first paints pass, and only then attach a PaintCounter, so the count covers just
 * what a setter or a preset causes. The remaining tests read defaults, version strings and preset
 * colours through the getters.
 */
#include "controls/shader.h"
#include "gradientreference.h"
#include "platform/colour.h"

#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

// Colours of the dialogs' caption bar, as RGB for the reference.
const QColor white(255, 255, 255);
// The widget takes colours with blue in the high byte and red in the low one, while QColor takes
// red first. So 0x00A27862 is blue A2, green 78, red 62 and appears here with its bytes turned
// round.
const QColor steel(0x62, 0x78, 0xA2); // $00A27862
const QColor greyBlue(0x9A, 0xA8, 0xC2); // $00C2A89A

// Marks what the widget leaves unpainted.
constexpr QRgb sentinel = 0xFF010203;

QImage paintOf(QWidget &widget)
{
    // Pixels of an RGB32 image read back with alpha FF. The sentinel and the values from qRgb
    // carry the same alpha, so whole QRgb values can be compared without masking.
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(sentinel);
    // Without the window background, so that only the widget's own painting shows.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The lower part starts in the colour the upper part runs towards, so the bar goes from white to
// steel and on to grey-blue without a visible break at the split.
void configureCaptionBar(TShader &shader)
{
    shader.setFromColor(0x00FFFFFF);
    shader.setToColor(0x00A27862);
    shader.setFromColorMirror(0x00A27862);
    shader.setToColorMirror(0x00C2A89A);
}

// Every pixel across the bar at `position` along the gradient has the expected colour.
bool lineIs(const QImage &image, bool vertical, int position, QRgb expected)
{
    // For a vertical gradient the position is a row and the loop runs over its columns; for a
    // horizontal one it is a column and the loop runs down its rows. The position must lie inside
    // the image.
    const int across = vertical ? image.width() : image.height();
    for (int k = 0; k < across; ++k) {
        const QRgb actual = vertical ? image.pixel(k, position) : image.pixel(position, k);
        if (actual != expected) {
            // QVERIFY reports only the failed expression, so the place and both colours are logged
            // here, at the first pixel that differs.
            qWarning("at %d/%d: got %08x, expected %08x", position, k, actual, expected);
            return false;
        }
    }
    return true;
}

// Counts the paint events that reach a widget. The widget is its parent and deletes it, so tests
// create it with new and keep a plain pointer. Paints delivered before it is constructed are not
// counted.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false passes the event on, so the widget still paints as usual while it is
        // being watched.
        return false;
    }
};

// Overrides only the number, to show that the version text is built through the virtual call. Its
// second byte, 0A, also shows that each part is written in decimal.
class NewerShader : public TShader
{
public:
    quint32 VersionNumber() const override { return 0x020A0301; }
};

} // namespace

// Qt Test calls each private slot as a test. Where a slot has a partner ending in _data, that one
// runs first and the test is then repeated for each row it added, with QFETCH reading the columns
// by name and type.
class TestShader : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void captionBarRows_data();
    void captionBarRows();
    void barsAgainstReference_data();
    void barsAgainstReference();
    void shortAndLongBars_data();
    void shortAndLongBars();
    void fromColorNonePaintsNothing();
    void mirrorNoneMeansNoSplit();
    void stepsChangeNothing();
    void systemColourIsResolved();
    void setterRepaintsOnlyOnChange_data();
    void setterRepaintsOnlyOnChange();
    void versionFollowsVersionNumber();
    void applyStylePreset_data();
    void applyStylePreset();
    void captionPlacement_data();
    void captionPlacement();
};

void TestShader::defaults()
{
    TShader shader;
    // With blue in the high byte, this default is pure blue, running to black.
    QCOMPARE(shader.FromColor(), Colour(0x00FF0000));
    QCOMPARE(shader.ToColor(), Colour(0x00000000));
    QCOMPARE(shader.FromColorMirror(), clNone);
    QCOMPARE(shader.ToColorMirror(), clNone);
    QCOMPARE(shader.Direction(), false);
    QCOMPARE(shader.Steps(), quint16(20));
    QCOMPARE(shader.alignment(), Qt::Alignment(Qt::AlignHCenter));
    QVERIFY(shader.text().isEmpty());
}

// The caption bar of both dialogs, 21 px high: upper part rows 0-9 (split at 10), lower part
// rows 10-20, 128 bands of under a pixel each, the last band on a row winning. Worked out by hand:
// e.g. row 0 is band 6 (6 * 10/128 = 0.47 -> 0; band 7 lands on row 1), its red 255 +
// Round(6 * -157/128 = -7.36) = 248. Row 2 ends with band 32 (2.5 rounds to even 2); row 16
// starts with band 64 of the lower part (5.5 -> 6); row 18 is band 98 whose blue step 24.5 rounds
// to 24 and row 20 band 122 (30.5 -> 30).
void TestShader::captionBarRows_data()
{
    // The lower part works the same way with bands of 11/128 px. Row 10 ends with band 5, as 5 *
    // 11/128 = 0.43 still rounds to 0 and band 6 (0.52) goes to row 11. Its red is 98 + Round(5 *
    // 56/128 = 2.19) = 100.
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("expected");
    const QColor rows[21] = {
        { 248, 249, 251 }, { 232, 235, 241 }, { 216, 221, 232 }, { 201, 209, 223 },
        { 185, 195, 214 }, { 169, 181, 204 }, { 153, 167, 195 }, { 138, 155, 186 },
        { 123, 141, 177 }, { 107, 127, 167 }, { 100, 122, 163 }, { 105, 126, 166 },
        { 111, 131, 169 }, { 116, 135, 172 }, { 121, 140, 175 }, { 126, 144, 178 },
        { 131, 148, 181 }, { 136, 153, 184 }, { 141, 157, 186 }, { 146, 161, 190 },
        { 151, 166, 192 },
    };
    for (int row = 0; row < 21; ++row)
        QTest::addRow("row %d", row) << row << rows[row];
}

// Checks the table twice, against the reference and against the widget. A fault shared by the
// reference and the widget would still show, because the table was not computed by either.
void TestShader::captionBarRows()
{
    QFETCH(int, row);
    QFETCH(QColor, expected);
    // The hand-worked table and the reference agree...
    QCOMPARE(GradientReference::mirroredLine(white, steel, steel, greyBlue, 21, 128).at(row),
             expected.rgb());

    // ...and so does the bar, across its whole width.
    TShader shader;
    shader.resize(422, 21);
    configureCaptionBar(shader);
    QVERIFY(lineIs(paintOf(shader), true, row, expected.rgb()));
}

void TestShader::barsAgainstReference_data()
{
    QTest::addColumn<bool>("leftToRight");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("caption bar") << false << QSize(60, 21) << true;
    QTest::newRow("bottom bar") << false << QSize(60, 15) << true;
    QTest::newRow("one pixel high") << false << QSize(10, 1) << false;
    QTest::newRow("two pixels, split") << false << QSize(10, 2) << true;
    QTest::newRow("shorter than the bands") << false << QSize(10, 77) << false;
    QTest::newRow("exactly the bands") << false << QSize(10, 128) << true;
    QTest::newRow("longer than the bands") << false << QSize(10, 300) << false;
    QTest::newRow("longer, split, odd") << false << QSize(10, 451) << true;
    QTest::newRow("left to right, short") << true << QSize(50, 8) << false;
    QTest::newRow("left to right, split") << true << QSize(97, 8) << true;
    QTest::newRow("left to right, long") << true << QSize(700, 4) << true;
}

void TestShader::barsAgainstReference()
{
    QFETCH(bool, leftToRight);
    QFETCH(QSize, size);
    QFETCH(bool, mirrored);
    TShader shader;
    shader.resize(size);
    shader.setDirection(leftToRight);
    shader.setFromColor(0x00FFFFFF);
    shader.setToColor(0x00A27862);
    if (mirrored) {
        shader.setFromColorMirror(0x00A27862);
        shader.setToColorMirror(0x00C2A89A);
    }
    // The gradient runs along the width when the direction is left to right, otherwise along the
    // height. The same choice, negated, tells lineIs whether a position is a row.
    const int extent = leftToRight ? size.width() : size.height();
    const QList<QRgb> expected = mirrored
        ? GradientReference::mirroredLine(white, steel, steel, greyBlue, extent, 128)
        : GradientReference::line(white, steel, extent, 128);
    // One painting serves all positions; the message of the check below names the position that
    // failed.
    const QImage image = paintOf(shader);
    for (int position = 0; position < extent; ++position)
        QVERIFY2(lineIs(image, !leftToRight, position, expected.at(position)),
                 qPrintable(QString::number(position)));
}

// Black to blue without a split, worked out by hand. 300 px: bands of 2.34 px drawn 3 px long,
// so rows 0-1 are band 0 (black), row 2 band 1 (blue 2); the last band starts at Round(297.66) =
// 298 and is one step short of blue: Round(127 * 255/128 = 253.01) = 253. 5 px: bands of 0.04 px;
// row 0 is band 12 (blue Round(23.9) = 24), row 2 band 64 (2.5 -> 2; blue 127.5 -> 128), row 4
// band 115 (229.1 -> 229); the bands that would start at row 5 are cut off.
void TestShader::shortAndLongBars_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("row");
    // Red and green are zero at both ends, so the blue value alone describes the expected pixel.
    QTest::addColumn<int>("blue");
    QTest::newRow("300: row 0") << 300 << 0 << 0;
    QTest::newRow("300: row 1") << 300 << 1 << 0;
    // Band 1 starts at Round(2.34) = 2 and paints over the third row of band 0. Its blue is
    // Round(255/128 = 1.99) = 2.
    QTest::newRow("300: row 2") << 300 << 2 << 2;
    QTest::newRow("300: row 298") << 300 << 298 << 253;
    // The last band starts at 298 and is 3 px long, so it covers this row too, and its third row
    // would lie outside the bar.
    QTest::newRow("300: row 299") << 300 << 299 << 253;
    QTest::newRow("5: row 0") << 5 << 0 << 24;
    // Both halves go to the even neighbour here. If they were rounded up, band 64 would start on
    // row 3 and this row would keep band 63, whose blue is Round(125.5) = 126.
    QTest::newRow("5: row 2") << 5 << 2 << 128;
    QTest::newRow("5: row 4") << 5 << 4 << 229;
}

void TestShader::shortAndLongBars()
{
    QFETCH(int, height);
    QFETCH(int, row);
    QFETCH(int, blue);
    TShader shader; // blue to black by default: turn it round
    shader.setFromColor(0x00000000);
    shader.setToColor(0x00FF0000);
    shader.resize(12, height);
    QVERIFY(lineIs(paintOf(shader), true, row, qRgb(0, 0, blue)));
}

void TestShader::fromColorNonePaintsNothing()
{
    TShader shader;
    shader.resize(40, 21);
    configureCaptionBar(shader);
    // Only the first colour is taken away; the other three stay set. The lower part must
    // nevertheless stay unpainted too, so the sentinel is expected on every row, not just above
    // the split.
    shader.setFromColor(clNone);
    const QImage image = paintOf(shader);
    for (int row = 0; row < image.height(); ++row)
        QVERIFY(lineIs(image, true, row, sentinel));
}

void TestShader::mirrorNoneMeansNoSplit()
{
    TShader plain;
    plain.resize(30, 21);
    plain.setFromColor(0x00FFFFFF);
    plain.setToColor(0x00A27862);

    TShader withToMirror;
    withToMirror.resize(30, 21);
    withToMirror.setFromColor(0x00FFFFFF);
    withToMirror.setToColor(0x00A27862);
    // FromColorMirror keeps its default clNone, so this red end colour must have no effect.
    // Setting one mirror colour is not enough to split the bar.
    withToMirror.setToColorMirror(0x000000FF);

    const QImage image = paintOf(withToMirror);
    QCOMPARE(image, paintOf(plain));
    // Comparing the two widgets shows only that they agree. The reference shows that what they
    // agree on is one unsplit gradient over the full height.
    const QList<QRgb> expected = GradientReference::line(white, steel, 21, 128);
    for (int row = 0; row < 21; ++row)
        QVERIFY(lineIs(image, true, row, expected.at(row)));
}

void TestShader::stepsChangeNothing()
{
    TShader shader;
    shader.resize(50, 21);
    configureCaptionBar(shader);
    const QImage before = paintOf(shader);
    // Steps is stored and read back but has no influence on the painting. The values include both
    // ends of the quint16 range and the 128 bands the bar is really drawn with.
    for (const quint16 steps : { 0, 1, 128, 65535 }) {
        shader.setSteps(steps);
        QCOMPARE(shader.Steps(), steps);
        QCOMPARE(paintOf(shader), before);
    }
}

void TestShader::systemColourIsResolved()
{
    TShader shader;
    shader.resize(20, 21);
    // With the same colour at both ends every band is identical, so the whole bar can be checked
    // against one value whatever the palette of the platform is.
    shader.setFromColor(clBtnFace);
    shader.setToColor(clBtnFace);
    const QRgb face = toQColor(clBtnFace).rgb();
    // Read as a plain value, $FF00000F would be pure red 15.
    QVERIFY(face != qRgb(0x0F, 0, 0));
    const QImage image = paintOf(shader);
    for (int row = 0; row < 21; ++row)
        QVERIFY(lineIs(image, true, row, face));
}

// Each value must differ from what a new TShader holds, such as Direction false, Steps 20 or an
// empty text. Otherwise the second half of the test would set an equal value and wait for a
// repaint that is not due.
void TestShader::setterRepaintsOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("other");
    QTest::newRow("FromColor") << QByteArray("FromColor")
                               << QVariant::fromValue<Colour>(0x00123456);
    QTest::newRow("ToColor") << QByteArray("ToColor") << QVariant::fromValue<Colour>(0x00123456);
    QTest::newRow("FromColorMirror")
        << QByteArray("FromColorMirror") << QVariant::fromValue<Colour>(0x00123456);
    QTest::newRow("ToColorMirror")
        << QByteArray("ToColorMirror") << QVariant::fromValue<Colour>(0x00123456);
    QTest::newRow("Direction") << QByteArray("Direction") << QVariant(true);
    QTest::newRow("Steps") << QByteArray("Steps") << QVariant::fromValue<quint16>(7);
    QTest::newRow("text") << QByteArray("text") << QVariant(QStringLiteral("Opcije"));
}

void TestShader::setterRepaintsOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, other);
    TShader shader;
    shader.resize(100, 21);
    shader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shader));
    // Delivers the paints still pending from showing the window. Without this they could arrive
    // after the counter is attached and be taken for the work of the setter.
    QCoreApplication::processEvents();
    auto *counter = new PaintCounter(&shader);

    // Writes back the value just read, which must not schedule a paint. setProperty returns true
    // only for a declared property that accepted the value, so a misspelt name in a row fails
    // here.
    QVERIFY(shader.setProperty(property, shader.property(property)));
    QCoreApplication::processEvents();
    QCOMPARE(counter->count, 0);

    QVERIFY(shader.setProperty(property, other));
    QCOMPARE(shader.property(property), other);
    // A repaint requested through update() is only queued; the event loop has to run before the
    // counter can see it.
    QCoreApplication::processEvents();
    // The exact number of paints is left open, since the platform may merge or add some.
    QVERIFY(counter->count > 0);
}

void TestShader::versionFollowsVersionNumber()
{
    TShader shader;
    QCOMPARE(shader.VersionNumber(), quint32(0x01040000));
    QCOMPARE(shader.Version(), QStringLiteral("1.4.0.0"));
    // The text can be assigned, through the setter or as a property, but the assignment is
    // dropped: the getter goes on deriving it from VersionNumber, one byte a part, so 0x01040000
    // gives 1.4.0.0.
    shader.setVersion(QStringLiteral("2.0.0.0"));
    QVERIFY(shader.setProperty("Version", QStringLiteral("9.9")));
    QCOMPARE(shader.Version(), QStringLiteral("1.4.0.0"));

    NewerShader newer;
    QCOMPARE(newer.Version(), QStringLiteral("2.10.3.1"));
}

void TestShader::applyStylePreset_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<Colour>>("colours");
    // These are the colours the test sets before it applies a style. A style number without a
    // preset must leave all four as they were.
    const QList<Colour> unchanged = { 0x00010101, 0x00020202, 0x00030303, 0x00040404 };
    // The order is from, to, mirror from, mirror to. A preset with clNone in the last two also
    // clears a split that was set before, since the test starts with all four colours set.
    QTest::newRow("0") << 0 << QList<Colour> { 0x00FDEADA, 0x00E4AE88, clNone, clNone };
    QTest::newRow("1") << 1 << QList<Colour> { 0x00ECE2E1, 0x00B39698, clNone, clNone };
    QTest::newRow("2") << 2 << QList<Colour> { 0x00CFF0EA, 0x008CC0B1, clNone, clNone };
    QTest::newRow("3") << 3 << QList<Colour> { 0x00FFFFFF, 0x00E3F0F2, clNone, clNone };
    QTest::newRow("4") << 4 << QList<Colour> { 0x00FAF1E9, 0x00EDD8C7, 0x00EDD8C7, 0x00FFF2E7 };
    QTest::newRow("5") << 5 << QList<Colour> { 0x00CFC6C1, 0x00C5BBB4, 0x00C5BBB4, 0x00ECECE5 };
    // The system colour itself is expected here, not the RGB value it stands for at the moment.
    QTest::newRow("6") << 6 << QList<Colour> { clBtnFace, clBtnFace, clNone, clNone };
    QTest::newRow("7") << 7 << QList<Colour> { 0x00FFFFFF, 0x00E3F0F2, clNone, clNone };
    QTest::newRow("8") << 8 << unchanged;
    QTest::newRow("9") << 9 << QList<Colour> { 0x00F9F5F3, 0x00E7DCD5, 0x00E7DCD5, 0x00FBFAF0 };
    QTest::newRow("10") << 10 << QList<Colour> { 0x00FDF8F1, 0x00FCEFD5, clNone, clNone };
    QTest::newRow("11") << 11 << QList<Colour> { 0x00FCEBDC, 0x00FCDBC1, clNone, clNone };
    QTest::newRow("12") << 12 << QList<Colour> { clBtnFace, clBtnFace, clNone, clNone };
    QTest::newRow("13") << 13 << QList<Colour> { 0x00FDF6EF, 0x00F0DAC7, clNone, clNone };
    QTest::newRow("14") << 14 << QList<Colour> { 0x00FFFFFF, 0x00EDE5E0, clNone, clNone };
    QTest::newRow("15") << 15 << QList<Colour> { 0x00BFBFBF, 0x00919191, clNone, clNone };
    QTest::newRow("16") << 16 << unchanged;
    QTest::newRow("200") << 200 << unchanged;
    // The largest value the quint8 parameter can hold.
    QTest::newRow("255") << 255 << unchanged;
}

void TestShader::applyStylePreset()
{
    QFETCH(int, style);
    QFETCH(QList<Colour>, colours);
    TShader shader;
    shader.resize(120, 21);
    shader.setFromColor(0x00010101);
    shader.setToColor(0x00020202);
    shader.setFromColorMirror(0x00030303);
    shader.setToColorMirror(0x00040404);
    // Created before the window is shown, so it appears together with its parent; a child added to
    // a visible widget would stay hidden until shown itself. The shader owns it.
    auto *title = new QLabel(QStringLiteral("Opcije"), &shader);
    title->move(9, 4);
    shader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shader));
    QCoreApplication::processEvents();
    // Watches the label and not the shader, because the repaint of the children is what is being
    // tested.
    auto *titlePaints = new PaintCounter(title);

    shader.ApplyStylePreset(quint8(style));
    const QList<Colour> actual = { shader.FromColor(), shader.ToColor(), shader.FromColorMirror(),
                                   shader.ToColorMirror() };
    QCOMPARE(actual, colours);
    // The children repaint whether or not a colour changed.
    QCoreApplication::processEvents();
    QVERIFY(titlePaints->count > 0);
}

// The caption sits on the gradient without a background of its own: left, right or centred,
// vertically in the middle.
void TestShader::captionPlacement_data()
{
    // The two columns bound the zone the caption must stay in, the first inclusive and the last
    // exclusive. In the 300 px bar each zone is 60 px wide, and the centred one lies 30 px to
    // either side of column 150.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("fromColumn");
    QTest::addColumn<int>("toColumn");
    QTest::newRow("left") << int(Qt::AlignLeft) << 0 << 60;
    QTest::newRow("centre") << int(Qt::AlignHCenter) << 120 << 180;
    QTest::newRow("right") << int(Qt::AlignRight) << 240 << 300;
}

void TestShader::captionPlacement()
{
    QFETCH(int, alignment);
    QFETCH(int, fromColumn);
    QFETCH(int, toColumn);
    TShader shader;
    shader.resize(300, 21);
    // With black at both ends the gradient is plain black, so any pixel of another colour,
    // including the soft edges of the letters, belongs to the caption.
    shader.setFromColor(0x00000000);
    shader.setToColor(0x00000000);
    QPalette palette = shader.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    shader.setPalette(palette);
    QFont font = shader.font();
    // A size in pixels keeps the text equally large whatever the resolution of the screen.
    font.setPixelSize(12);
    shader.setFont(font);
    shader.setText(QStringLiteral("Tavix"));
    shader.setAlignment(Qt::Alignment(alignment) | Qt::AlignTop);

    const QImage image = paintOf(shader);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                continue;
            // A sentinel pixel is not black either and would be measured as part of the caption,
            // so an unpainted spot fails at once.
            QCOMPARE_NE(image.pixel(x, y), sentinel);
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    // The vertical check below works with the sum of the first and last row: in rows 0 to 20 a
    // centred caption gives 20. Rows 6 to 15 give 21, which is half a pixel off the middle. A
    // tolerance of 4 in the sum is 2 px in position.
    QVERIFY2(left >= fromColumn && right < toColumn,
             qPrintable(QStringLiteral("%1-%2").arg(left).arg(right)));
    // Vertically centred (the vertical flag given above is ignored); glyphs sit a little above
    // or below the middle depending on their shapes, hence the tolerance.
    QVERIFY2(qAbs((top + bottom) - 20) <= 4,
             qPrintable(QStringLiteral("%1-%2").arg(top).arg(bottom)));
}

// Supplies a main function with the application object that widgets need. The moc output is
// included after it because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestShader)
#include "tst_shader.moc"
