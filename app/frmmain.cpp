#include "frmmain.h"

#include "board/accentroom.h"
#include "board/boardgrid.h"
#include "board/gridlook.h"
#include "board/gridpagesurface.h"
#include "board/messageslabel.h"
#include "board/pagetablemodel.h"
#include "controls/contextmenu.h"
#include "controls/dialogparts.h"
#include "controls/gradientpanel.h"
#include "controls/messageboxes.h"
#include "controls/windowmover.h"
#include "db/askfordatabase.h"
#include "db/serverofpath.h"
#include "db/shutdownsignals.h"
#include "localeformats.h"
#include "options/boardaccess.h"
#include "options/messagefile.h"
#include "windowplacement.h"
#include "platform/boardfont.h"
#include "platform/colour.h"
#include "platform/idletime.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"
#include "platform/texttrim.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>

namespace {

const QString headingText = QStringLiteral("Raspored zakaznih servisa za");
const QString refusalText
    = QStringLiteral("Nisu uneti potrebni podaci! Program ne može da nastavi sa radom.");

// The four colours of the heading and side bars: upper half, then lower half.
constexpr Colour barTop = 0x006E6E6E;
constexpr Colour barMiddleUpper = 0x00969B96;
constexpr Colour barMiddleLower = 0x009B9B9B;
constexpr Colour barBottom = 0x00737373;


// A label of the bars whose text begins at textTopLeft, with room above it for the marks of
// accented capitals.
QLabel *createLabel(QWidget *parent, const QString &text, int pixelSize, bool bold, Colour colour,
                    QPoint textTopLeft)
{
    auto *label = new QLabel(text, parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    setTextColour(label, colour);
    label->setTextFormat(Qt::PlainText);
    // The labels on the bars take mouse presses over their own area: pressing on them must not
    // start moving the window as a press on the bar's free area does.
    label->setAttribute(Qt::WA_NoMousePropagation);
    placeLabelText(*label, textTopLeft);
    return label;
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , cycle(*this, settings, tmrRefreshData, tmrPage)
    , m_loader(connections.DBFirma, connections.TRFirma, connections.qryFirmaData,
               connections.DBConfig, connections.TRConfig)
{
    setWindowTitle(QStringLiteral("Tavix"));
    createControls();
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The override cursor belongs to the application; a board that goes while the cursor is
    // hidden gives it back.
    if (cursorHidden())
        QGuiApplication::restoreOverrideCursor();
}

void TfrmMain::createControls()
{
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, toQColor(clBtnFace));
    setPalette(windowPalette);
    // The start-up places the window on its monitor; this is only where it starts out.
    setGeometry(228, 188, 973, 643);

    AdvPanel1 = new GradientPanel(barTop, barMiddleUpper, barMiddleLower, barBottom, this);
    AdvPanel1->setFixedHeight(75);
    AdvPanel2 = new GradientPanel(barTop, barMiddleUpper, barMiddleLower, barBottom, this);
    AdvPanel2->setFixedWidth(9);
    AdvPanel4 = new GradientPanel(barTop, barMiddleUpper, barMiddleLower, barBottom, this);
    AdvPanel4->setFixedWidth(9);
    AdvPanel3 = new GradientPanel(0x00737373, 0x00969B96, 0x00969B96, 0x006E6E6E, this);
    AdvPanel3->setFixedHeight(20);

    Image1 = new QLabel(AdvPanel1);
    Image1->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
    Image1->setGeometry(6, 4, 70, 70);
    Image1->setAttribute(Qt::WA_NoMousePropagation);
    // Until the firm's name is read, and when it cannot be, the heading names the board.
    Label1 = createLabel(AdvPanel1, QStringLiteral("Tavix"), 23, false, 0x00FEE9D6, QPoint(79, 12));
    // The heading and the page label are centred, and the clock anchored, by FormResize.
    lblCapt = createLabel(AdvPanel1, headingText, 27, false, 0x00AAEFFB, QPoint(0, 38));
    Label2
        = createLabel(AdvPanel1, QStringLiteral("12:00:00"), 24, false, 0x00FFF8F0, QPoint(0, 12));
    // In the bottom bar the page label's text moves down as far as the marks need.
    lblPage
        = createLabel(AdvPanel3, QStringLiteral("strana 1"), 15, true, 0x00AAEFFB, QPoint(0, 0));

    pnl1 = new QWidget(this);
    auto *clientLayout = new QGridLayout(pnl1);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    mdShowData = new PageTableModel(this);
    cxGrid1 = new BoardGrid(pnl1);
    cxGrid1->setModel(mdShowData);
    clientLayout->addWidget(cxGrid1, 0, 0);
    pnlMsgs = new GradientPanel(0x006A6464, 0x00817A7A, 0x00817A7A, 0x006A6464, pnl1);
    pnlMsgs->hide();
    clientLayout->addWidget(pnlMsgs, 0, 0);
    lblMsgs = new MessagesLabel(pnlMsgs);
    QFont messagesFont(QStringLiteral("Tahoma"));
    messagesFont.setPixelSize(23);
    lblMsgs->setFont(messagesFont);
    setTextColour(lblMsgs, 0x00E6E6E6);
    auto *messagesLayout = new QVBoxLayout(pnlMsgs);
    messagesLayout->setContentsMargins(16, 34, 16, 18);
    messagesLayout->addWidget(lblMsgs);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(AdvPanel2);
    middle->addWidget(pnl1, 1);
    middle->addWidget(AdvPanel4);
    auto *windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);
    windowLayout->addWidget(AdvPanel1);
    windowLayout->addLayout(middle, 1);
    windowLayout->addWidget(AdvPanel3);

    PopupMenu1 = new QMenu(this);
    Opcije1 = PopupMenu1->addAction(QStringLiteral("Opcije"));
    N1 = PopupMenu1->addSeparator();
    Izlaz1 = PopupMenu1->addAction(QStringLiteral("Izlaz"));
    connect(Opcije1, &QAction::triggered, this, &TfrmMain::Opcije1Click);
    connect(Izlaz1, &QAction::triggered, this, &TfrmMain::Izlaz1Click);
    // The menu opens wherever the board is right-clicked: on the bars and everything on them, on
    // the grid's rows and headers, on the messages panel and its text.
    const QList<QWidget *> menuSurfaces { AdvPanel1,
                                          AdvPanel2,
                                          AdvPanel3,
                                          AdvPanel4,
                                          Image1,
                                          Label1,
                                          lblCapt,
                                          Label2,
                                          lblPage,
                                          cxGrid1,
                                          cxGrid1->horizontalHeader(),
                                          pnlMsgs,
                                          lblMsgs };
    for (QWidget *surface : menuSurfaces)
        attachContextMenu(surface, PopupMenu1);

    WindowMover::install(AdvPanel1);
    AdvPanel1->setFocusPolicy(Qt::ClickFocus);
    for (QWidget *bar : { AdvPanel1, AdvPanel2, AdvPanel3, AdvPanel4 }) {
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
    }
    cxGrid1->installEventFilter(this);

    connect(&tmrRefreshData, &BoardTimer::timeout, this, [this] { cycle.tmrRefreshDataTimer(); });
    connect(&tmrPage, &BoardTimer::timeout, this, [this] { cycle.tmrPageTimer(); });
    connect(&tmrHideMouse, &BoardTimer::timeout, this, &TfrmMain::tmrHideMouseTimer);
    connect(&tmrClock, &BoardTimer::timeout, this, &TfrmMain::tmrClockTimer);
    tmrClock.setIntervalMs(1000);
    tmrClock.setEnabled(true);
}

void TfrmMain::FormCreate()
{
    LoadSettings();
    SettingsChanged = false;
    applyTimerIntervals();
    showHeadingDate(QDate::currentDate());

    if (trimBlanksAndControls(settings.DBPath).isEmpty()) {
        if (!AskForDatabase(this, connections, settings.DBPath)) {
            refuseToRun();
            return;
        }
        SettingsChanged = true;
    }
    if (!connectDatabases()) {
        if (AskForDatabase(this, connections, settings.DBPath)) {
            SettingsChanged = true;
        } else {
            // The board still shows itself and ends as soon as its loop runs; the remaining
            // steps run as on the normal path.
            refuseToRun();
        }
    }
    // The Firebird client took over SIGTERM and SIGINT at its first attach; a signal must end
    // the board as a close request from the system does.
    installShutdownSignalHandlers([this] { close(); });

    try {
        Label1->setText(connections.DBFirma.singleValue(QStringLiteral("select naziv from firma")));
        Label1->adjustSize();
    } catch (const std::exception &) {
        // Without the firm's name the heading keeps its text.
    }

    PlaceOnMonitor(settings.SecondMonitor);
    ApplyLook();
    tmrRefreshData.setEnabled(true);
    tmrHideMouse.setEnabled(true);
}

// Opens both connections on the paths the settings give. True when both answer; an error on
// the way is reported once, and what opened stays open.
bool TfrmMain::connectDatabases()
{
    connections.DBConfig.setPath(ServerOfPath(settings.DBPath) + QStringLiteral(":CONFIGTLN"));
    connections.DBFirma.setPath(settings.DBPath);
    try {
        connections.DBConfig.open();
        connections.TRConfig.start();
        connections.DBFirma.open();
        connections.TRFirma.start();
        return connections.DBFirma.liveCheck() && connections.DBConfig.liveCheck();
    } catch (const std::exception &) {
        showErrorBox(this,
                     QStringLiteral("Server nije dostupan ili je putanja do baze podataka neispravna!"));
        return false;
    }
}

// Without a database the board cannot run: it says so and asks its loop to end, without the
// close handler, so nothing is written to the settings.
void TfrmMain::refuseToRun()
{
    showWarningBox(this, refusalText);
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TfrmMain::applyTimerIntervals()
{
    tmrRefreshData.setIntervalMs(secondsToMs(settings.RefreshInterval));
    tmrHideMouse.setIntervalMs(secondsToMs(settings.HideTime));
    tmrPage.setIntervalMs(secondsToMs(settings.PageRefInterval));
}

void TfrmMain::LoadSettings()
{
    const std::unique_ptr<SettingsStore> store = openUserSettingsStore();
    settings = loadSettings(*store, screenDpi());
    showMessages();
}

// The messages panel shows the messages text. A text longer than the message editor loads from a
// file is cut to that length: laying out megabytes of it would hold the board for seconds.
void TfrmMain::showMessages()
{
    QString msgs = settings.Msgs;
    if (msgs.size() > MaxMessageFileSize) {
        qCWarning(lcBoard,
                  "The messages text has %lld characters; the messages panel shows the "
                  "first %lld",
                  qlonglong(msgs.size()), qlonglong(MaxMessageFileSize));
        msgs.truncate(MaxMessageFileSize);
    }
    lblMsgs->setText(msgs);
}

void TfrmMain::SaveSettings()
{
    const std::unique_ptr<SettingsStore> store = openUserSettingsStore();
    saveSettings(*store, settings);
}

void TfrmMain::ApplyLook()
{
    cxGrid1->setLook(gridLookFrom(settings.BackColor, settings.AltBackColor, settings.HeaderColor,
                                  settings.DefFont, settings.HeaderFont));
    // The messages take the whole content font, style included.
    lblMsgs->setFont(settings.DefFont.toQFont());
    setTextColour(lblMsgs, settings.DefFont.colour());
}

// The heading names the day whose jobs the board shows: the start-up's day at first, then the
// day of the latest successful load, so a board running past midnight follows the new day.
void TfrmMain::showHeadingDate(const QDate &date)
{
    lblCapt->setText(headingText + QLatin1Char(' ') + shortDateText(date, QLocale::system()));
    lblCapt->adjustSize();
    // Another day's date can be wider or narrower: the heading stays centred.
    lblCapt->move((AdvPanel1->width() - lblCapt->width()) / 2, lblCapt->y());
}

bool TfrmMain::LoadSchedule(const QDateTime &dayStart, const QDateTime &dayEnd)
{
    switch (m_loader.load(settings.AktivniPlaneri, dayStart, dayEnd, mdGetData)) {
    case LoadResult::NotLive:
        return false;
    case LoadResult::QueryFailed:
        showErrorBox(this, QStringLiteral("Greška u radu sa podacima!"));
        return false;
    case LoadResult::Loaded:
        showHeadingDate(dayStart.date());
        return true;
    }
    return false;
}

void TfrmMain::FillPage(int start)
{
    GridPageSurface surface(*mdShowData, *cxGrid1);
    if (const std::optional<QString> caption
        = ::FillPage(surface, mdGetData, start, QTime::currentTime(), cycle.page)) {
        lblPage->setText(*caption);
        lblPage->adjustSize();
    }
}

void TfrmMain::focusFirstRow()
{
    cxGrid1->showFromTop();
}

void TfrmMain::showMessagesView(bool show)
{
    cxGrid1->setVisible(!show);
    pnlMsgs->setVisible(show);
    lblPage->setVisible(!show);
}

int TfrmMain::dayRowCount() const
{
    return int(mdGetData.size());
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    cycle.showFirstPage();
    AdvPanel1->setFocus();
    // Queued, so that whoever listens hears it once the first frame has been painted.
    QMetaObject::invokeMethod(this, &TfrmMain::firstPageShown, Qt::QueuedConnection);
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmMain::FormResize()
{
    lblCapt->move((AdvPanel1->width() - lblCapt->width()) / 2, lblCapt->y());
    lblPage->move((AdvPanel3->width() - lblPage->width()) / 2, lblPage->y());
    anchorClock();
}

void TfrmMain::anchorClock()
{
    // The clock keeps its right end 20 px from the heading bar's right end, however wide the
    // bar or the time text.
    Label2->move(AdvPanel1->width() - 20 - Label2->width(), Label2->y());
}

void TfrmMain::tmrClockTimer()
{
    Label2->setText(longTimeText(QTime::currentTime(), QLocale::system()));
    Label2->adjustSize();
    anchorClock();
}

void TfrmMain::Opcije1Click()
{
    BoardAccess board { settings,
                        SettingsChanged,
                        connections.DBFirma,
                        connections.TRFirma,
                        tmrHideMouse,
                        tmrRefreshData,
                        tmrPage,
                        [this] { showMessages(); },
                        [this] { ApplyLook(); },
                        [this](bool onSecond) { PlaceOnMonitor(onSecond); },
                        [this] { setWindowState(windowState() & ~Qt::WindowMaximized); },
                        [this] { AdvPanel1->setFocus(); } };
    ::Opcije1Click(board);
}

void TfrmMain::Izlaz1Click()
{
    connections.DBFirma.close();
    connections.DBConfig.close();
    close();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TfrmMain::FormClose()
{
    if (SettingsChanged) {
        try {
            SaveSettings();
        } catch (const SettingsError &error) {
            // Nothing is lost: the board stays open with its settings, and a later close
            // tries again.
            showErrorBox(this, QString::fromUtf8(error.what()));
            return false;
        }
    }
    return true;
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    const bool barMouseMove = event->type() == QEvent::MouseMove && watched != cxGrid1;
    const bool gridKeyPress = event->type() == QEvent::KeyPress && watched == cxGrid1;
    if (barMouseMove || gridKeyPress)
        AdvPanel1MouseMove();
    return QWidget::eventFilter(watched, event);
}

bool TfrmMain::cursorHidden() const
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

void TfrmMain::tmrHideMouseTimer()
{
    tmrHideMouse.setEnabled(false);
    if (!settings.HideMouse || qint64(IdleSeconds()) < qint64(settings.HideTime)) {
        tmrHideMouse.setEnabled(true);
        return;
    }
    if (!cursorHidden())
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    AdvPanel1->setFocus();
}

// Serves mouse moves over the four bars and key presses in the grid alike: someone is at the
// board, so the cursor comes back and the idle countdown starts again.
void TfrmMain::AdvPanel1MouseMove()
{
    if (!cursorHidden())
        return;
    QGuiApplication::restoreOverrideCursor();
    tmrHideMouse.setEnabled(true);
}

void TfrmMain::PlaceOnMonitor(bool onSecond)
{
    if (!placeOnMonitor(*this, onSecond)) {
        showWarningBox(this,
                       QStringLiteral("Drugi monitor nije detektovan! Program će biti pokrenut na "
                                      "glavnom monitoru."));
        settings.SecondMonitor = false;
        SettingsChanged = true;
    }
}
