/*
 * Checks the tool bar on its own: its size and colours, and for each button the place, hint,
 * picture and signal. recordClicks() turns the bar's load, save and tag signals into short texts
 * in one list, so a test can compare what was said and in what order. buttonsInOrder_data() writes
 * its expected tag texts with the same tagSaid(), which keeps both sides in step. Tests that grab
 * the bar's pixels first show it and wait until it is exposed.
 */
#include "namedchild.h"
#include "options/editortoolbar.h"
#include "options/messagetags.h"

#include <QTest>
#include <QToolButton>

namespace {

// What recordClicks() notes for a tag button.
QString tagSaid(MessageTag tag)
{
    return QStringLiteral("tag %1").arg(int(tag));
}

// Records what the bar says, in order.
void recordClicks(EditorToolBar &bar, QStringList &said)
{
    // The lambdas keep a reference to said, so the list must still exist whenever a button of bar
    // is clicked.
    QObject::connect(&bar, &EditorToolBar::loadClicked,
                     [&said] { said << QStringLiteral("load"); });
    QObject::connect(&bar, &EditorToolBar::saveClicked,
                     [&said] { said << QStringLiteral("save"); });
    QObject::connect(&bar, &EditorToolBar::tagClicked,
                     [&said](MessageTag tag) { said << tagSaid(tag); });
}

// The buttons come in the order of the bar's child list, and buttonsInOrder() relies on that for
// its index.
QList<QToolButton *> buttonsOf(const EditorToolBar &bar)
{
    return bar.findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
}

} // namespace

class TestEditorToolBar : public QObject
{
    Q_OBJECT

private slots:
    void panelIsWhite369By23();
    void buttonsInOrder_data();
    void buttonsInOrder();
    void hotAndPressedColours();
    void buttonsEnabledTogether();
};

void TestEditorToolBar::panelIsWhite369By23()
{
    EditorToolBar bar;
    QCOMPARE(bar.size(), QSize(369, 23));
    QVERIFY(bar.autoFillBackground());
    QCOMPARE(bar.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(buttonsOf(bar).size(), 11);

    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QImage shot = bar.grab().toImage();
    QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::white)); // left of the first button
    // The last button starts at 244 and is 23 wide, so it ends at 266.
    QCOMPARE(shot.pixelColor(365, 12), QColor(Qt::white)); // right of the last one
    // Save covers 25 to 47 and Bold starts at 53.
    QCOMPARE(shot.pixelColor(50, 12), QColor(Qt::white)); // the gap between Save and Bold
}

void TestEditorToolBar::buttonsInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("says");

    int index = 0;
    // Numbers the rows as they are added, so a row put in or moved changes the expected index of
    // those after it.
    const auto row = [&index](const char *name, int left, const QString &hint, const char *picture,
                              const QString &says) {
        QTest::newRow(name) << index++ << QString::fromLatin1(name) << left << hint
                            << QString::fromLatin1(picture) << says;
    };
    row("btnLoad", 3, QStringLiteral("Učitaj fajl"), ":/tb_load.png", QStringLiteral("load"));
    row("btnSave", 25, QStringLiteral("Snimi kao HTML fajl"), ":/tb_save.png",
        QStringLiteral("save"));
    row("btnBold", 53, QStringLiteral("Bold"), ":/tb_bold.png", tagSaid(MessageTag::Bold));
    row("btnItalic", 75, QStringLiteral("Italik"), ":/tb_italic.png", tagSaid(MessageTag::Italic));
    row("btnUnderline", 97, QStringLiteral("Podvučeno"), ":/tb_underline.png",
        tagSaid(MessageTag::Underline));
    row("btnAlignLeft", 124, QStringLiteral("Levo poravnanje"), ":/tb_alignleft.png",
        tagSaid(MessageTag::AlignLeft));
    row("btnAlignCenter", 146, QStringLiteral("Centralno poravnanje"), ":/tb_aligncenter.png",
        tagSaid(MessageTag::AlignCenter));
    row("btnAlignRight", 168, QStringLiteral("Desno poravnanje"), ":/tb_alignright.png",
        tagSaid(MessageTag::AlignRight));
    // Bullets is the one button without a hint, so its tool tip must be empty.
    row("btnBullets", 195, QString(), ":/tb_bullets.png", tagSaid(MessageTag::Bullets));
    row("btnFontColor", 222, QStringLiteral("Boja fonta"), ":/tb_fontcolor.png",
        tagSaid(MessageTag::FontColor));
    row("btnFontBackgnd", 244, QStringLiteral("Boja pozadine"), ":/tb_fontbackground.png",
        tagSaid(MessageTag::FontBackground));
}

// Each button in its place with its hint and picture; a click says what it asks for, and only
// that.
void TestEditorToolBar::buttonsInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, left);
    QFETCH(QString, hint);
    QFETCH(QString, picture);
    QFETCH(QString, says);

    EditorToolBar bar;
    QToolButton *button = namedChild<QToolButton>(&bar, name);
    QCOMPARE(buttonsOf(bar).indexOf(button), index);
    // Buttons of one group stand 22 apart but are 23 wide, so neighbours share a column of pixels:
    // Load covers 3 to 25 and Save starts at 25.
    QCOMPARE(button->geometry(), QRect(left, 1, 23, 22));
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(button->autoRaise());
    QCOMPARE(button->iconSize(), QSize(22, 22));

    const QImage expected(picture);
    // A missing resource loads as a null image, which must not be compared as if it were the
    // picture.
    QVERIFY2(!expected.isNull(), qPrintable(picture));
    // Both sides are brought to one pixel format, because images in different formats do not
    // compare equal.
    QCOMPARE(button->icon().pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));

    QStringList said;
    recordClicks(bar, said);
    button->click();
    QCOMPARE(said, QStringList { says });
}

void TestEditorToolBar::hotAndPressedColours()
{
    EditorToolBar bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QToolButton *button = namedChild<QToolButton>(&bar, QStringLiteral("btnBullets"));
    // The top left pixel of the button shows its background, not its picture.
    const auto background = [&bar, button] {
        return bar.grab(QRect(button->pos(), QSize(1, 1))).toImage().pixelColor(0, 0);
    };
    QCOMPARE(background(), QColor(Qt::white));

    QTest::mouseMove(button, QPoint(11, 11));
    // The hover reaches the button through the event loop, so the colour is polled until it
    // appears.
    QTRY_COMPARE(background(), QColor(0xC7, 0xC7, 0xCA));

    // Pressed where the pointer already rests, and grabbed before the release, while the button is
    // still down.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(11, 11));
    QCOMPARE(background(), QColor(0xD2, 0xD3, 0xD8));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(11, 11));
}

// All eleven buttons go off and on together; the bar itself stays enabled, and a disabled
// button says nothing when clicked.
void TestEditorToolBar::buttonsEnabledTogether()
{
    EditorToolBar bar;
    QStringList said;
    recordClicks(bar, said);

    bar.setButtonsEnabled(false);
    QVERIFY(bar.isEnabled());
    for (QToolButton *button : buttonsOf(bar)) {
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        button->click();
    }
    QCOMPARE(said, QStringList());

    bar.setButtonsEnabled(true);
    for (const QToolButton *button : buttonsOf(bar))
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
}

QTEST_MAIN(TestEditorToolBar)
#include "tst_editortoolbar.moc"
