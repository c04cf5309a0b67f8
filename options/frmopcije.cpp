#include "frmopcije.h"

#include "controls/dialogparts.h"
#include "controls/glassbutton.h"
#include "controls/shader.h"
#include "controls/windowmover.h"
#include "db/boarddatabase.h"
#include "db/databasethread.h"
#include "options/basicoptionspage.h"
#include "options/boardaccess.h"
#include "options/lookpage.h"
#include "options/messagespage.h"
#include "options/openinghourspage.h"
#include "platform/colour.h"

#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString fileFilter = QStringLiteral("TXT fajl (*.txt)");

} // namespace

struct TfrmOpcije::Ui
{
    TShader *Shader1; // caption bar
    QLabel *Label6; // "Opcije"
    QLabel *Label7; // "Tavix™"
    QToolButton *btnClose;
    QFrame *Shape1; // the frame between the bars
    QTabWidget *cxPageControl1;
    BasicOptionsPage *basicPage;
    MessagesPage *messagesPage;
    // The pages in the order of their tabs.
    QList<OptionsPage *> pages;
    GlassButton *btnOk;
    GlassButton *btnCancel;
    GlassButton *btnApply;
    TShader *Shader2; // bottom bar
};

TfrmOpcije::TfrmOpcije(BoardAccess &board, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui>())
    , m_board(board)
{
    setObjectName(QStringLiteral("frmOpcije"));
    createControls();
    installMovers();
    FormCreate();
    connectHandlers();

    centreOnPrimaryScreen(this);
}

TfrmOpcije::~TfrmOpcije() = default;

void TfrmOpcije::createControls()
{
    setFixedSize(408, 450);
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, toQColor(clWhite));
    setPalette(windowPalette);

    // The frame lies under every other control: presses reach it only where none of them is.
    m_ui->Shape1 = new QFrame(this);
    m_ui->Shape1->setObjectName(QStringLiteral("Shape1"));
    m_ui->Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_ui->Shape1->setLineWidth(1);
    m_ui->Shape1->setGeometry(0, 21, 408, 450 - 21 - 15);
    m_ui->Shape1->setAutoFillBackground(true);
    QPalette shapePalette = m_ui->Shape1->palette();
    shapePalette.setColor(QPalette::Window, toQColor(clWhite));
    shapePalette.setColor(QPalette::WindowText, toQColor(clBlack));
    m_ui->Shape1->setPalette(shapePalette);

    const DialogCaption caption
        = createDialogCaption(this, QRect(0, 0, 408, 21), QStringLiteral("Opcije"), 390);
    m_ui->Shader1 = caption.Shader1;
    m_ui->Label6 = caption.Label6;
    m_ui->Label7 = caption.Label7;
    m_ui->btnClose = caption.btnClose;

    QTabWidget *pages = m_ui->cxPageControl1 = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("cxPageControl1"));
    pages->setTabPosition(QTabWidget::South);
    pages->setGeometry(1, 23, 403, 363);
    m_ui->basicPage = new BasicOptionsPage;
    pages->addTab(m_ui->basicPage, QStringLiteral("Osnovne opcije"));
    auto *lookPage = new LookPage;
    pages->addTab(lookPage, QStringLiteral("Izgled"));
    m_ui->messagesPage = new MessagesPage([this] { return chooseOpenFile(); },
                                          [this] { return chooseSaveFile(); });
    pages->addTab(m_ui->messagesPage, QStringLiteral("Poruke"));
    auto *hoursPage = new OpeningHoursPage;
    pages->addTab(hoursPage, QStringLiteral("Radno vreme"));
    m_ui->pages = { m_ui->basicPage, lookPage, m_ui->messagesPage, hoursPage };

    m_ui->btnOk = createGlassButton(this, QStringLiteral("btnOk"), QStringLiteral("U redu"),
                                    QRect(143, 397, 74, 29));
    m_ui->btnCancel = createGlassButton(this, QStringLiteral("btnCancel"),
                                        QStringLiteral("Odustajem"), QRect(228, 397, 74, 29));
    m_ui->btnApply = createGlassButton(this, QStringLiteral("btnApply"), QStringLiteral("Primeni"),
                                       QRect(314, 397, 74, 29));

    m_ui->Shader2 = createDialogFooter(this, QRect(0, 450 - 15, 408, 15)).Shader2;
}

// The caption bar and its two labels, the frame and the bottom bar drag the window, as the
// pages' group headings do; the bottom bar's label does not.
void TfrmOpcije::installMovers()
{
    const QList<QWidget *> surfaces { m_ui->Shape1, m_ui->Shader1, m_ui->Label6, m_ui->Label7,
                                      m_ui->Shader2 };
    for (QWidget *surface : surfaces)
        WindowMover::install(surface);
}

// The pages have prepared their own controls (font lists, the controls that follow a check box,
// the second monitor's box, the editor's insert mode); the planners are asked for here.
void TfrmOpcije::FormCreate()
{
    Initializing = true;
    LoadPlanners();
    m_ui->cxPageControl1->setCurrentIndex(0);
}

void TfrmOpcije::connectHandlers()
{
    connect(m_ui->btnOk, &GlassButton::clicked, this, &TfrmOpcije::btnOkClick);
    connect(m_ui->btnCancel, &GlassButton::clicked, this, &TfrmOpcije::btnCancelClick);
    connect(m_ui->btnClose, &QToolButton::clicked, this, &TfrmOpcije::btnCancelClick);
    connect(m_ui->btnApply, &GlassButton::clicked, this, &TfrmOpcije::btnApplyClick);
    for (OptionsPage *page : std::as_const(m_ui->pages))
        connect(page, &OptionsPage::edited, this, &TfrmOpcije::markSettingsChanged);
}

void TfrmOpcije::fillControls()
{
    for (OptionsPage *page : std::as_const(m_ui->pages))
        page->load(m_board.settings);
}

void TfrmOpcije::ApplyOptions()
{
    for (const OptionsPage *page : std::as_const(m_ui->pages))
        page->store(m_board.settings);
    // Every setting is in place before the board takes any of them.
    m_board.applyTimerIntervals();
    m_board.showMessages();
    m_board.ApplyLook();
}

void TfrmOpcije::btnOkClick()
{
    accept();
}

void TfrmOpcije::btnCancelClick()
{
    reject();
}

// What the staff apply is written at once: a board switched off at the wall keeps it.
void TfrmOpcije::btnApplyClick()
{
    ApplyOptions();
    m_board.saveChangedSettings();
}

void TfrmOpcije::markSettingsChanged()
{
    if (!Initializing)
        m_board.SettingsChanged = true;
}

void TfrmOpcije::LoadPlanners()
{
    m_board.database.runThenCallback(
        this, [](BoardDatabase &db) { return db.plannerList(); },
        [this](const PlannerList &list) { m_ui->basicPage->showPlanners(list); });
}

QString TfrmOpcije::chooseOpenFile()
{
    return QFileDialog::getOpenFileName(this, QString(), QString(), fileFilter);
}

// An existing file is overwritten without a question.
QString TfrmOpcije::chooseSaveFile()
{
    return QFileDialog::getSaveFileName(this, QString(), QString(), fileFilter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void TfrmOpcije::FormShow()
{
    m_ui->messagesPage->refreshEditor();
}

void TfrmOpcije::FormActivate()
{
    Initializing = false;
}

bool TfrmOpcije::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(event);
}

void TfrmOpcije::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmOpcije::keyPressEvent(QKeyEvent *event)
{
    // No default and no cancel button: unlike a plain dialog, Escape does not reject and Enter
    // presses nothing.
    QWidget::keyPressEvent(event);
}
