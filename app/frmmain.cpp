#include "frmmain.h"

#include "controls/gradientpanel.h"
#include "controls/messageboxes.h"
#include "controls/windowmover.h"
#include "localeformats.h"
#include "platform/boardtimer.h"
#include "platform/colour.h"
#include "platform/idletime.h"
#include "platform/settingsstore.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>

namespace {

// The four colours of the heading and side bars: upper half, then lower half.
constexpr Colour barTop = 0x006E6E6E;
constexpr Colour barMiddleUpper = 0x00969B96;
constexpr Colour barMiddleLower = 0x009B9B9B;
constexpr Colour barBottom = 0x00737373;

int screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QLabel *createLabel(QWidget *parent, const QString &text, int pixelSize, bool bold, Colour colour)
{
    auto *label = new QLabel(text, parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(colour));
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    // The labels on the bars take mouse presses over their own area: pressing on them must not
    // start moving the window as a press on the bar's free area does.
    label->setAttribute(Qt::WA_NoMousePropagation);
    label->adjustSize();
    return label;
}

GradientPanel *createBar(QWidget *parent, Colour from, Colour to, Colour fromMirror,
                         Colour toMirror)
{
    auto *bar = new GradientPanel(parent);
    bar->setColours(from, to, fromMirror, toMirror);
    return bar;
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Tavix"));
    createControls();
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::createControls()
{
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, toQColor(clBtnFace));
    setPalette(windowPalette);
    // The start-up places the window on its monitor; this is only where it starts out.
    setGeometry(228, 188, 973, 643);

    AdvPanel1 = createBar(this, barTop, barMiddleUpper, barMiddleLower, barBottom);
    AdvPanel1->setFixedHeight(75);
    AdvPanel2 = createBar(this, barTop, barMiddleUpper, barMiddleLower, barBottom);
    AdvPanel2->setFixedWidth(9);
    AdvPanel4 = createBar(this, barTop, barMiddleUpper, barMiddleLower, barBottom);
    AdvPanel4->setFixedWidth(9);
    AdvPanel3 = createBar(this, 0x00737373, 0x00969B96, 0x00969B96, 0x006E6E6E);
    AdvPanel3->setFixedHeight(20);

    Image1 = new QLabel(AdvPanel1);
    Image1->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
    Image1->setGeometry(6, 4, 70, 70);
    Image1->setAttribute(Qt::WA_NoMousePropagation);
    Label1 = createLabel(AdvPanel1, QStringLiteral("Tavix"), 23, false, 0x00FEE9D6);
    Label1->move(79, 12);
    lblCapt = createLabel(AdvPanel1, QStringLiteral("Raspored zakaznih servisa za"), 27, false,
                          0x00AAEFFB);
    lblCapt->move(lblCapt->x(), 38);
    Label2 = createLabel(AdvPanel1, QStringLiteral("12:00:00"), 24, false, 0x00FFF8F0);
    Label2->move(Label2->x(), 12);
    lblPage = createLabel(AdvPanel3, QStringLiteral("strana 1"), 15, true, 0x00AAEFFB);
    lblPage->move(lblPage->x(), 0);

    pnl1 = new QWidget(this);
    auto *clientLayout = new QGridLayout(pnl1);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = new QWidget(pnl1);
    clientLayout->addWidget(cxGrid1, 0, 0);
    pnlMsgs = createBar(pnl1, 0x006A6464, 0x00817A7A, 0x00817A7A, 0x006A6464);
    pnlMsgs->hide();
    clientLayout->addWidget(pnlMsgs, 0, 0);
    lblMsgs = new QLabel(pnlMsgs);
    lblMsgs->setTextFormat(Qt::RichText);
    lblMsgs->setWordWrap(true);
    lblMsgs->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    connect(Izlaz1, &QAction::triggered, this, &TfrmMain::Izlaz1Click);
    for (QWidget *surface : {static_cast<QWidget *>(AdvPanel1), static_cast<QWidget *>(AdvPanel2),
                             static_cast<QWidget *>(AdvPanel3), static_cast<QWidget *>(AdvPanel4),
                             cxGrid1, static_cast<QWidget *>(lblMsgs)}) {
        surface->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(surface, &QWidget::customContextMenuRequested, this,
                [this, surface](const QPoint &pos) { PopupMenu1->popup(surface->mapToGlobal(pos)); });
    }
    WindowMover::install(AdvPanel1);
    AdvPanel1->setFocusPolicy(Qt::ClickFocus);
    for (QWidget *bar : {AdvPanel1, AdvPanel2, AdvPanel3, AdvPanel4}) {
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
    }
    cxGrid1->installEventFilter(this);

    tmrRefreshData = new BoardTimer(this);
    tmrHideMouse = new BoardTimer(this);
    tmrPage = new BoardTimer(this);
    connect(tmrHideMouse, &BoardTimer::timeout, this, &TfrmMain::tmrHideMouseTimer);
    tmrClock = new BoardTimer(this);
    tmrClock->setIntervalMs(1000);
    connect(tmrClock, &BoardTimer::timeout, this, &TfrmMain::tmrClockTimer);
    tmrClock->setEnabled(true);
}

void TfrmMain::FormCreate()
{
    LoadSettings();
    SettingsChanged = false;
    applyTimerIntervals();

    lblCapt->setText(lblCapt->text() + QLatin1Char(' ')
                     + shortDateText(QDate::currentDate(), QLocale::system()));
    lblCapt->adjustSize();

    PageStart = 0;
    PageNumber = 0;
    MessagesShown = false;
    LastRowsHeight = 0;

    PlaceOnMonitor(settings.SecondMonitor);

    tmrRefreshData->setEnabled(true);
    tmrHideMouse->setEnabled(true);
}

void TfrmMain::applyTimerIntervals()
{
    tmrRefreshData->setIntervalMs(secondsToMs(settings.RefreshInterval));
    tmrHideMouse->setIntervalMs(secondsToMs(settings.HideTime));
    tmrPage->setIntervalMs(secondsToMs(settings.PageRefInterval));
}

void TfrmMain::LoadSettings()
{
    const std::unique_ptr<SettingsStore> store = openUserSettingsStore();
    settings = loadSettings(*store, screenDpi());
}

void TfrmMain::SaveSettings()
{
    const std::unique_ptr<SettingsStore> store = openUserSettingsStore();
    saveSettings(*store, settings);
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
    AdvPanel1->setFocus();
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

void TfrmMain::Izlaz1Click()
{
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
    tmrHideMouse->setEnabled(false);
    if (!settings.HideMouse || qint64(IdleSeconds()) < qint64(settings.HideTime)) {
        tmrHideMouse->setEnabled(true);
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
    tmrHideMouse->setEnabled(true);
}

void TfrmMain::PlaceOnMonitor(bool onSecond)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (onSecond && screens.size() > 1) {
        // The second monitor in the system's order, in the normal state, covering it.
        setGeometry(screens[1]->geometry());
        update();
        return;
    }
    if (onSecond) {
        showWarningBox(this,
                       QStringLiteral("Drugi monitor nije detektovan! Program će biti pokrenut na "
                                      "glavnom monitoru."));
        settings.SecondMonitor = false;
        SettingsChanged = true;
    }
    // Maximised on the first monitor. The bounds are set too, since without a window manager
    // a maximised state alone does not size the window.
    if (!screens.isEmpty())
        setGeometry(screens[0]->geometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}
