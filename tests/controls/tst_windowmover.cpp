// Mouse input goes through the window system, as from a real mouse: each press reaches the
// widget under the pointer, and the right button raises a context-menu event.
#define QTEST_QPA_MOUSE_HANDLING

#include "controls/windowmover.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Records the presses that reach a widget; installed before the mover, it runs after it.
class PressRecorder : public QObject
{
public:
    explicit PressRecorder(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    QList<Qt::MouseButton> presses;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            presses << static_cast<QMouseEvent *>(event)->button();
        return false;
    }
};

// A borderless window with a heading bar that drags it and a logo on the bar that does not.
struct BoardWindow
{
    BoardWindow()
    {
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 400, 300);
        bar = new QWidget(&window);
        bar->setGeometry(0, 0, 400, 75);
        logo = new QLabel(bar);
        logo->setGeometry(6, 4, 70, 70);
        body = new QWidget(&window);
        body->setGeometry(0, 75, 400, 225);
    }
    QWidget window;
    QWidget *bar;
    QLabel *logo;
    QWidget *body;
};

} // namespace

class TestWindowMover : public QObject
{
    Q_OBJECT

private slots:
    void dragOnSurfaceMovesWindow_data();
    void dragOnSurfaceMovesWindow();
    void pressOnChildDoesNotMove();
    void pressElsewhereDoesNotMove();
    void installedChildMovesToo();
    void rightPressStillOpensContextMenu();
    void dragEndsWhenReleaseWentElsewhere();
};

void TestWindowMover::dragOnSurfaceMovesWindow_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("middle") << Qt::MiddleButton;
    QTest::newRow("right") << Qt::RightButton;
}

// Without a window manager (the offscreen platform has none) the window follows the mouse.
// Positions are given on the screen: as the window moves, the same screen point lies elsewhere
// on the bar.
void TestWindowMover::dragOnSurfaceMovesWindow()
{
    QFETCH(Qt::MouseButton, button);
    BoardWindow board;
    WindowMover::install(board.bar);
    board.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));
    const QPoint start = board.window.pos();
    const QPoint grab = board.bar->mapToGlobal(QPoint(200, 40));
    auto onBar = [&board](QPoint global) { return board.bar->mapFromGlobal(global); };

    QTest::mousePress(board.bar, button, {}, onBar(grab));
    QTest::mouseMove(board.bar, onBar(grab + QPoint(30, 20)));
    QCOMPARE(board.window.pos(), start + QPoint(30, 20));
    QTest::mouseMove(board.bar, onBar(grab + QPoint(20, -5)));
    QCOMPARE(board.window.pos(), start + QPoint(20, -5));
    QTest::mouseRelease(board.bar, button, {}, onBar(grab + QPoint(20, -5)));

    // After the release the window stays put.
    QTest::mouseMove(board.bar, onBar(grab + QPoint(-100, 0)));
    QCOMPARE(board.window.pos(), start + QPoint(20, -5));
}

void TestWindowMover::pressOnChildDoesNotMove()
{
    BoardWindow board;
    WindowMover::install(board.bar);
    auto *barPresses = new PressRecorder(board.bar);
    board.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));
    const QPoint start = board.window.pos();

    QTest::mousePress(board.logo, Qt::LeftButton, {}, QPoint(30, 30));
    // The logo passes the press on to the bar; the bar still does not move the window.
    QCOMPARE(barPresses->presses.size(), 1);
    QTest::mouseMove(board.logo, QPoint(60, 50));
    QTest::mouseRelease(board.logo, Qt::LeftButton, {}, QPoint(60, 50));
    QCOMPARE(board.window.pos(), start);
}

void TestWindowMover::pressElsewhereDoesNotMove()
{
    BoardWindow board;
    WindowMover::install(board.bar);
    board.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));
    const QPoint start = board.window.pos();

    QTest::mousePress(board.body, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(board.body, QPoint(90, 80));
    QTest::mouseRelease(board.body, Qt::LeftButton, {}, QPoint(90, 80));
    QCOMPARE(board.window.pos(), start);
}

void TestWindowMover::installedChildMovesToo()
{
    BoardWindow board;
    WindowMover::install(board.bar);
    WindowMover::install(board.logo);
    board.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));
    const QPoint start = board.window.pos();

    const QPoint grab = board.logo->mapToGlobal(QPoint(30, 30));
    QTest::mousePress(board.logo, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseMove(board.logo, board.logo->mapFromGlobal(grab + QPoint(15, -10)));
    QTest::mouseRelease(board.logo, Qt::LeftButton, {},
                        board.logo->mapFromGlobal(grab + QPoint(15, -10)));
    // Moved once, by the logo's own mover, not a second time by the bar's.
    QCOMPARE(board.window.pos(), start + QPoint(15, -10));
}

void TestWindowMover::rightPressStillOpensContextMenu()
{
    BoardWindow board;
    auto *barPresses = new PressRecorder(board.bar);
    WindowMover::install(board.bar);
    board.bar->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy menuRequests(board.bar, &QWidget::customContextMenuRequested);
    board.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));

    QTest::mouseClick(board.bar, Qt::RightButton, {}, QPoint(200, 40));
    QCOMPARE(barPresses->presses, QList<Qt::MouseButton> { Qt::RightButton });
    QCOMPARE(menuRequests.count(), 1);
    QCOMPARE(menuRequests.at(0).at(0).toPoint(), QPoint(200, 40));
}

// A context menu that opens on the press takes the mouse, and the release goes to the menu: the
// next move over the bar, with no button held, must not drag the window along. (The board's bars
// track the mouse, so such moves reach them.)
void TestWindowMover::dragEndsWhenReleaseWentElsewhere()
{
    BoardWindow board;
    board.bar->setMouseTracking(true);
    WindowMover::install(board.bar);
    board.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));
    const QPoint start = board.window.pos();

    QTest::mousePress(board.bar, Qt::RightButton, {}, QPoint(200, 40));
    const QPoint local(260, 50);
    QMouseEvent hover(QEvent::MouseMove, local, board.bar->mapToGlobal(local), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(board.bar, &hover);
    QCOMPARE(board.window.pos(), start);
    QTest::mouseRelease(board.bar, Qt::RightButton, {}, local);
}

QTEST_MAIN(TestWindowMover)
#include "tst_windowmover.moc"
