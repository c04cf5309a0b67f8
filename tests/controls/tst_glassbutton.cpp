/*
 * Checks a glass-style button by its rendered pixels and by the clicks it emits. The look,
 * disabled and glow tests grab the button into images and compare colours at chosen points; the
 * mouse and key tests count clicked signals with spies. Tests that need focus or a real pointer
 * position first show a window and wait until it is exposed, while the others work on a button
 * that is never shown.
 */
#include "controls/glassbutton.h"

#include <QDialog>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

// A point in the lower half of the body, below the shine and away from the text.
QPoint bodyPoint(const QWidget &button)
{
    // At the 29 px height used here this is (4, 24).
    return QPoint(4, button.height() - 5);
}

bool isGrey(QRgb pixel)
{
    return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

} // namespace

class TestGlassButton : public QObject
{
    Q_OBJECT

private slots:
    void look();
    void clickedByMouse();
    void keys_data();
    void keys();
    void disabled();
    void glowsUnderTheMouse();
};

void TestGlassButton::look()
{
    GlassButton button(QStringLiteral("U redu"));
    QCOMPARE(button.sizeHint(), QSize(74, 29));
    QCOMPARE(button.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(button.font().pixelSize(), 11);
    QVERIFY((button.focusPolicy() & Qt::TabFocus) && (button.focusPolicy() & Qt::ClickFocus));

    button.resize(74, 29);
    const QImage image = button.grab().toImage();
    // The constant in the note has blue in its high byte: 8D is blue, 68 green and 54 red, the
    // reverse of QColor's argument order.
    QCOMPARE(QColor(image.pixel(bodyPoint(button))), QColor(0x54, 0x68, 0x8D)); // $008D6854
    QCOMPARE(QColor(image.pixel(0, button.height() / 2)), QColor(Qt::white)); // outer border
    QCOMPARE(QColor(image.pixel(1, button.height() / 2)), QColor(0x4F, 0x4F, 0x4F));

    // The text is lighter than the body it covers.
    GlassButton blank;
    // Must have the size of the first button, since the two images are compared pixel by pixel at
    // the same coordinates.
    blank.resize(74, 29);
    const QImage body = blank.grab().toImage();
    int textPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb withText = image.pixel(x, y);
            const QRgb without = body.pixel(x, y);
            if (withText == without)
                continue;
            // Counted so that the test fails if no text is drawn: with two equal images the
            // comparison below would never run.
            ++textPixels;
            QVERIFY(qRed(withText) > qRed(without) && qGreen(withText) > qGreen(without)
                    && qBlue(withText) > qBlue(without));
        }
    }
    QVERIFY2(textPixels > 30, qPrintable(QString::number(textPixels)));
}

void TestGlassButton::clickedByMouse()
{
    GlassButton button(QStringLiteral("Odustajem"));
    button.resize(74, 29);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // With no position given, the click lands in the middle of the button.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

// Only the space bar presses the focused button; Enter and Escape mean nothing to it, also in a
// dialog (no button there is a default button).
void TestGlassButton::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("space") << int(Qt::Key_Space) << 1;
    QTest::newRow("return") << int(Qt::Key_Return) << 0;
    QTest::newRow("enter") << int(Qt::Key_Enter) << 0;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0;
}

void TestGlassButton::keys()
{
    QFETCH(int, key);
    QFETCH(int, clicks);
    QDialog dialog;
    auto *ok = new GlassButton(QStringLiteral("U redu"), &dialog);
    auto *cancel = new GlassButton(QStringLiteral("Odustajem"), &dialog);
    // Moved aside so that the second button does not cover the first.
    cancel->move(90, 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ok->setFocus();
    QSignalSpy okClicked(ok, &QAbstractButton::clicked);
    // QDialog itself turns Return and Enter into a click on its default push button, so the other
    // button is watched too and must stay at zero for each key.
    QSignalSpy cancelClicked(cancel, &QAbstractButton::clicked);
    QTest::keyClick(ok, Qt::Key(key));
    QCOMPARE(okClicked.count(), clicks);
    QCOMPARE(cancelClicked.count(), 0);
}

void TestGlassButton::disabled()
{
    GlassButton button(QStringLiteral("U redu"));
    button.resize(74, 29);
    const QImage enabled = button.grab().toImage();
    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();
    QVERIFY(enabled != disabled);
    // The enabled body has to be coloured, or the grey found in the disabled one would prove
    // nothing.
    QVERIFY(!isGrey(enabled.pixel(bodyPoint(button))));
    QVERIFY(isGrey(disabled.pixel(bodyPoint(button))));

    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
}

void TestGlassButton::glowsUnderTheMouse()
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new GlassButton(QStringLiteral("Primeni"), &window);
    button->setGeometry(60, 30, 74, 29);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Parks the pointer outside the button, which covers x 60-133 and y 30-58, so that the plain
    // picture is taken without the glow.
    QTest::mouseMove(&window, QPoint(5, 5));
    QVERIFY(!button->underMouse());
    const QImage plain = button->grab().toImage();

    QTest::mouseMove(button, QPoint(37, 14));
    // The enter event may arrive only once the event loop has run, so this polls; grabbing earlier
    // could catch the button still plain.
    QTRY_VERIFY(button->underMouse());
    const QImage glowing = button->grab().toImage();
    // The glow rises from the middle of the bottom edge and lightens the body there.
    const QPoint bottomMiddle(37, button->height() - 4);
    // Samples (37, 25), half of the 74 px width. Blue must rise by more than 20 levels, so a faint
    // difference does not pass.
    QVERIFY(qBlue(glowing.pixel(bottomMiddle)) > qBlue(plain.pixel(bottomMiddle)) + 20);
}

QTEST_MAIN(TestGlassButton)
#include "tst_glassbutton.moc"
