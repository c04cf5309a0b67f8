#pragma once

#include "platform/boardsettings.h"

#include <QWidget>

class BoardTimer;
class GradientPanel;
class QAction;
class QLabel;
class QMenu;

// The board window: the program's one long-lived object. It owns the bars, the grid area, the
// timers and every setting for the whole run.
class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Settings, as read at start-up and changed while the board runs; written on close only
    // when SettingsChanged is set.
    BoardSettings settings;
    bool SettingsChanged = false;

    // Page state of the board cycle.
    bool MessagesShown = false;
    qint32 PageStart = 0;
    qint32 PageNumber = 0;
    qint32 LastRowsHeight = 0;

    void LoadSettings();
    void SaveSettings();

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
    QWidget *pnl1 = nullptr; // client area holding the grid and the messages panel
    QWidget *cxGrid1 = nullptr;
    GradientPanel *pnlMsgs = nullptr;
    QLabel *lblMsgs = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QAction *Opcije1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Izlaz1 = nullptr;

    BoardTimer *tmrRefreshData = nullptr;
    BoardTimer *tmrHideMouse = nullptr;
    BoardTimer *tmrClock = nullptr;
    BoardTimer *tmrPage = nullptr;

    void Izlaz1Click();

    // Window handling: the idle cursor, the clock and the monitor.
    void PlaceOnMonitor(bool onSecond);
    void tmrHideMouseTimer();
    bool cursorHidden() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void FormCreate();
    void FormShow();
    void FormResize();
    void anchorClock();
    bool FormClose();
    void tmrClockTimer();
    void AdvPanel1MouseMove();
    void applyTimerIntervals();

    bool m_shown = false;
};
