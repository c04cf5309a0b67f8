/*
 * Builds the page for the board's colours and fonts and carries their values between its controls
 * and the settings. load() writes the settings into the controls, and store() copies every control
 * back, edited or not, so load() has to run first. In between, the edited values live only in the
 * controls. Changes made by load() also emit edited; the dialog ignores them until it has been
 * activated.
 */
#include "lookpage.h"

#include "options/colourpicker.h"
#include "options/pageparts.h"
#include "platform/boardsettings.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QSpinBox>

namespace {

// A field label whose right edge is at right.
void createRightAlignedLabel(QWidget *parent, const QString &text, int right, int top)
{
    QLabel *label = createFieldLabel(parent, QString(), text, 0, top);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The width is known only once the label exists, so it is created at 0 and then moved: with
    // right at 110, a label 90 wide starts at 20.
    label->move(right - label->width(), label->y());
}

// Lists the system's fonts and accepts typed names as well; a typed name is not added to the
// list.
QComboBox *createFontNameBox(QWidget *page, const QString &name, QPoint position)
{
    auto *box = new QComboBox(page);
    box->setObjectName(name);
    styleEditor(box);
    // Being editable also lets setCurrentText() show a font name that the system lacks; a plain
    // list would ignore it.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // With the pickers' width the font boxes line up with the font colour pickers below them: both
    // run from 68 to 261.
    box->setGeometry(position.x(), position.y(), ColourPicker::Width, editorHeight);
    box->addItems(QFontDatabase::families());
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

} // namespace

// The controls that load() and store() use. The page owns them as their parent, so these pointers
// are not deleted here.
struct LookPage::Ui
{
    ColourPicker *cbBackColor;
    ColourPicker *cbAltBackColor;
    ColourPicker *cbHeaderBackColor;
    QComboBox *cbFontName;
    QSpinBox *seFontSize;
    ColourPicker *cbFontColor;
    QComboBox *cbHeaderFontName;
    QSpinBox *seHeaderFontSize;
    ColourPicker *cbHeaderFontColor;
};

LookPage::LookPage(QWidget *parent)
    : OptionsPage(QStringLiteral("cxTabSheet2"), parent)
    , m_ui(std::make_unique<Ui>())
{
    createHeading(this, QStringLiteral("Label3"), QStringLiteral("Pozadina"), QPoint(12, 10));
    createFieldLabel(this, QString(), QStringLiteral("Osnovna boja:"), 33, 33);
    m_ui->cbBackColor = createColourPicker(this, QStringLiteral("cbBackColor"), QPoint(114, 33));
    createFieldLabel(this, QString(), QStringLiteral("Alternat. boja:"), 33, 63);
    m_ui->cbAltBackColor
        = createColourPicker(this, QStringLiteral("cbAltBackColor"), QPoint(114, 63));
    // Right edges at 110 and 312 leave four pixels before the controls at 114 and 316.
    createRightAlignedLabel(this, QStringLiteral("Boja nasl. kolona:"), 110, 93);
    m_ui->cbHeaderBackColor
        = createColourPicker(this, QStringLiteral("cbHeaderBackColor"), QPoint(114, 93));

    createHeading(this, QStringLiteral("Label16"), QStringLiteral("Font"), QPoint(12, 133));
    createFieldLabel(this, QString(), QStringLiteral("Font:"), 33, 157);
    m_ui->cbFontName = createFontNameBox(this, QStringLiteral("cbFontName"), QPoint(68, 157));
    createRightAlignedLabel(this, QStringLiteral("Veličina:"), 312, 156);
    m_ui->seFontSize
        = createSpinEdit(this, QStringLiteral("seFontSize"), QPoint(316, 156), 46, 0, 25);
    createFieldLabel(this, QString(), QStringLiteral("Boja:"), 33, 190);
    m_ui->cbFontColor = createColourPicker(this, QStringLiteral("cbFontColor"), QPoint(68, 190));

    createHeading(this, QStringLiteral("Label18"), QStringLiteral("Naslovi kolona"),
                  QPoint(12, 231));
    createFieldLabel(this, QString(), QStringLiteral("Font:"), 33, 255);
    m_ui->cbHeaderFontName
        = createFontNameBox(this, QStringLiteral("cbHeaderFontName"), QPoint(68, 255));
    createRightAlignedLabel(this, QStringLiteral("Veličina:"), 312, 255);
    m_ui->seHeaderFontSize
        = createSpinEdit(this, QStringLiteral("seHeaderFontSize"), QPoint(316, 255), 46, 0, 25);
    createFieldLabel(this, QString(), QStringLiteral("Boja:"), 33, 288);
    m_ui->cbHeaderFontColor
        = createColourPicker(this, QStringLiteral("cbHeaderFontColor"), QPoint(68, 288));

    // The signals are connected after the font boxes are filled, because adding the first family
    // already changes their text.
    for (QSpinBox *spin : { m_ui->seFontSize, m_ui->seHeaderFontSize })
        connect(spin, &QSpinBox::valueChanged, this, &OptionsPage::edited);
    // The text signal covers typing as well as choosing; an index signal would miss a typed name.
    for (QComboBox *names : { m_ui->cbFontName, m_ui->cbHeaderFontName })
        connect(names, &QComboBox::currentTextChanged, this, &OptionsPage::edited);
    for (ColourPicker *picker : { m_ui->cbBackColor, m_ui->cbAltBackColor, m_ui->cbHeaderBackColor,
                                  m_ui->cbFontColor, m_ui->cbHeaderFontColor })
        connect(picker, &ColourPicker::colourChanged, this, &OptionsPage::edited);
}

LookPage::~LookPage() = default;

void LookPage::load(const BoardSettings &settings)
{
    // load() and store() both take the resolution from screenDpi(), so a size is read and written
    // on the same scale.
    const int dpi = screenDpi();
    m_ui->cbFontName->setCurrentText(settings.DefFont.name());
    // A spin box holds its value to its range, so a size outside it shows as the nearest limit and
    // is stored that way.
    m_ui->seFontSize->setValue(settings.DefFont.size(dpi));
    m_ui->cbFontColor->setColour(settings.DefFont.colour());
    m_ui->cbHeaderFontName->setCurrentText(settings.HeaderFont.name());
    m_ui->seHeaderFontSize->setValue(settings.HeaderFont.size(dpi));
    m_ui->cbHeaderFontColor->setColour(settings.HeaderFont.colour());
    m_ui->cbHeaderBackColor->setColour(settings.HeaderColor);
    m_ui->cbBackColor->setColour(settings.BackColor);
    m_ui->cbAltBackColor->setColour(settings.AltBackColor);
}

void LookPage::store(BoardSettings &settings) const
{
    const int dpi = screenDpi();
    settings.DefFont.setName(m_ui->cbFontName->currentText());
    settings.DefFont.setSize(m_ui->seFontSize->value(), dpi);
    settings.DefFont.setColour(m_ui->cbFontColor->colour());
    settings.HeaderFont.setName(m_ui->cbHeaderFontName->currentText());
    settings.HeaderFont.setSize(m_ui->seHeaderFontSize->value(), dpi);
    settings.HeaderFont.setColour(m_ui->cbHeaderFontColor->colour());
    // A picker that was given no colour returns clNone, which would be written here if load() had
    // not run.
    settings.HeaderColor = m_ui->cbHeaderBackColor->colour();
    settings.BackColor = m_ui->cbBackColor->colour();
    settings.AltBackColor = m_ui->cbAltBackColor->colour();
}
