#include "controls/glassbutton.h"
#include "db/databasethread.h"
#include "modalwatcher.h"
#include "namedchild.h"
#include "options/boardaccess.h"
#include "options/frmopcije.h"
#include "options/opcije1click.h"
#include "platform/boardsettings.h"
#include "platform/boardtimer.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// The board's side of the dialog with its business connection never opened (no planners are
// needed here) and its placement calls recorded.
struct ScreenBoard
{
    BoardSettings settings = defaultSettings(96);
    bool SettingsChanged = false;
    DatabaseThread database;
    BoardTimer tmrHideMouse;
    BoardTimer tmrRefreshData;
    BoardTimer tmrPage;
    QStringList calls;

    BoardAccess access {
        settings,
        SettingsChanged,
        database,
        tmrHideMouse,
        tmrRefreshData,
        tmrPage,
        [this] { calls << QStringLiteral("applyTimerIntervals"); },
        [this] { calls << QStringLiteral("showMessages"); },
        [this] { calls << QStringLiteral("ApplyLook"); },
        [this] { calls << QStringLiteral("saveChangedSettings"); },
        [this](bool onSecond) { calls << QStringLiteral("PlaceOnMonitor(%1)").arg(onSecond); },
        [this] { calls << QStringLiteral("focusHeading"); },
    };
};

} // namespace

// "Prikaži na drugom monitoru" on one screen and on two: ctest runs this suite once on the
// offscreen platform's single screen and once with two screens (TAVIX_TEST_SCREENS=2).
class TestFrmOpcijeScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondMonitorCheckBox_data();
    void secondMonitorCheckBox();
    void clickingTheBoxMarks();
};

void TestFrmOpcijeScreens::initTestCase()
{
    const int screens = qEnvironmentVariableIsSet("TAVIX_TEST_SCREENS")
        ? qEnvironmentVariableIntValue("TAVIX_TEST_SCREENS")
        : 1;
    QCOMPARE(QGuiApplication::screens().size(), screens);
}

void TestFrmOpcijeScreens::secondMonitorCheckBox_data()
{
    QTest::addColumn<bool>("SecondMonitor");
    QTest::addColumn<bool>("turnedOff"); // the staff clear the box before "U redu"

    QTest::newRow("stored off") << false << false;
    QTest::newRow("stored on") << true << false;
    QTest::newRow("stored on, turned off") << true << true;
}

// With one screen the box is disabled while the setting is off, showing the stored value; while
// it is on the box can be cleared, so that a choice of a TV gone for good can be turned off. "U
// redu" (the settings marked) with the box checked asks for the second monitor, with the window
// made normal first, and the board's placement deals with a missing screen. With two screens the
// box can always be used.
void TestFrmOpcijeScreens::secondMonitorCheckBox()
{
    QFETCH(bool, SecondMonitor);
    QFETCH(bool, turnedOff);

    ScreenBoard board;
    board.settings.SecondMonitor = SecondMonitor;
    board.SettingsChanged = true;
    bool enabled = false;
    bool checked = false;
    ModalWatcher driver;
    driver.setAnswer([&](QWidget *modal) {
        auto *dialog = qobject_cast<TfrmOpcije *>(modal);
        if (!dialog)
            return;
        auto *box = namedChild<QCheckBox>(dialog, QStringLiteral("chkShowOnSecondMonitor"));
        enabled = box->isEnabled();
        checked = box->isChecked();
        if (turnedOff)
            box->click();
        namedChild<GlassButton>(dialog, QStringLiteral("btnOk"))->click();
    });
    Opcije1Click(board.access, nullptr);

    QCOMPARE(enabled, QGuiApplication::screens().size() > 1 || SecondMonitor);
    QCOMPARE(checked, SecondMonitor);
    const bool onSecond = SecondMonitor && !turnedOff;
    QCOMPARE(board.settings.SecondMonitor, onSecond);
    const QStringList placement = onSecond
        ? QStringList { QStringLiteral("PlaceOnMonitor(1)") }
        : QStringList { QStringLiteral("PlaceOnMonitor(0)") };
    QCOMPARE(board.calls,
             QStringList({ QStringLiteral("applyTimerIntervals"), QStringLiteral("showMessages"),
                           QStringLiteral("ApplyLook"), QStringLiteral("saveChangedSettings") })
                 + placement + QStringList { QStringLiteral("focusHeading") });
}

// Where the box can be used, a click marks the settings as changed like any other edit.
void TestFrmOpcijeScreens::clickingTheBoxMarks()
{
    if (QGuiApplication::screens().size() < 2)
        QSKIP("the box is disabled on one screen");
    ScreenBoard board;
    TfrmOpcije dialog(board.access);
    dialog.fillControls();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(!board.SettingsChanged);
    auto *box = namedChild<QCheckBox>(&dialog, QStringLiteral("chkShowOnSecondMonitor"));
    box->click();
    QVERIFY(box->isChecked());
    QVERIFY(board.SettingsChanged);
}

QTEST_MAIN(TestFrmOpcijeScreens)
#include "tst_frmopcije_screens.moc"
