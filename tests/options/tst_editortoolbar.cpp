#include "options/editortoolbar.h"

#include <QTest>
#include <QToolButton>

class TestEditorToolBar : public QObject
{
    Q_OBJECT

private slots:
    void panelIsWhite369By23();
    void buttonsInOrder_data();
    void buttonsInOrder();
    void hotAndPressedColours();
};

void TestEditorToolBar::panelIsWhite369By23()
{
    EditorToolBar bar;
    QCOMPARE(bar.size(), QSize(369, 23));
    QVERIFY(bar.autoFillBackground());
    QCOMPARE(bar.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(bar.buttons().size(), 11);

    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QImage shot = bar.grab().toImage();
    QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::white)); // left of the first button
    QCOMPARE(shot.pixelColor(365, 12), QColor(Qt::white)); // right of the last one
    QCOMPARE(shot.pixelColor(50, 12), QColor(Qt::white)); // the gap between Save and Bold
}

void TestEditorToolBar::buttonsInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("picture");

    int index = 0;
    const auto row
        = [&index](const char *name, int left, const QString &hint, const char *picture) {
              QTest::newRow(name) << index++ << QString::fromLatin1(name) << left << hint
                                  << QString::fromLatin1(picture);
          };
    row("btnLoad", 3, QStringLiteral("Učitaj fajl"), ":/tb_load.png");
    row("btnSave", 25, QStringLiteral("Snimi kao HTML fajl"), ":/tb_save.png");
    row("btnBold", 53, QStringLiteral("Bold"), ":/tb_bold.png");
    row("btnItalic", 75, QStringLiteral("Italik"), ":/tb_italic.png");
    row("btnUnderline", 97, QStringLiteral("Podvučeno"), ":/tb_underline.png");
    row("btnAlignLeft", 124, QStringLiteral("Levo poravnanje"), ":/tb_alignleft.png");
    row("btnAlignCenter", 146, QStringLiteral("Centralno poravnanje"), ":/tb_aligncenter.png");
    row("btnAlignRight", 168, QStringLiteral("Desno poravnanje"), ":/tb_alignright.png");
    row("btnBullets", 195, QString(), ":/tb_bullets.png");
    row("btnFontColor", 222, QStringLiteral("Boja fonta"), ":/tb_fontcolor.png");
    row("btnFontBackgnd", 244, QStringLiteral("Boja pozadine"), ":/tb_fontbackground.png");
}

void TestEditorToolBar::buttonsInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(QString, hint);
    QFETCH(QString, picture);

    EditorToolBar bar;
    QToolButton *button = bar.buttons().at(index);
    QCOMPARE(button->objectName(), name);
    QCOMPARE(bar.findChild<QToolButton *>(name), button);
    QCOMPARE(button->geometry(), QRect(left, 1, 23, 22));
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(button->autoRaise());
    QCOMPARE(button->iconSize(), QSize(22, 22));

    const QImage expected(picture);
    QVERIFY2(!expected.isNull(), qPrintable(picture));
    QCOMPARE(button->icon().pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
}

void TestEditorToolBar::hotAndPressedColours()
{
    EditorToolBar bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QToolButton *button = bar.btnBullets;
    // The top left pixel of the button shows its background, not its picture.
    const auto background = [&bar, button] {
        return bar.grab(QRect(button->pos(), QSize(1, 1))).toImage().pixelColor(0, 0);
    };
    QCOMPARE(background(), QColor(Qt::white));

    QTest::mouseMove(button, QPoint(11, 11));
    QTRY_COMPARE(background(), QColor(0xC7, 0xC7, 0xCA));

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(11, 11));
    QCOMPARE(background(), QColor(0xD2, 0xD3, 0xD8));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(11, 11));
}

QTEST_MAIN(TestEditorToolBar)
#include "tst_editortoolbar.moc"
