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
#include "db/fberror.h"
#include "dbselect/askfordatabase.h"
#include "localeformats.h"
#include "options/boardaccess.h"
#include "options/messagefile.h"
#include "options/opcije1click.h"
#include "platform/boardfont.h"
#include "platform/clock.h"
#include "platform/colour.h"
#include "platform/idletime.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"
#include "platform/shutdownrequest.h"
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
#include <QResizeEvent>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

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
QLabel *createLabel(QWidget *parent, const QString &name, const QString &text, int pixelSize,
                    bool bold, Colour colour, QPoint textTopLeft)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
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

TfrmMain::TfrmMain(const Clock &clock, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , database(clock)
    , cycle(*this, settings, tmrRefreshData, tmrPage, clock)
    , freshness(clock.steadyMs())
    , m_clock(clock)
    , m_screenSleep(*this, settings, clock)
{
    setWindowTitle(QStringLiteral("Tavix"));
    connect(database.database(), &BoardDatabase::connectionsRestored, this,
            &TfrmMain::connectionsRestored);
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

    createBars();
    createBarLabels();
    createClientArea();
    layOutWindow();
    createContextMenu();
    createDarkCover();
    watchForPresence();
    connectTimers();
}

void TfrmMain::createBars()
{
    const auto bar = [this](const QString &name, Colour top, Colour middleUpper, Colour middleLower,
                            Colour bottom) {
        auto *panel = new GradientPanel(top, middleUpper, middleLower, bottom, this);
        panel->setObjectName(name);
        return panel;
    };
    AdvPanel1 = bar(QStringLiteral("AdvPanel1"), barTop, barMiddleUpper, barMiddleLower, barBottom);
    AdvPanel1->setFixedHeight(75);
    AdvPanel2 = bar(QStringLiteral("AdvPanel2"), barTop, barMiddleUpper, barMiddleLower, barBottom);
    AdvPanel2->setFixedWidth(9);
    AdvPanel4 = bar(QStringLiteral("AdvPanel4"), barTop, barMiddleUpper, barMiddleLower, barBottom);
    AdvPanel4->setFixedWidth(9);
    AdvPanel3 = bar(QStringLiteral("AdvPanel3"), 0x00737373, 0x00969B96, 0x00969B96, 0x006E6E6E);
    AdvPanel3->setFixedHeight(20);
}

void TfrmMain::createBarLabels()
{
    Image1 = new QLabel(AdvPanel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
    Image1->setGeometry(6, 4, 70, 70);
    Image1->setAttribute(Qt::WA_NoMousePropagation);
    // Until the firm's name is read, and when it cannot be, the heading names the board.
    Label1 = createLabel(AdvPanel1, QStringLiteral("Label1"), QStringLiteral("Tavix"), 23, false,
                         0x00FEE9D6, QPoint(79, 12));
    // The heading and the page label are centred, and the clock anchored, by FormResize.
    lblCapt = createLabel(AdvPanel1, QStringLiteral("lblCapt"), headingText, 27, false, 0x00AAEFFB,
                          QPoint(0, 38));
    Label2 = createLabel(AdvPanel1, QStringLiteral("Label2"), QStringLiteral("12:00:00"), 24, false,
                         0x00FFF8F0, QPoint(0, 12));
    // In the bottom bar the page label's text moves down as far as the marks need.
    lblPage = createLabel(AdvPanel3, QStringLiteral("lblPage"), QStringLiteral("strana 1"), 15,
                          true, 0x00AAEFFB, QPoint(0, 0));
    // Says nothing while the data is fresh; in the page label's font and colour otherwise.
    lblStale = createLabel(AdvPanel3, QStringLiteral("lblStale"), QString(), 15, true, 0x00AAEFFB,
                           QPoint(0, 0));
}

// The grid and the messages panel share the client area; one of them shows at a time.
void TfrmMain::createClientArea()
{
    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto *clientLayout = new QGridLayout(pnl1);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    mdShowData = new PageTableModel(this);
    mdShowData->setObjectName(QStringLiteral("mdShowData"));
    cxGrid1 = new BoardGrid(pnl1);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(mdShowData);
    clientLayout->addWidget(cxGrid1, 0, 0);
    pnlMsgs = new GradientPanel(0x006A6464, 0x00817A7A, 0x00817A7A, 0x006A6464, pnl1);
    pnlMsgs->setObjectName(QStringLiteral("pnlMsgs"));
    pnlMsgs->hide();
    clientLayout->addWidget(pnlMsgs, 0, 0);
    lblMsgs = new MessagesLabel(pnlMsgs);
    lblMsgs->setObjectName(QStringLiteral("lblMsgs"));
    QFont messagesFont(QStringLiteral("Tahoma"));
    messagesFont.setPixelSize(23);
    lblMsgs->setFont(messagesFont);
    setTextColour(lblMsgs, 0x00E6E6E6);
    auto *messagesLayout = new QVBoxLayout(pnlMsgs);
    messagesLayout->setContentsMargins(16, 34, 16, 18);
    messagesLayout->addWidget(lblMsgs);
}

void TfrmMain::createDarkCover()
{
    pnlDark = new QWidget(this);
    pnlDark->setObjectName(QStringLiteral("pnlDark"));
    pnlDark->setAutoFillBackground(true);
    QPalette black = pnlDark->palette();
    black.setColor(QPalette::Window, Qt::black);
    pnlDark->setPalette(black);
    // It takes the clicks and keys that wake the board, so that none of them opens a menu.
    pnlDark->setFocusPolicy(Qt::StrongFocus);
    pnlDark->setContextMenuPolicy(Qt::PreventContextMenu);
    pnlDark->hide();
}

// The heading bar on top, the bottom bar below, the side bars on either side of the client area.
void TfrmMain::layOutWindow()
{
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
}

void TfrmMain::createContextMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *Opcije1 = PopupMenu1->addAction(QStringLiteral("Opcije"));
    Opcije1->setObjectName(QStringLiteral("Opcije1"));
    QAction *N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    QAction *Izlaz1 = PopupMenu1->addAction(QStringLiteral("Izlaz"));
    Izlaz1->setObjectName(QStringLiteral("Izlaz1"));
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
}

// The heading bar moves the window; a mouse over any bar, or a key in the grid, says somebody is
// at the board (the idle cursor comes back).
void TfrmMain::watchForPresence()
{
    WindowMover::install(AdvPanel1);
    AdvPanel1->setFocusPolicy(Qt::ClickFocus);
    for (QWidget *bar : { AdvPanel1, AdvPanel2, AdvPanel3, AdvPanel4 }) {
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
    }
    cxGrid1->installEventFilter(this);
    cxGrid1->viewport()->installEventFilter(this);
}

void TfrmMain::connectTimers()
{
    tmrRefreshData.setObjectName(QStringLiteral("tmrRefreshData"));
    tmrHideMouse.setObjectName(QStringLiteral("tmrHideMouse"));
    tmrClock.setObjectName(QStringLiteral("tmrClock"));
    tmrPage.setObjectName(QStringLiteral("tmrPage"));
    connect(&tmrRefreshData, &BoardTimer::timeout, this, [this] { cycle.tmrRefreshDataTimer(); });
    connect(&tmrPage, &BoardTimer::timeout, this, [this] { cycle.tmrPageTimer(); });
    connect(&tmrHideMouse, &BoardTimer::timeout, this, &TfrmMain::tmrHideMouseTimer);
    connect(&tmrClock, &BoardTimer::timeout, this, &TfrmMain::tmrClockTimer);
    tmrClock.setIntervalMs(1000);
    tmrClock.setEnabled(true);
}

// The start-up. Each step that waits on the database goes on when its answer comes; the screen
// and the event loop go on meanwhile. A stop request or a close ends it after the step that was
// running: every step that waits on a person (a dialog, a box) is closed by the request itself.
void TfrmMain::FormCreate()
{
    LoadSettings();
    qCDebug(lcApp) << "start-up: settings read";
    const bool firstRun = trimBlanksAndControls(settings.DBPath).isEmpty();
    // Attaching the databases takes about as long as building the window: on a board that
    // knows its database they attach while the controls are made. Their answer comes through
    // the event loop, after the steps below.
    if (!firstRun)
        connectDatabases(false);
    createControls();
    qCDebug(lcApp) << "start-up: controls created";
    showMessages();
    SettingsChanged = false;
    applyTimerIntervals();
    showHeadingDate(QDate::currentDate());

    if (firstRun) {
        qCInfo(lcApp) << "No database is set: asking for one";
        if (!AskForDatabase(this, database, settings.DBPath)) {
            if (stopping())
                return;
            refuseToRun();
            endStartup(StartupEnd::Refused);
            return;
        }
        databaseChosen();
        if (stopping())
            return;
        connectDatabases(true);
    }
}

// Opens both connections on the paths the settings give; databasesConnected goes on.
void TfrmMain::connectDatabases(bool firstRun)
{
    database.runThenCallback(
        this,
        [DBPath = settings.DBPath, firstRun](BoardDatabase &db) {
            return db.connectAtStartup(DBPath, firstRun);
        },
        [this](const StartupConnection &connection) { databasesConnected(connection); },
        // Without an answer the board starts without data, as for a server that is away.
        StartupConnection { StartupConnection::Outcome::Unavailable,
                            QStringLiteral("the database thread did not answer") });
}

// Confirmed: on with the firm's name. Not confirmed: an error on the way is reported once, and
// the staff are asked for the database. A server that cannot be reached at all or a database
// shut down, on a board that knows its database, is a power cut, a server still starting or a
// backup: nobody at the board can do anything about it, so nothing is asked; the board starts
// without data, marked stale, and catches up by itself once the database answers.
void TfrmMain::databasesConnected(const StartupConnection &connection)
{
    if (stopping())
        return;
    switch (connection.outcome) {
    case StartupConnection::Outcome::Confirmed:
        readFirmName();
        return;
    case StartupConnection::Outcome::Unavailable:
        qCInfo(lcApp) << "Starting without data; connecting as soon as the database answers";
        m_firmNamePending = true;
        noteLoad(false, connection.error.value_or(QString()));
        finishStartup();
        return;
    case StartupConnection::Outcome::NotConfirmed:
        break;
    }
    if (connection.error) {
        qCWarning(lcApp).noquote()
            << "Cannot connect to" << settings.DBPath << "-" << *connection.error;
        showUnattendedErrorBox(
            this,
            QStringLiteral("Server nije dostupan ili je putanja do baze podataka neispravna!"));
    }
    if (stopping())
        return;
    qCInfo(lcApp) << "Asking for the database";
    if (AskForDatabase(this, database, settings.DBPath)) {
        databaseChosen();
    } else {
        if (stopping())
            return;
        // The board ends as soon as the start-up is over; the remaining steps run as on the
        // normal path.
        refuseToRun();
    }
    readFirmName();
}

// The staff confirmed a database in the selection dialog: it is written at once, with the rest of
// the settings, as the staff might switch the board off at the wall before it ever closes.
void TfrmMain::databaseChosen()
{
    SettingsChanged = true;
    saveChangedSettings();
}

// The firm's name, for the start-up (which then goes on) or once the connections are back.
void TfrmMain::readFirmName()
{
    database.runThenCallback(
        this, [](BoardDatabase &db) { return db.firmName(); },
        [this](const std::optional<QString> &name) {
            showFirmName(name);
            if (m_startupEnd == StartupEnd::Starting && !stopping())
                finishStartup();
        });
}

void TfrmMain::showFirmName(const std::optional<QString> &name)
{
    qCDebug(lcApp) << "start-up: firm name read";
    // Without the firm's name the heading keeps its text.
    if (!name)
        return;
    Label1->setText(*name);
    Label1->adjustSize();
    m_firmNamePending = false;
}

// The last steps: the monitor, the look, the timers; then, on a board that runs, today's load,
// so that the window goes on screen with its first page.
void TfrmMain::finishStartup()
{
    PlaceOnMonitor(settings.SecondMonitor);
    qCDebug(lcApp) << "start-up: placed on the monitor";
    if (stopping())
        return;
    ApplyLook();
    qCDebug(lcApp) << "start-up: look applied";
    tmrRefreshData.setEnabled(true);
    tmrHideMouse.setEnabled(true);
    if (m_refused)
        endStartup(StartupEnd::Refused);
    else if (m_firmNamePending)
        endStartup(StartupEnd::Running); // nothing to load from yet
    else if (!m_screenSleep.litNow())
        endStartup(StartupEnd::Running); // dark on screen: the day loads when it wakes
    else
        cycle.loadBeforeFirstShow();
}

void TfrmMain::firstLoadEnded()
{
    if (!stopping())
        endStartup(StartupEnd::Running);
}

void TfrmMain::endStartup(StartupEnd end)
{
    if (m_startupEnd != StartupEnd::Starting)
        return;
    m_startupEnd = end;
    QMetaObject::invokeMethod(
        this, [this, end] { Q_EMIT startupEnded(end); }, Qt::QueuedConnection);
}

// The board was closed, or the program asked to stop: the start-up ends here.
bool TfrmMain::stopping()
{
    if (!m_closed && !shutdownRequested())
        return false;
    endStartup(StartupEnd::Stopped);
    return true;
}

// Without a database the board cannot run: it says so, and the program ends when the start-up
// is over, without the close handler, so nothing is written to the settings.
void TfrmMain::refuseToRun()
{
    showUnattendedWarningBox(this, refusalText);
    m_refused = true;
}

// The connections are back after an outage: the board catches up, with the firm's name when the
// start-up could not read it, and with the day at once when the data on screen is stale.
void TfrmMain::connectionsRestored()
{
    if (stopping())
        return;
    if (m_firmNamePending)
        readFirmName();
    if (freshness.isStale())
        cycle.reloadNow();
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
    centreHeading();
}

void TfrmMain::centreHeading()
{
    lblCapt->move((AdvPanel1->width() - lblCapt->width()) / 2, lblCapt->y());
}

void TfrmMain::startLoad(const QDateTime &dayStart, const QDateTime &dayEnd)
{
    database.runThenCallback(
        this,
        [AktivniPlaneri = settings.AktivniPlaneri, dayStart, dayEnd](BoardDatabase &db) {
            return db.loadSchedule(AktivniPlaneri, dayStart, dayEnd);
        },
        [this, day = dayStart.date()](const ScheduleLoad &load) {
            scheduleLoaded(load);
            if (load.result == LoadResult::Loaded)
                showHeadingDate(day);
        },
        ScheduleLoad { LoadResult::NotLive,
                       {},
                       QStringLiteral("the database thread did not answer"),
                       std::nullopt });
}

// The answer of a load: the rows go into the day table, the cycle goes on, and a failure is
// reported (a query the server refused in the load's own box; rows that could not be read, as
// any unexpected error, by the general handler).
void TfrmMain::scheduleLoaded(const ScheduleLoad &load)
{
    const bool loaded = load.result == LoadResult::Loaded;
    // A load that ends after the screen went dark shows nothing and reports nothing.
    if (cycle.isAsleep()) {
        cycle.loadEnded(loaded);
        return;
    }
    const bool firstLoad = m_startupEnd == StartupEnd::Starting;
    if (loaded || load.readError)
        mdGetData = load.rows;
    noteLoad(loaded, load.failure);
    Q_EMIT scheduleLoadEnded(loaded);
    cycle.loadEnded(loaded);
    // The first page of the day, or the grid empty with the load's failure in the bottom bar,
    // comes out from under the dark.
    if (std::exchange(m_waking, false)) {
        pnlDark->hide();
        if (loaded)
            qCInfo(lcBoard) << "The screen is lit again with" << mdGetData.size()
                            << "jobs of the day";
        else
            qCInfo(lcBoard) << "The screen is lit again without the day's jobs";
    }
    if (load.readError)
        throw FbError(*load.readError);
    if (load.result != LoadResult::QueryFailed)
        return;
    // The first load runs before the window is shown: its box comes with the window, as it
    // would for a load made when the window first shows.
    if (firstLoad)
        m_firstLoadFailed = true;
    else
        showLoadError();
}

// Loads are unattended: their error box closes itself, and while one is open (a load run from
// its own loop) no second one opens.
void TfrmMain::showLoadError()
{
    showUnattendedErrorBox(this, QStringLiteral("Greška u radu sa podacima!"));
}

void TfrmMain::noteLoad(bool loaded, const QString &failure)
{
    showFreshness(loaded ? freshness.loadSucceeded(m_clock.currentDateTime(), m_clock.steadyMs())
                         : freshness.loadFailed(),
                  failure);
}

// Whatever keeps the loads away (answers that never come, timers that do not run), data that no
// load has renewed for a few reload intervals is stale. Never before an answer may take, so that
// a slow load is not taken for a failed one. The dark screen loads nothing on purpose, and the
// load it wakes with decides by itself: a night without loads is no reason for a stale line.
void TfrmMain::noteDataAge()
{
    if (settings.RefreshInterval <= 0)
        return; // the board does not reload: its data was never meant to be renewed
    if (cycle.isAsleep() || m_waking)
        return;
    const qint64 maxAgeMs
        = std::max<qint64>(3 * secondsToMs(settings.RefreshInterval), answerLimit.count());
    showFreshness(freshness.checkAge(m_clock.steadyMs(), maxAgeMs),
                  QStringLiteral("no load has succeeded for %1 s").arg(maxAgeMs / 1000));
}

void TfrmMain::showFreshness(DataFreshness::Change change, const QString &reason)
{
    if (change == DataFreshness::Change::None)
        return;
    if (change == DataFreshness::Change::BecameStale)
        qCWarning(lcBoard).noquote() << "The board shows stale data from now on:" << reason;
    else
        qCInfo(lcBoard) << "The board shows the latest data again";
    lblStale->setText(freshness.text());
    lblStale->adjustSize();
    anchorStaleLabel();
}

void TfrmMain::anchorStaleLabel()
{
    lblStale->move(AdvPanel3->width() - 12 - lblStale->width(), lblStale->y());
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

bool TfrmMain::pageIsEmpty() const
{
    return mdShowData->rowCount() == 0;
}

void TfrmMain::darken()
{
    m_waking = false;
    cycle.sleep();
    mdGetData.clear();
    mdShowData->close();
    pnlDark->setGeometry(rect());
    pnlDark->raise();
    pnlDark->show();
    pnlDark->setFocus();
    database.run([](BoardDatabase &db) { db.rest(true); });
}

// The dark stays over the window until the day's load has ended (scheduleLoaded).
void TfrmMain::lightUp()
{
    database.run([](BoardDatabase &db) { db.rest(false); });
    m_waking = true;
    cycle.wake();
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
    qCDebug(lcApp) << "start-up: first show";
    m_screenSleep.start(*windowHandle());
    cycle.showFirstPage();
    AdvPanel1->setFocus();
    qCInfo(lcBoard) << "The board is on screen";
    if (m_firstLoadFailed)
        QMetaObject::invokeMethod(this, &TfrmMain::showLoadError, Qt::QueuedConnection);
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
    pnlDark->setGeometry(rect());
    centreHeading();
    lblPage->move((AdvPanel3->width() - lblPage->width()) / 2, lblPage->y());
    anchorClock();
    anchorStaleLabel();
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
    qCDebug(lcClock) << "tick";
    noteDataAge();
}

void TfrmMain::Opcije1Click()
{
    // While the dialog is open, a load that ends starts no timer (the dialog starts them when it
    // closes) and leaves the page on screen, and the screen stays lit.
    struct DialogHold
    {
        BoardCycle &cycle;
        ScreenSleep &sleep;
        DialogHold(BoardCycle &heldCycle, ScreenSleep &heldSleep)
            : cycle(heldCycle)
            , sleep(heldSleep)
        {
            cycle.hold();
            sleep.hold();
        }
        ~DialogHold()
        {
            sleep.release();
            cycle.release();
        }
    } held(cycle, m_screenSleep);
    BoardAccess board { settings,
                        SettingsChanged,
                        database,
                        tmrHideMouse,
                        tmrRefreshData,
                        tmrPage,
                        [this] { applyTimerIntervals(); },
                        [this] { showMessages(); },
                        [this] { ApplyLook(); },
                        [this] { saveChangedSettings(); },
                        [this](bool onSecond) { PlaceOnMonitor(onSecond); },
                        [this] { AdvPanel1->setFocus(); } };
    ::Opcije1Click(board, this);
}

// Closing the board stops the database thread, which closes both connections.
void TfrmMain::Izlaz1Click()
{
    close();
}

// A closed board is over: nothing of the start-up goes on, and the database thread stops at
// once (whatever it is waiting for), so that the program ends without delay.
void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    m_closed = true;
    endStartup(StartupEnd::Stopped);
    // A closed board hears nothing more: no answer, and no timer of its own.
    database.stop();
    for (BoardTimer *timer : { &tmrRefreshData, &tmrHideMouse, &tmrClock, &tmrPage })
        timer->setEnabled(false);
    m_screenSleep.stop();
}

bool TfrmMain::FormClose()
{
    // A stop request must end the board all the same. Otherwise nothing is lost when the
    // settings cannot be written: the board stays open with them, and a later close tries again.
    return saveChangedSettings() || shutdownRequested();
}

bool TfrmMain::saveChangedSettings()
{
    if (!SettingsChanged)
        return true;
    try {
        SaveSettings();
        return true;
    } catch (const SettingsError &error) {
        // The store has logged it; whoever is at the board reads it, unless it is stopping.
        if (!shutdownRequested())
            showUnattendedErrorBox(this, QString::fromUtf8(error.what()));
        return false;
    }
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxGrid1->viewport() && event->type() == QEvent::Resize
        && static_cast<QResizeEvent *>(event)->oldSize().height() != cxGrid1->viewport()->height())
        cycle.gridResized();
    const bool barMouseMove = event->type() == QEvent::MouseMove && watched != cxGrid1
        && watched != cxGrid1->viewport();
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

// A second monitor missing now (a TV switched on after the PC) may come later: the board
// follows the monitors as they come and go, and the staff's choice stays as it is.
void TfrmMain::PlaceOnMonitor(bool onSecond)
{
    m_screenFollower.follow(onSecond);
}
