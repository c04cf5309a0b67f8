#pragma once

#include "app/screenfollower.h"
#include "board/boardcycle.h"
#include "board/datafreshness.h"
#include "db/boardconnections.h"
#include "db/connectionkeeper.h"
#include "db/schedule.h"
#include "db/schedulerow.h"
#include "platform/boardsettings.h"
#include "platform/boardtimer.h"

#include <QList>
#include <QWidget>

class BoardGrid;
class GradientPanel;
class MessagesLabel;
class PageTableModel;
class QAction;
class QDate;
class QLabel;
class QMenu;

// The board window: the program's one long-lived object. It owns the bars, the grid, the
// database connections, the day and page tables, the timers and every setting for the whole
// run. Creating it runs the start-up; the board then runs by its timers, unattended: it never
// waits on a database server without a limit, keeps its connections open by itself, says in its
// bottom bar when its data is stale, and closes itself when it is asked to stop.
class TfrmMain : public QWidget, private BoardCycleHost
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // How the start-up ended: the board runs; the staff refused to give it a database (the
    // program ends at once, writing nothing); or a stop request came during the start-up (the
    // program ends through the close handler).
    enum class StartupEnd { Running, Refused, Stopped };
    StartupEnd startupEnd() const;

    // Settings, as read at start-up and changed while the board runs; written on close only
    // when SettingsChanged is set.
    BoardSettings settings;
    bool SettingsChanged = false;

    // The two databases, their transactions and queries (DBFirma, TRFirma, qryFirmaData,
    // DBConfig, TRConfig, qryConfigData).
    BoardConnections connections;
    // They open a lost connection again off the GUI thread.
    ConnectionKeeper firmaKeeper { connections.DBFirma, connections.TRFirma,
                                   QStringLiteral("business database") };
    ConnectionKeeper configKeeper { connections.DBConfig, connections.TRConfig,
                                    QStringLiteral("configuration database") };
    // The day's jobs as the latest successful load found them, in query order.
    QList<ScheduleRow> mdGetData;
    // The page on screen, the grid's only data.
    PageTableModel *mdShowData = nullptr;

    // Controls the rest of the program works on.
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
    GradientPanel *pnlMsgs = nullptr;
    MessagesLabel *lblMsgs = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QAction *Opcije1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Izlaz1 = nullptr;

    BoardTimer tmrRefreshData;
    BoardTimer tmrHideMouse;
    BoardTimer tmrClock;
    BoardTimer tmrPage;

    // The unattended cycle of reloads and page turns, with the page state (MessagesShown,
    // PageStart, PageNumber).
    BoardCycle cycle;
    DataFreshness freshness;

    void LoadSettings();
    void SaveSettings();
    // Pushes the colour and font settings into the grid and the messages panel.
    void ApplyLook();
    // Reads the day into mdGetData; true when the query ran.
    bool LoadSchedule(const QDateTime &dayStart, const QDateTime &dayEnd) override;
    void FillPage(int start) override;

    void Opcije1Click();
    void Izlaz1Click();

    // Window handling: the idle cursor and the monitor.
    void PlaceOnMonitor(bool onSecond);
    void tmrHideMouseTimer();
    bool cursorHidden() const;

Q_SIGNALS:
    // The window's first show is over: the first page, or the empty grid when the day could not
    // be loaded, is on screen. Emitted once.
    void firstPageShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class StartupConnection { Confirmed, NotConfirmed, ServerUnreachable };

    void createControls();
    void FormCreate();
    StartupConnection connectDatabases(bool firstRun);
    bool businessDatabaseAnswers();
    void waitForServer();
    void readFirmName();
    void refuseToRun();
    bool reopenInBackground(FbConnection &connection);
    void connectionAttemptEnded(bool businessAttempt);
    void noteLoad(bool loaded);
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

    void focusFirstRow() override;
    void showMessagesView(bool show) override;
    int dayRowCount() const override;
    bool pageIsEmpty() const override;

    ScheduleLoader m_loader;
    ScreenFollower m_screenFollower { *this };
    bool m_shown = false;
    bool m_refused = false; // the staff refused to give a database: the program ends
    bool m_firmNamePending = false; // the start-up could not read it: read once connected
};
