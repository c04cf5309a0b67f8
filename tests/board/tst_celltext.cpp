/*
 * Checks how cell text is measured and painted, by drawing black text on a white image and looking
 * at where the ink lands. drawn() makes the picture and ink() reduces it to a bounding box, which
 * most checks compare with multiples of m_line. initTestCase() sets the shared font and line
 * height before the tests run. longWordBrokenAtTheEdge() uses both cellTextHeight() and
 * drawCellText(), which have to agree on the line breaks.
 */
#include "board/celltext.h"
#include "board/gridlook.h"
#include "platform/fontsubstitutes.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The bounding box of everything drawn in black on white.
QRect ink(const QImage &image)
{
    // A union with a null rectangle gives the other one, so a picture without ink returns an empty
    // box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The image may be larger than the area, so that ink spilling out of the area is caught as well.
QImage drawn(const QSize &size, const QRect &area, const QString &text, const QFont &font)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawCellText(painter, area, text, font, Qt::black);
    return image;
}

} // namespace

class TestCellText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void height_data();
    void height();
    void centredBothWays();
    void partlyVisibleLastLineNotDrawn();
    void tallBlockDrawnFromTheTop();
    void longWordBrokenAtTheEdge();
    void ampersandDrawn();
    void emptyTextDrawsNothing();

private:
    QFont m_font;
    int m_line = 0;
};

void TestCellText::initTestCase()
{
    installFontSubstitutes();
    m_font = gridStyleFont(QStringLiteral("Tahoma"), 25);
    // QFontInfo tells which font was really matched. A fallback stops the whole run here, as no
    // test runs after a failed initTestCase().
    QCOMPARE(QFontInfo(m_font).family(), QStringLiteral("Tahoma"));
    m_line = QFontMetrics(m_font).lineSpacing();
    QVERIFY(m_line >= 25);
}

void TestCellText::height_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lines");

    // An empty text still counts as one line high.
    QTest::newRow("empty") << QString() << 200 << 1;
    QTest::newRow("one word") << QStringLiteral("Horvat") << 200 << 1;
    QTest::newRow("words wrap") << QStringLiteral("Horvat Horvat Horvat") << 120 << 3;
    QTest::newRow("line feed") << QStringLiteral("a\nb") << 200 << 2;
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << 200 << 2;
    // Even with no width at all a line holds one letter, so two letters make two lines.
    QTest::newRow("no width") << QStringLiteral("ab") << 0 << 2;
}

void TestCellText::height()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, lines);
    QCOMPARE(cellTextHeight(text, m_font, width), lines * m_line);
}

void TestCellText::centredBothWays()
{
    const QRect area(10, 10, 300, 3 * m_line);
    const QRect box = ink(drawn(QSize(320, 3 * m_line + 20), area, QStringLiteral("Ana"), m_font));
    QVERIFY(!box.isEmpty());
    QVERIFY(qAbs(box.center().x() - area.center().x()) <= 2);
    // The one line sits in the middle third of the area.
    QVERIFY(box.top() >= area.top() + m_line);
    QVERIFY(box.bottom() < area.top() + 2 * m_line);
}

void TestCellText::partlyVisibleLastLineNotDrawn()
{
    // Two lines in room for one and a half: only the first is drawn.
    const QRect area(0, 0, 200, m_line + m_line / 2);
    // With lines of 30 pixels the area is 45 high and the second line would need 60. The image is
    // 90 high, so ink below the area would show.
    const QRect box
        = ink(drawn(QSize(200, 3 * m_line), area, QStringLiteral("prvi\ndrugi"), m_font));
    QVERIFY(!box.isEmpty());
    QVERIFY(box.bottom() < m_line);
}

void TestCellText::tallBlockDrawnFromTheTop()
{
    const QRect area(0, 0, 200, 2 * m_line);
    const QImage image = drawn(QSize(200, 2 * m_line), area, QStringLiteral("a\nb\nc\nd"), m_font);
    const QImage first = drawn(QSize(200, 2 * m_line), area, QStringLiteral("a\nb"), m_font);
    // Centring four lines in room for two would move the block up by one line and show b and c.
    // Equal pictures prove that it starts with a.
    QCOMPARE(image, first);
}

void TestCellText::longWordBrokenAtTheEdge()
{
    const QString word(30, u'W');
    const int width = 120;
    const int wide = QFontMetrics(m_font).horizontalAdvance(word);
    QVERIFY(wide > 4 * width);
    const int lines = cellTextHeight(word, m_font, width) / m_line;
    // Rounded up, because a started line counts: a word 700 pixels wide needs at least (700 + 119)
    // / 120 = 6 lines. Breaks between whole letters can make it more.
    QVERIFY(lines >= (wide + width - 1) / width);

    // All of it is drawn, inside the area, on that many lines: wrapped, not cut short.
    const QRect area(0, 0, width, lines * m_line);
    const QImage image = drawn(QSize(width + 40, lines * m_line), area, word, m_font);
    const QRect box = ink(image);
    QVERIFY(box.right() <= area.right());
    QVERIFY(box.height() > (lines - 1) * m_line);
}

void TestCellText::ampersandDrawn()
{
    const QRect area(0, 0, 300, m_line);
    const QRect withAmpersand = ink(drawn(area.size(), area, QStringLiteral("R&D"), m_font));
    const QRect without = ink(drawn(area.size(), area, QStringLiteral("RD"), m_font));
    // Read as a shortcut prefix, the ampersand would vanish and both boxes would be about equally
    // wide. Half its advance is enough to tell, leaving room for the blank space around the glyph.
    QVERIFY(withAmpersand.width()
            >= without.width() + QFontMetrics(m_font).horizontalAdvance(u'&') / 2);
}

void TestCellText::emptyTextDrawsNothing()
{
    QVERIFY(ink(drawn(QSize(100, 50), QRect(0, 0, 100, 50), QString(), m_font)).isEmpty());
    // An empty area draws nothing either, even when there is text.
    QVERIFY(ink(drawn(QSize(100, 50), QRect(0, 0, 0, 0), QStringLiteral("x"), m_font)).isEmpty());
}

QTEST_MAIN(TestCellText)
#include "tst_celltext.moc"
