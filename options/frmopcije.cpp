#include "frmopcije.h"

#include "controls/dialogparts.h"
#include "controls/glassbutton.h"
#include "controls/messageboxes.h"
#include "controls/shader.h"
#include "controls/windowmover.h"
#include "db/databasethread.h"
#include "db/schedule.h"
#include "options/boardaccess.h"
#include "options/colourpicker.h"
#include "options/editortoolbar.h"
#include "options/messageeditor.h"
#include "options/messagefile.h"
#include "options/messagetags.h"
#include "options/messagetext.h"
#include "platform/boardfont.h"
#include "platform/boardsettings.h"
#include "platform/boardtimer.h"
#include "platform/colour.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <utility>

namespace {

constexpr Colour headingBackground = 0x00BEA292;
// The light violet behind every editor.
constexpr Colour editorBackground = 0x00FFE6E7;
// Every editor of the dialog is as high as a colour picker.
constexpr int editorHeight = ColourPicker::Height;
// Group heading lines end this far before the page's right edge.
constexpr int lineMargin = 12;

const QString fileFilter = QStringLiteral("TXT fajl (*.txt)");

// A field label, vertically centred on the row of the control at top.
QLabel *createFieldLabel(QWidget *parent, const QString &name, const QString &text, int left,
                         int top)
{
    QLabel *label = createLabel(parent, name, text, QPoint(left, 0), trebuchet(12), clBlack);
    label->move(left, top + (editorHeight - label->height()) / 2);
    return label;
}

// A label whose run of blanks holds a spin edit: placed so that the run is centred on the spin
// edit, whatever face draws the text, and under it, so that the spin edit gets the mouse.
QLabel *createGapLabel(QWidget *parent, const QString &name, const QString &text, QWidget *spin)
{
    QLabel *label = createFieldLabel(parent, name, text, 0, spin->y());
    const qsizetype runStart = text.indexOf(QStringLiteral("  "));
    qsizetype runEnd = runStart;
    while (runEnd < text.size() && text.at(runEnd) == QLatin1Char(' '))
        ++runEnd;
    const QFontMetrics metrics(label->font());
    const int runMiddle = (metrics.horizontalAdvance(text.left(runStart))
                           + metrics.horizontalAdvance(text.left(runEnd)))
        / 2;
    label->move(spin->geometry().center().x() - runMiddle, label->y());
    label->stackUnder(spin);
    return label;
}

// The same, its right edge at right.
QLabel *createRightAlignedLabel(QWidget *parent, const QString &text, int right, int top)
{
    QLabel *label = createFieldLabel(parent, QString(), text, 0, top);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->move(right - label->width(), label->y());
    return label;
}

// The horizontal line right of a group heading, at the heading's middle height, running to
// lineMargin pixels before the page's right edge; it follows the page's width.
class HeadingLine : public QFrame
{
public:
    explicit HeadingLine(QLabel *heading)
        : QFrame(heading->parentWidget())
        , m_heading(heading)
    {
        setFrameStyle(QFrame::HLine | QFrame::Sunken);
        setLineWidth(1);
        parentWidget()->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        const int left = m_heading->geometry().right() + 1;
        const int middle = m_heading->geometry().center().y();
        setGeometry(left, middle - 1, std::max(0, parentWidget()->width() - lineMargin - left), 2);
    }

    QLabel *m_heading;
};

// A plain line of text at the foot of a list's visible area, across its width, on the list's
// own background; it follows the area's size (a scroll bar coming or going).
class ListFootNote : public QLabel
{
public:
    ListFootNote(QListWidget *list, const QString &name, const QString &text)
        : QLabel(text, list->viewport())
    {
        setObjectName(name);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setFont(trebuchet(12, false, true));
        setTextColour(this, clMaroon);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, toQColor(editorBackground));
        setPalette(palette);
        parentWidget()->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return false;
    }

private:
    void place()
    {
        const QRect area = parentWidget()->rect();
        const int height = sizeHint().height();
        setGeometry(0, area.bottom() + 1 - height, area.width(), height);
    }
};

// A group heading: white text with a blank on either side on an opaque steel-blue background,
// and its line.
QLabel *createHeading(QWidget *page, const QString &name, const QString &text, QPoint position)
{
    QLabel *heading = createLabel(page, name, QLatin1Char(' ') + text + QLatin1Char(' '), position,
                                  trebuchet(11), clWhite);
    heading->setAutoFillBackground(true);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::Window, toQColor(headingBackground));
    heading->setPalette(palette);
    new HeadingLine(heading);
    return heading;
}

// Every editor: Trebuchet MS 12 px on the light violet.
void styleEditor(QWidget *editor)
{
    editor->setFont(trebuchet(12));
    QPalette palette = editor->palette();
    for (const auto group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Base, toQColor(editorBackground));
        palette.setColor(group, QPalette::Button, toQColor(editorBackground));
    }
    editor->setPalette(palette);
}

QSpinBox *createSpinEdit(QWidget *page, const QString &name, QPoint position, int width,
                         int minimum, int maximum)
{
    auto *spin = new QSpinBox(page);
    spin->setObjectName(name);
    styleEditor(spin);
    spin->setRange(minimum, maximum);
    spin->setAlignment(Qt::AlignCenter);
    spin->setGeometry(position.x(), position.y(), width, editorHeight);
    return spin;
}

QCheckBox *createCheckBox(QWidget *page, const QString &name, const QString &text, QPoint position)
{
    auto *box = new QCheckBox(text, page);
    box->setObjectName(name);
    box->setFont(trebuchet(12));
    box->adjustSize();
    box->move(position);
    return box;
}

// Accepts typed names as well as the names of the list; a typed name is not added to the list.
QComboBox *createFontNameBox(QWidget *page, const QString &name, QPoint position)
{
    auto *box = new QComboBox(page);
    box->setObjectName(name);
    styleEditor(box);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(position.x(), position.y(), ColourPicker::Width, editorHeight);
    return box;
}

ColourPicker *createColourPicker(QWidget *page, const QString &name, QPoint position)
{
    auto *picker = new ColourPicker(page);
    picker->setObjectName(name);
    styleEditor(picker);
    picker->move(position);
    return picker;
}

// A page of the tab control: white, like the dialog.
QWidget *createPage(QTabWidget *pages, const QString &name, const QString &title)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, toQColor(clWhite));
    page->setPalette(palette);
    pages->addTab(page, title);
    return page;
}

// A key that edits the text of a line edit (or tries to, at its start or end).
bool isEditingKey(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    for (const auto edit :
         { QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo }) {
        if (key->matches(edit))
            return true;
    }
    return !key->text().isEmpty() && key->text().front().isPrint();
}

} // namespace

TfrmOpcije::TfrmOpcije(BoardAccess &board, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_board(board)
{
    setObjectName(QStringLiteral("frmOpcije"));
    createControls();
    installMovers();
    FormCreate();
    connectHandlers();

    // Centred on the (primary) screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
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
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(1);
    Shape1->setGeometry(0, 21, 408, 450 - 21 - 15);
    Shape1->setAutoFillBackground(true);
    QPalette shapePalette = Shape1->palette();
    shapePalette.setColor(QPalette::Window, toQColor(clWhite));
    shapePalette.setColor(QPalette::WindowText, toQColor(clBlack));
    Shape1->setPalette(shapePalette);

    const DialogCaption caption
        = createDialogCaption(this, QRect(0, 0, 408, 21), QStringLiteral("Opcije"), 390);
    Shader1 = caption.Shader1;
    Label6 = caption.Label6;
    Label7 = caption.Label7;
    btnClose = caption.btnClose;

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxPageControl1->setTabPosition(QTabWidget::South);
    cxPageControl1->setGeometry(1, 23, 403, 363);
    createBasicPage();
    createLookPage();
    createMessagesPage();

    btnOk = createGlassButton(this, QStringLiteral("btnOk"), QStringLiteral("U redu"),
                              QRect(143, 397, 74, 29));
    btnCancel = createGlassButton(this, QStringLiteral("btnCancel"), QStringLiteral("Odustajem"),
                                  QRect(228, 397, 74, 29));
    btnApply = createGlassButton(this, QStringLiteral("btnApply"), QStringLiteral("Primeni"),
                                 QRect(314, 397, 74, 29));

    const DialogFooter footer = createDialogFooter(this, QRect(0, 450 - 15, 408, 15));
    Shader2 = footer.Shader2;
    Label8 = footer.Label8;

    ColorDialog1 = new QColorDialog(toQColor(clBlack), this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
}

void TfrmOpcije::createBasicPage()
{
    QWidget *page = cxTabSheet1 = createPage(cxPageControl1, QStringLiteral("cxTabSheet1"),
                                             QStringLiteral("Osnovne opcije"));

    Label1 = createHeading(page, QStringLiteral("Label1"), QStringLiteral("Aktivna baza"),
                           QPoint(12, 12));
    ebBaza = new QLineEdit(page);
    ebBaza->setObjectName(QStringLiteral("ebBaza"));
    styleEditor(ebBaza);
    ebBaza->setGeometry(33, 35, 342, editorHeight);

    Label2 = createHeading(page, QStringLiteral("Label2"), QStringLiteral("Aktivni planeri"),
                           QPoint(12, 77));
    // Two columns: the items run left to right and wrap after the second; a vertical scroll bar
    // takes over when they do not fit, and the columns leave room for it. (The list wraps an item
    // that would end exactly at the edge, hence one pixel less.)
    chkLBAktivniPlaner = new QListWidget(page);
    chkLBAktivniPlaner->setObjectName(QStringLiteral("chkLBAktivniPlaner"));
    styleEditor(chkLBAktivniPlaner);
    chkLBAktivniPlaner->setGeometry(33, 100, 342, 82);
    chkLBAktivniPlaner->setViewMode(QListView::ListMode);
    chkLBAktivniPlaner->setFlow(QListView::LeftToRight);
    chkLBAktivniPlaner->setWrapping(true);
    chkLBAktivniPlaner->setMovement(QListView::Static);
    chkLBAktivniPlaner->setResizeMode(QListView::Adjust);
    chkLBAktivniPlaner->setUniformItemSizes(true);
    chkLBAktivniPlaner->setTextElideMode(Qt::ElideRight);
    chkLBAktivniPlaner->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int columnWidth
        = (chkLBAktivniPlaner->contentsRect().width()
           - chkLBAktivniPlaner->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1)
        / 2;
    chkLBAktivniPlaner->setGridSize(
        QSize(columnWidth, chkLBAktivniPlaner->fontMetrics().height() + 3));
    lblPlannersUnavailable
        = new ListFootNote(chkLBAktivniPlaner, QStringLiteral("lblPlannersUnavailable"),
                           QStringLiteral("Lista planera nije dostupna"));
    lblPlannersUnavailable->hide();

    Label11 = createHeading(page, QStringLiteral("Label11"), QStringLiteral("Program"),
                            QPoint(12, 189));
    seRefreshInterval
        = createSpinEdit(page, QStringLiteral("seRefreshInterval"), QPoint(182, 214), 53, 1, 3600);
    Label12 = createGapLabel(page, QStringLiteral("Label12"),
                             QStringLiteral("Osvežavaj podatke svakih               sekundi"),
                             seRefreshInterval);
    sePageRefreshInterval = createSpinEdit(page, QStringLiteral("sePageRefreshInterval"),
                                           QPoint(168, 245), 53, 1, 3600);
    Label23 = createGapLabel(page, QStringLiteral("Label23"),
                             QStringLiteral("Promena strane svakih               sekundi"),
                             sePageRefreshInterval);
    chkHideMouse = createCheckBox(page, QStringLiteral("chkHideMouse"),
                                  QStringLiteral("Sakrij miša"), QPoint(37, 277));
    seHideMouseSecs
        = createSpinEdit(page, QStringLiteral("seHideMouseSecs"), QPoint(150, 276), 42, 1, 20);
    Label4 = createGapLabel(page, QStringLiteral("Label4"),
                            QStringLiteral("posle            sekundi"), seHideMouseSecs);
    chkShowOnSecondMonitor
        = createCheckBox(page, QStringLiteral("chkShowOnSecondMonitor"),
                         QStringLiteral("Prikaži na drugom monitoru"), QPoint(37, 306));
}

void TfrmOpcije::createLookPage()
{
    QWidget *page = cxTabSheet2
        = createPage(cxPageControl1, QStringLiteral("cxTabSheet2"), QStringLiteral("Izgled"));

    Label3
        = createHeading(page, QStringLiteral("Label3"), QStringLiteral("Pozadina"), QPoint(12, 10));
    createFieldLabel(page, QString(), QStringLiteral("Osnovna boja:"), 33, 33);
    cbBackColor = createColourPicker(page, QStringLiteral("cbBackColor"), QPoint(114, 33));
    createFieldLabel(page, QString(), QStringLiteral("Alternat. boja:"), 33, 63);
    cbAltBackColor = createColourPicker(page, QStringLiteral("cbAltBackColor"), QPoint(114, 63));
    createRightAlignedLabel(page, QStringLiteral("Boja nasl. kolona:"), 110, 93);
    cbHeaderBackColor
        = createColourPicker(page, QStringLiteral("cbHeaderBackColor"), QPoint(114, 93));

    Label16
        = createHeading(page, QStringLiteral("Label16"), QStringLiteral("Font"), QPoint(12, 133));
    createFieldLabel(page, QString(), QStringLiteral("Font:"), 33, 157);
    cbFontName = createFontNameBox(page, QStringLiteral("cbFontName"), QPoint(68, 157));
    createRightAlignedLabel(page, QStringLiteral("Veličina:"), 312, 156);
    seFontSize = createSpinEdit(page, QStringLiteral("seFontSize"), QPoint(316, 156), 46, 0, 25);
    createFieldLabel(page, QString(), QStringLiteral("Boja:"), 33, 190);
    cbFontColor = createColourPicker(page, QStringLiteral("cbFontColor"), QPoint(68, 190));

    Label18 = createHeading(page, QStringLiteral("Label18"), QStringLiteral("Naslovi kolona"),
                            QPoint(12, 231));
    createFieldLabel(page, QString(), QStringLiteral("Font:"), 33, 255);
    cbHeaderFontName = createFontNameBox(page, QStringLiteral("cbHeaderFontName"), QPoint(68, 255));
    createRightAlignedLabel(page, QStringLiteral("Veličina:"), 312, 255);
    seHeaderFontSize
        = createSpinEdit(page, QStringLiteral("seHeaderFontSize"), QPoint(316, 255), 46, 0, 25);
    createFieldLabel(page, QString(), QStringLiteral("Boja:"), 33, 288);
    cbHeaderFontColor
        = createColourPicker(page, QStringLiteral("cbHeaderFontColor"), QPoint(68, 288));
}

void TfrmOpcije::createMessagesPage()
{
    QWidget *page = cxTabSheet3
        = createPage(cxPageControl1, QStringLiteral("cxTabSheet3"), QStringLiteral("Poruke"));

    chkShowMessage = createCheckBox(page, QStringLiteral("chkShowMessage"),
                                    QStringLiteral("Prikazuj poruke"), QPoint(11, 12));
    seMsgsTimer = createSpinEdit(page, QStringLiteral("seMsgsTimer"), QPoint(288, 11), 51, 1, 3600);
    Label22 = createGapLabel(page, QStringLiteral("Label22"),
                             QStringLiteral("Vreme trajanja prikaza              sekundi"),
                             seMsgsTimer);

    AdvPanel1 = new EditorToolBar(page);
    AdvPanel1->move(17, 50);
    Poruke = new MessageEditor(page);
    Poruke->setObjectName(QStringLiteral("Poruke"));
    Poruke->setGeometry(17, 73, 368, 255);
}

// The caption bar and its two labels, the frame, the bottom bar and the group headings drag the
// window; the bottom bar's label does not.
void TfrmOpcije::installMovers()
{
    for (QWidget *surface : { static_cast<QWidget *>(Shape1), static_cast<QWidget *>(Shader1),
                              static_cast<QWidget *>(Label6), static_cast<QWidget *>(Label7),
                              static_cast<QWidget *>(Shader2), static_cast<QWidget *>(Label1),
                              static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label11),
                              static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label16),
                              static_cast<QWidget *>(Label18) })
        WindowMover::install(surface);
}

void TfrmOpcije::FormCreate()
{
    Initializing = true;
    const QStringList families = QFontDatabase::families();
    cbFontName->addItems(families);
    cbHeaderFontName->addItems(families);
    cbHideMousePropertiesChange();
    chkShowMessagePropertiesChange();
    chkShowOnSecondMonitor->setEnabled(QGuiApplication::screens().size() > 1);
    Poruke->setOverwriteMode(false);
    LoadPlanners();
    cxPageControl1->setCurrentIndex(0);
}

void TfrmOpcije::connectHandlers()
{
    connect(btnOk, &GlassButton::clicked, this, &TfrmOpcije::btnOkClick);
    connect(btnCancel, &GlassButton::clicked, this, &TfrmOpcije::btnCancelClick);
    connect(btnClose, &QToolButton::clicked, this, &TfrmOpcije::btnCancelClick);
    connect(btnApply, &GlassButton::clicked, this, &TfrmOpcije::btnApplyClick);

    connect(chkHideMouse, &QCheckBox::toggled, this, &TfrmOpcije::cbHideMousePropertiesChange);
    connect(chkShowMessage, &QCheckBox::toggled, this, &TfrmOpcije::chkShowMessagePropertiesChange);
    ebBaza->installEventFilter(this);
    // Pasting or dropping with the mouse edits without a key.
    connect(ebBaza, &QLineEdit::textEdited, this, &TfrmOpcije::ebBazaEditing);

    // Every other value change only marks.
    for (QSpinBox *spin : { seHideMouseSecs, seFontSize, seHeaderFontSize, seRefreshInterval,
                            sePageRefreshInterval, seMsgsTimer })
        connect(spin, &QSpinBox::valueChanged, this, &TfrmOpcije::markSettingsChanged);
    for (QComboBox *names : { cbFontName, cbHeaderFontName })
        connect(names, &QComboBox::currentTextChanged, this, &TfrmOpcije::markSettingsChanged);
    for (ColourPicker *picker :
         { cbFontColor, cbHeaderFontColor, cbBackColor, cbAltBackColor, cbHeaderBackColor })
        connect(picker, &ColourPicker::colourChanged, this, &TfrmOpcije::markSettingsChanged);
    connect(chkLBAktivniPlaner, &QListWidget::itemChanged, this, &TfrmOpcije::markSettingsChanged);
    connect(chkShowOnSecondMonitor, &QCheckBox::toggled, this, &TfrmOpcije::markSettingsChanged);
    connect(Poruke, &QPlainTextEdit::textChanged, this, &TfrmOpcije::markSettingsChanged);

    connect(AdvPanel1->btnLoad, &QToolButton::clicked, this, &TfrmOpcije::btnLoadClick);
    connect(AdvPanel1->btnSave, &QToolButton::clicked, this, &TfrmOpcije::btnSaveClick);
    const std::pair<QToolButton *, MessageTag> tagButtons[] {
        { AdvPanel1->btnBold, MessageTag::Bold },
        { AdvPanel1->btnItalic, MessageTag::Italic },
        { AdvPanel1->btnUnderline, MessageTag::Underline },
        { AdvPanel1->btnAlignLeft, MessageTag::AlignLeft },
        { AdvPanel1->btnAlignCenter, MessageTag::AlignCenter },
        { AdvPanel1->btnAlignRight, MessageTag::AlignRight },
        { AdvPanel1->btnBullets, MessageTag::Bullets },
    };
    for (const auto &[button, tag] : tagButtons)
        connect(button, &QToolButton::clicked, this, [this, tag] { insertTag(tag); });
    connect(AdvPanel1->btnFontColor, &QToolButton::clicked, this,
            [this] { insertColourTag(MessageTag::FontColor); });
    connect(AdvPanel1->btnFontBackgnd, &QToolButton::clicked, this,
            [this] { insertColourTag(MessageTag::FontBackground); });
}

void TfrmOpcije::fillControls()
{
    const BoardSettings &settings = m_board.settings;
    const int dpi = screenDpi();
    ebBaza->setText(settings.DBPath);
    chkHideMouse->setChecked(settings.HideMouse);
    seHideMouseSecs->setValue(settings.HideTime);
    cbFontName->setCurrentText(settings.DefFont.name());
    seFontSize->setValue(settings.DefFont.size(dpi));
    cbFontColor->setColour(settings.DefFont.colour());
    cbHeaderFontName->setCurrentText(settings.HeaderFont.name());
    seHeaderFontSize->setValue(settings.HeaderFont.size(dpi));
    cbHeaderFontColor->setColour(settings.HeaderFont.colour());
    cbHeaderBackColor->setColour(settings.HeaderColor);
    cbBackColor->setColour(settings.BackColor);
    cbAltBackColor->setColour(settings.AltBackColor);
    seRefreshInterval->setValue(settings.RefreshInterval);
    sePageRefreshInterval->setValue(settings.PageRefInterval);
    chkShowOnSecondMonitor->setChecked(settings.SecondMonitor);
    chkShowMessage->setChecked(settings.ShowMessages);
    Poruke->replaceText(splitMessageLines(settings.Msgs));
    seMsgsTimer->setValue(settings.MsgsShowPeriod);
}

void TfrmOpcije::ApplyOptions()
{
    BoardSettings &settings = m_board.settings;
    const int dpi = screenDpi();

    settings.DBPath = ebBaza->text();
    // A list read in part, or not at all, says nothing of the planners it lacks.
    if (m_plannerListComplete)
        settings.AktivniPlaneri = CheckedPlannerIds();
    settings.HideMouse = chkHideMouse->isChecked();
    settings.HideTime = seHideMouseSecs->value();
    m_board.tmrHideMouse.setIntervalMs(secondsToMs(settings.HideTime));

    settings.DefFont.setName(cbFontName->currentText());
    settings.DefFont.setSize(seFontSize->value(), dpi);
    settings.DefFont.setColour(cbFontColor->colour());
    settings.HeaderFont.setName(cbHeaderFontName->currentText());
    settings.HeaderFont.setSize(seHeaderFontSize->value(), dpi);
    settings.HeaderFont.setColour(cbHeaderFontColor->colour());

    settings.HeaderColor = cbHeaderBackColor->colour();
    settings.BackColor = cbBackColor->colour();
    settings.AltBackColor = cbAltBackColor->colour();

    settings.RefreshInterval = seRefreshInterval->value();
    m_board.tmrRefreshData.setIntervalMs(secondsToMs(settings.RefreshInterval));
    // Also while the messages panel is on screen: the page timer takes the page interval.
    settings.PageRefInterval = sePageRefreshInterval->value();
    m_board.tmrPage.setIntervalMs(secondsToMs(settings.PageRefInterval));

    // The window moves only when the dialog closes with "U redu".
    settings.SecondMonitor = chkShowOnSecondMonitor->isChecked();
    settings.ShowMessages = chkShowMessage->isChecked();
    settings.Msgs = joinMessageLines(Poruke->lines());
    m_board.showMessages();
    settings.MsgsShowPeriod = seMsgsTimer->value();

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

void TfrmOpcije::btnApplyClick()
{
    ApplyOptions();
}

void TfrmOpcije::markSettingsChanged()
{
    if (!Initializing)
        m_board.SettingsChanged = true;
}

void TfrmOpcije::cbHideMousePropertiesChange()
{
    const bool enabled = chkHideMouse->isChecked();
    Label4->setEnabled(enabled);
    seHideMouseSecs->setEnabled(enabled);
    markSettingsChanged();
}

void TfrmOpcije::chkShowMessagePropertiesChange()
{
    const bool enabled = chkShowMessage->isChecked();
    Poruke->setEnabled(enabled);
    EnableEditorButtons(enabled);
    Label22->setEnabled(enabled);
    seMsgsTimer->setEnabled(enabled);
    markSettingsChanged();
}

void TfrmOpcije::ebBazaEditing()
{
    markSettingsChanged();
}

void TfrmOpcije::EnableEditorButtons(bool enabled)
{
    for (QToolButton *button : AdvPanel1->buttons())
        button->setEnabled(enabled);
}

void TfrmOpcije::LoadPlanners()
{
    m_plannerListComplete = false;
    m_board.database.runThenCallback(
        this, [](BoardDatabase &db) { return db.plannerList(); },
        [this](const PlannerList &list) { showPlanners(list); });
}

void TfrmOpcije::showPlanners(const PlannerList &list)
{
    const QList<qint32> active = parsePlannerIds(m_board.settings.AktivniPlaneri);
    // Filling the list is no edit of the staff's.
    const QSignalBlocker filling(chkLBAktivniPlaner);
    for (const Planner &planner : list.planners) {
        auto *item = new QListWidgetItem(planner.name, chkLBAktivniPlaner);
        item->setData(Qt::UserRole, planner.id);
        // The whole cell of its column: the list sizes all items alike, after its last one, and
        // a short last name would cut the longer ones.
        item->setSizeHint(chkLBAktivniPlaner->gridSize());
        item->setFlags(list.complete ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                                     : Qt::NoItemFlags);
        item->setCheckState(active.contains(planner.id) ? Qt::Checked : Qt::Unchecked);
    }
    chkLBAktivniPlaner->viewport()->update();
    m_plannerListComplete = list.complete;
    // The planners read so far stay on view, greyed: the filter cannot be changed from a list
    // that lacks some of them.
    lblPlannersUnavailable->setVisible(!list.complete);
}

// The ids of the checked planners, the last listed first: "12,7".
QString TfrmOpcije::CheckedPlannerIds() const
{
    QStringList ids;
    for (int row = 0; row < chkLBAktivniPlaner->count(); ++row) {
        const QListWidgetItem *item = chkLBAktivniPlaner->item(row);
        if (item->checkState() == Qt::Checked)
            ids.prepend(QString::number(item->data(Qt::UserRole).toInt()));
    }
    return ids.join(QLatin1Char(','));
}

void TfrmOpcije::insertTag(MessageTag tag)
{
    Poruke->insertTagPair(messageTagPair(tag));
}

void TfrmOpcije::insertColourTag(MessageTag tag)
{
    // A cancelled dialog keeps showing the colour chosen before, not what was clicked in it.
    const QColor before = ColorDialog1->currentColor();
    if (ColorDialog1->exec() != QDialog::Accepted) {
        ColorDialog1->setCurrentColor(before);
        return;
    }
    Poruke->insertTagPair(messageTagPair(tag, colourFromQColor(ColorDialog1->selectedColor())));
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

void TfrmOpcije::btnLoadClick()
{
    const QString path = chooseOpenFile();
    if (path.isEmpty())
        return;
    if (!askYesNo(this, QStringLiteral("Sigurno želite da obrišete postojeći tekst?")))
        return;
    // The file is read before the text is replaced, so a file that cannot be read costs the
    // operator nothing.
    QStringList lines;
    try {
        lines = loadMessageLines(path);
    } catch (const MessageFileError &error) {
        showErrorBox(this, QString::fromStdString(error.what()));
        return;
    }
    Poruke->replaceText(lines);
}

void TfrmOpcije::btnSaveClick()
{
    const QString chosen = chooseSaveFile();
    if (chosen.isEmpty())
        return;
    // The board shows any character, the file keeps only those of Windows-1250.
    const QStringList lost = charactersLostInSave(Poruke->lines());
    if (!lost.isEmpty() && !askYesNo(this, lostCharactersQuestion(lost)))
        return;
    Poruke->trimLineEnds();
    try {
        saveMessageLines(saveFileName(chosen), Poruke->lines());
    } catch (const MessageFileError &error) {
        showErrorBox(this, QString::fromStdString(error.what()));
    }
}

void TfrmOpcije::FormShow()
{
    // The text came in before the editor had its final size: set the caret again and let the
    // scroll bars and the display follow the text.
    Poruke->setTextCursor(Poruke->textCursor());
    Poruke->ensureCursorVisible();
    Poruke->viewport()->update();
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

bool TfrmOpcije::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ebBaza && event->type() == QEvent::KeyPress
        && isEditingKey(static_cast<QKeyEvent *>(event)))
        ebBazaEditing();
    return QDialog::eventFilter(watched, event);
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
