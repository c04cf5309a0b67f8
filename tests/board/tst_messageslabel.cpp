#include "board/messageslabel.h"
#include "markrows.h"
#include "platform/boardfont.h"
#include "platform/fontsubstitutes.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// The messages panel in miniature: a window whose layout keeps the label 16 pixels from the
// sides, 34 from the top and 18 from the bottom.
struct Panel
{
    Panel()
    {
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(Qt::white, Qt::black));
        label = new MessagesLabel(&window);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(23);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
        label->setPalette(palette);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(16, 34, 16, 18);
        layout->addWidget(label);
        window.setGeometry(50, 50, 640, 400);
    }

    QWidget window;
    MessagesLabel *label;
};

// The rows and columns of the label that hold ink of the given colour.
QRect inkOf(const QImage &image, const QColor &colour)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (QColor(image.pixel(x, y)) == colour)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class TestMessagesLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void marksShowAtEverySize_data();
    void marksShowAtEverySize();
    void longTextsKeepTheWindowSize_data();
    void longTextsKeepTheWindowSize();
    void longWordWraps();
    void fontAndColours();
};

void TestMessagesLabel::initTestCase()
{
    installFontSubstitutes();
}

void TestMessagesLabel::marksShowAtEverySize_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    // The sizes the options dialog offers for the content font.
    for (int points = 0; points <= 25; ++points) {
        QTest::addRow("%d pt", points) << points << false;
        QTest::addRow("%d pt bold", points) << points << true;
    }
}

void TestMessagesLabel::marksShowAtEverySize()
{
    QFETCH(int, points);
    QFETCH(bool, bold);
    BoardFont defFont;
    defFont.setName(QStringLiteral("Tahoma"));
    defFont.setSize(points, 96);
    defFont.setBold(bold);
    Panel panel;
    panel.label->setFont(defFont.toQFont());
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    const int shown
        = shownMarkRows(panel.label, [&](const QString &text) { panel.label->setText(text); });
    QCOMPARE(shown, markRows(panel.label->font()));
}

void TestMessagesLabel::longTextsKeepTheWindowSize_data()
{
    QTest::addColumn<QString>("msgs");
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines.append(QStringLiteral("Red %1").arg(i));
    QTest::newRow("200 lines") << lines.join(QStringLiteral("\r\n"));
    QTest::newRow("400-character word") << QString(400, u'w');
    QTest::newRow("list of 200 items")
        << QStringLiteral("<UL><LI>") + QStringList(lines).join(QStringLiteral("<LI>"));
}

// The label asks for no size of its own: the panel, and the window, keep theirs.
void TestMessagesLabel::longTextsKeepTheWindowSize()
{
    QFETCH(QString, msgs);
    Panel panel;
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    const QRect window = panel.window.geometry();
    const QRect label = panel.label->geometry();
    panel.label->setText(msgs);
    QTest::qWait(20);
    QCOMPARE(panel.window.geometry(), window);
    QCOMPARE(panel.label->geometry(), label);
    QCOMPARE(panel.window.minimumSizeHint(), QSize(32, 52));
    QCOMPARE(panel.label->text(), msgs);
}

// A word longer than a line is broken at the label's edge and goes on on the next lines.
void TestMessagesLabel::longWordWraps()
{
    Panel panel;
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    panel.label->setText(QString(400, u'w'));
    const QImage image = panel.label->grab().toImage();
    const QRect ink = inkOf(image, QColor(0xE6, 0xE6, 0xE6));
    const int lineSpacing = QFontMetrics(panel.label->font()).lineSpacing();
    QVERIFY(ink.right() < image.width());
    QVERIFY2(ink.height() > 3 * lineSpacing, qPrintable(QString::number(ink.height())));
    QVERIFY(ink.width() > image.width() * 9 / 10);
}

// The text takes the label's font and text colour; a coloured run keeps its own colour.
void TestMessagesLabel::fontAndColours()
{
    Panel panel;
    panel.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel.window));
    panel.label->setText(QStringLiteral("Dobro došli <FONT color=\"#FF8000\">danas</FONT>"));
    QImage image = panel.label->grab().toImage();
    QVERIFY(!inkOf(image, QColor(0xE6, 0xE6, 0xE6)).isEmpty());
    QVERIFY(!inkOf(image, QColor(0xFF, 0x80, 0x00)).isEmpty());
    const int regularWidth = inkOf(image, QColor(0xE6, 0xE6, 0xE6)).width();

    QFont bold = panel.label->font();
    bold.setBold(true);
    panel.label->setFont(bold);
    QPalette palette = panel.label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x20, 0xC0, 0x40));
    panel.label->setPalette(palette);
    image = panel.label->grab().toImage();
    QVERIFY(inkOf(image, QColor(0xE6, 0xE6, 0xE6)).isEmpty());
    QVERIFY(inkOf(image, QColor(0x20, 0xC0, 0x40)).width() > regularWidth);
}

QTEST_MAIN(TestMessagesLabel)
#include "tst_messageslabel.moc"
