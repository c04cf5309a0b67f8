// Mouse input goes through the window system, as from a real mouse: each press reaches the
// widget under the pointer, and the right button raises a context-menu event.
#define QTEST_QPA_MOUSE_HANDLING

#include "controls/contextmenu.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

namespace {

// A window with a bar, a label on the bar that keeps mouse presses from it, and a table with
// its column headers.
struct Window
{
    Window()
    {
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 400, 300);
        bar = new QWidget(&window);
        bar->setGeometry(0, 0, 400, 75);
        label = new QLabel(QStringLiteral("Naslov"), bar);
        label->setGeometry(100, 20, 150, 30);
        label->setAttribute(Qt::WA_NoMousePropagation);
        model.setRowCount(5);
        model.setColumnCount(3);
        table = new QTableView(&window);
        table->setModel(&model);
        table->horizontalHeader()->setFixedHeight(55);
        table->setGeometry(0, 75, 400, 225);
        menu = new QMenu(&window);
        menu->addAction(QStringLiteral("Opcije"));
    }

    QWidget window;
    QWidget *bar;
    QLabel *label;
    QStandardItemModel model;
    QTableView *table;
    QMenu *menu;
};

} // namespace

class TestContextMenu : public QObject
{
    Q_OBJECT

private slots:
    void opensAtThePointer_data();
    void opensAtThePointer();
};

void TestContextMenu::opensAtThePointer_data()
{
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QPoint>("click"); // in the window
    QTest::newRow("bar") << "bar" << QPoint(30, 40);
    QTest::newRow("label on the bar") << "label" << QPoint(150, 35);
    QTest::newRow("table rows") << "table" << QPoint(200, 200);
    QTest::newRow("table headers") << "header" << QPoint(200, 100);
}

void TestContextMenu::opensAtThePointer()
{
    QFETCH(QString, surface);
    QFETCH(QPoint, click);
    Window w;
    const QMap<QString, QWidget *> surfaces { { "bar", w.bar },
                                              { "label", w.label },
                                              { "table", w.table },
                                              { "header", w.table->horizontalHeader() } };
    QWidget *target = surfaces.value(surface);
    attachContextMenu(target, w.menu);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QWidget *clicked = w.window.childAt(click);
    QVERIFY(clicked == target || target->isAncestorOf(clicked));

    QTest::mouseClick(w.window.windowHandle(), Qt::RightButton, {}, click);
    QTRY_VERIFY(w.menu->isVisible());
    QCOMPARE(w.menu->pos(), w.window.mapToGlobal(click));
}

QTEST_MAIN(TestContextMenu)
#include "tst_contextmenu.moc"
