#include "board/accentroom.h"
#include "markrows.h"
#include "platform/fontsubstitutes.h"

#include <QLabel>
#include <QTest>

namespace {

QFont tahoma(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A bar of the board with one label on it, in white on black.
struct Bar
{
    Bar(int height, const QFont &font)
    {
        bar.setAutoFillBackground(true);
        bar.setPalette(QPalette(Qt::white, Qt::black));
        bar.resize(400, height);
        label = new QLabel(&bar);
        label->setFont(font);
        label->setTextFormat(Qt::PlainText);
    }
    void setText(const QString &text)
    {
        label->setText(text);
        label->adjustSize();
    }
    QImage picture() { return bar.grab().toImage(); }

    QWidget bar;
    QLabel *label;
};

// The lowest row of "SZCC" on the bar: the row above the baseline.
int lastInkRow(Bar &bar)
{
    bar.setText(QString());
    const QImage empty = bar.picture();
    bar.setText(QStringLiteral("SZCC"));
    const QList<int> rows = differingRows(empty, bar.picture(), 0, empty.width());
    return rows.isEmpty() ? -1 : rows.last();
}

} // namespace

class TestAccentRoom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void barLabelsShowTheMarks_data();
    void barLabelsShowTheMarks();
    void roomKeptWhenTheTextChanges();
};

void TestAccentRoom::initTestCase()
{
    installFontSubstitutes();
}

void TestAccentRoom::barLabelsShowTheMarks_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("textTop");
    QTest::addColumn<int>("barHeight");
    // The labels of the board's heading and bottom bars, and more sizes of the same face.
    QTest::newRow("firm name") << 23 << false << 12 << 75;
    QTest::newRow("heading") << 27 << false << 38 << 75;
    QTest::newRow("clock") << 24 << false << 12 << 75;
    QTest::newRow("page label, at the bar's top") << 15 << true << 0 << 20;
    for (int pixelSize : { 8, 11, 13, 19, 33, 40 })
        QTest::addRow("%d px", pixelSize) << pixelSize << false << 12 << 75;
}

// The marks show whole, and the text stands where it stood without the room: its baseline is
// that of a label sized from the font's metrics and placed at the text's position. Only where
// the bar ends above the text does the text move down, by just what the marks need.
void TestAccentRoom::barLabelsShowTheMarks()
{
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(int, textTop);
    QFETCH(int, barHeight);
    const QFont font = tahoma(pixelSize, bold);

    Bar placed(barHeight, font);
    placed.setText(QStringLiteral("SZCC"));
    placeLabelText(*placed.label, QPoint(10, textTop));
    const int shown
        = shownMarkRows(placed.label, [&](const QString &text) { placed.setText(text); });
    QCOMPARE(shown, markRows(font));

    Bar plain(barHeight, font);
    plain.label->move(10, qMax(textTop, accentRoom(font)));
    QCOMPARE(lastInkRow(placed), lastInkRow(plain));
    QVERIFY(placed.label->geometry().bottom() < barHeight);
}

// The firm's name replaces the label's first text later: the text stays where it was, and the
// label keeps its room.
void TestAccentRoom::roomKeptWhenTheTextChanges()
{
    Bar bar(75, tahoma(23, false));
    bar.setText(QStringLiteral("Tavix"));
    placeLabelText(*bar.label, QPoint(79, 12));
    bar.setText(QStringLiteral("Skriveni Servis Čačak"));
    QCOMPARE(bar.label->mapToParent(bar.label->contentsRect().topLeft()), QPoint(79, 12));
    QCOMPARE(shownMarkRows(bar.label, [&](const QString &text) { bar.setText(text); }),
             markRows(bar.label->font()));
}

QTEST_MAIN(TestAccentRoom)
#include "tst_accentroom.moc"
