#pragma once

#include "app/screenfollower.h"
#include "app/screensleep.h"
#include "board/boardcycle.h"
#include "board/datafreshness.h"
#include "db/databasethread.h"
#include "db/schedulerow.h"
#include "platform/boardsettings.h"
#include "platform/boardtimer.h"
#include "platform/clock.h"

#include <QList>
#include <QWidget>

class BoardGrid;
class GradientPanel;
class MessagesLabel;
class PageTableModel;
class QDate;
class QLabel;
class QMenu;

// The board window: the program's one long-lived object. It owns the bars, the grid, the
// database thread with the connections, the day and page tables, the timers and every setting
// for the whole run. Creating it starts the start-up, which goes on as the database answers
// (startupEnded); the board then runs by its timers, unattended: it never waits on a database
// server, its connections are kept open by themselves, it says in its bottom bar when its data
// is stale, it goes dark outside the opening hours when the staff ask for that, and it closes
// itself when it is asked to stop.
class TfrmMain : public QWidget, private BoardCycleHost, private ScreenSleepHost
{
    Q_OBJECT

public:
    // clock: where the board reads today's date for its loads and the time for its opening
    // hours.
    explicit TfrmMain(const Clock &clock = Clock::system(), QWidget *parent = nullptr);
    ~TfrmMain() override;

    // How the start-up ended: not yet; the board runs (it goes on screen); the staff refused to
    // give it a database (the program ends at once, writing nothing); or the board was closed
    // or asked to stop during the start-up (the program ends through the close handler).
    enum class StartupEnd { Starting, Running, Refused, Stopped };
    StartupEnd startupEnd() const { return m_startupEnd; }

    // Settings, as read at start-up and changed while the board runs; written when SettingsChanged
    // is set: as soon as the staff confirm them in a dialog, and on close.
    BoardSettings settings;
    bool SettingsChanged = false;

    // The two databases with their transactions and queries (DBFirma, TRFirma, qryFirmaData,
    // DBConfig, TRConfig, qryConfigData) live on the database thread and are reached by
    // requests only; it also opens a lost connection again by itself.
    DatabaseThread database;
    // The day's jobs as the latest successful load found them, in query order.
    QList<ScheduleRow> mdGetData;

    // The four timers that drive the board (named after themselves, like the controls).
    BoardTimer tmrRefreshData;
    BoardTimer tmrHideMouse;
    BoardTimer tmrClock;
    BoardTimer tmrPage;

    // The unattended cycle of reloads and page turns, with the page state (MessagesShown,
    // PageStart, PageNumber).
    BoardCycle cycle;
    DataFreshness freshness;

    // Reads the settings; the messages label gets its text once the controls are made.
    void LoadSettings();
    // Writes every setting; throws SettingsError as the store does.
    void SaveSettings();
    // Writes the settings when SettingsChanged is set. A write that fails is in the log and,
    // unless the board is stopping, in an error box; the board goes on with its settings, and
    // the next confirmation or close writes them again. False when they could not be written.
    bool saveChangedSettings();
    // Pushes the colour and font settings into the grid and the messages panel.
    void ApplyLook();
    void FillPage(int start) override;

    void Opcije1Click();
    void Izlaz1Click();

    // Window handling: the idle cursor and the monitor.
    void PlaceOnMonitor(bool onSecond);
    void tmrHideMouseTimer();
    bool cursorHidden() const;

Q_SIGNALS:
    // The start-up has ended (startupEnd() tells how). Queued: it reaches whoever connects to it
    // after the window was created, even when the start-up ended within its creation.
    void startupEnded(TfrmMain::StartupEnd end);
    // A load's answer has been applied: mdGetData holds its rows when it loaded.
    void scheduleLoadEnded(bool loaded);
    // The window's first show is over: the first page, or the empty grid when the day could not
    // be loaded, is on screen. Emitted once.
    void firstPageShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createBars();
    void createBarLabels();
    void createClientArea();
    void layOutWindow();
    void createContextMenu();
    void createDarkCover();
    void watchForPresence();
    void connectTimers();
    void FormCreate();
    void connectDatabases(bool firstRun);
    void databasesConnected(const StartupConnection &connection);
    void databaseChosen();
    void readFirmName();
    void showFirmName(const std::optional<QString> &name);
    void finishStartup();
    void endStartup(StartupEnd end);
    bool stopping();
    void refuseToRun();
    void connectionsRestored();
    void scheduleLoaded(const ScheduleLoad &load);
    void noteLoad(bool loaded, const QString &failure);
    void noteDataAge();
    void showFreshness(DataFreshness::Change change, const QString &reason);
    void showLoadError();
    void anchorStaleLabel();
    void FormShow();
    void FormResize();
    bool FormClose();
    void anchorClock();
    void tmrClockTimer();
    void AdvPanel1MouseMove();
    void applyTimerIntervals();
    void showHeadingDate(const QDate &date);
    void centreHeading();
    void showMessages();

    void startLoad(const QDateTime &dayStart, const QDateTime &dayEnd) override;
    void firstLoadEnded() override;
    void focusFirstRow() override;
    void showMessagesView(bool show) override;
    int dayRowCount() const override;
    bool pageIsEmpty() const override;

    void darken() override;
    void lightUp() override;

    // The controls, each named (objectName) after itself: the tests find them by that name.
    GradientPanel *AdvPanel1 = nullptr; // heading bar
    GradientPanel *AdvPanel2 = nullptr; // left side bar
    GradientPanel *AdvPanel3 = nullptr; // bottom bar
    GradientPanel *AdvPanel4 = nullptr; // right side bar
    QLabel *Image1 = nullptr; // logo
    QLabel *Label1 = nullptr; // firm name
    QLabel *lblCapt = nullptr; // heading with the date
    QLabel *Label2 = nullptr; // clock
    QLabel *lblPage = nullptr; // page number
    QLabel *lblStale = nullptr; // at the bottom bar's right end while the data is stale
    QWidget *pnl1 = nullptr; // client area holding the grid and the messages panel
    BoardGrid *cxGrid1 = nullptr;
    // The page on screen, the grid's only data.
    PageTableModel *mdShowData = nullptr;
    GradientPanel *pnlMsgs = nullptr;
    MessagesLabel *lblMsgs = nullptr;
    QMenu *PopupMenu1 = nullptr; // "Opcije" (Opcije1), a separator (N1), "Izlaz" (Izlaz1)
    // Black over the whole window while the screen is dark, and until the load that wakes it has
    // ended, so that nothing of an earlier day shows in between.
    QWidget *pnlDark = nullptr;

    const Clock &m_clock;
    StartupEnd m_startupEnd = StartupEnd::Starting;
    ScreenFollower m_screenFollower { *this };
    // From the first show: the screen kept awake while lit, dark outside the opening hours.
    ScreenSleep m_screenSleep;
    bool m_shown = false;
    bool m_closed = false; // closed, or asked to stop: nothing of the start-up goes on
    bool m_refused = false; // the staff refused to give a database: the program ends
    bool m_firmNamePending = false; // the start-up could not read it: read once connected
    bool m_firstLoadFailed = false; // its box comes once the window is on screen
    bool m_waking = false; // the screen has woken, the load that follows has not ended
};
