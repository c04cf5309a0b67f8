/*
 * Lets the staff edit the opening hours and the two screen commands, and moves these values
 * between the controls and BoardSettings. The constructor places the controls at fixed positions
 * and then passes their change signals on as edited(). load() fills the controls and store() reads
 * them back; the page keeps no copy of its own, so store() writes whatever the controls show at
 * that moment.
 */
#include "openinghourspage.h"

#include "options/pageparts.h"
#include "options/weekhoursedit.h"
#include "platform/boardsettings.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

QLineEdit *createCommandEdit(QWidget *page, const QString &name, const QString &label, int top)
{
    createFieldLabel(page, QString(), label, 33, top);
    auto *edit = new QLineEdit(page);
    edit->setObjectName(name);
    styleEditor(edit);
    edit->setGeometry(120, top, 255, editorHeight);
    return edit;
}

} // namespace

// Plain pointers, since the page is the Qt parent of these widgets and deletes them; destroying Ui
// frees only the pointers.
struct OpeningHoursPage::Ui
{
    QCheckBox *chkScreenOffOutsideHours;
    WeekHoursEdit *edOpeningHours;
    QLineEdit *ebScreenOffCommand;
    QLineEdit *ebScreenOnCommand;
};

OpeningHoursPage::OpeningHoursPage(QWidget *parent)
    : OptionsPage(QStringLiteral("cxTabSheet4"), parent)
    , m_ui(std::make_unique<Ui>())
{
    createHeading(this, QStringLiteral("lblHoursHeading"), QStringLiteral("Radno vreme"),
                  QPoint(12, 10));
    m_ui->chkScreenOffOutsideHours
        = createCheckBox(this, QStringLiteral("chkScreenOffOutsideHours"),
                         QStringLiteral("Isključi ekran van radnog vremena"), QPoint(37, 33));
    m_ui->edOpeningHours = new WeekHoursEdit(this);
    m_ui->edOpeningHours->setObjectName(QStringLiteral("edOpeningHours"));
    m_ui->edOpeningHours->move(33, 60);

    createHeading(this, QStringLiteral("lblCommandsHeading"), QStringLiteral("Komande"),
                  QPoint(12, 241));
    m_ui->ebScreenOffCommand = createCommandEdit(this, QStringLiteral("ebScreenOffCommand"),
                                                 QStringLiteral("Pri gašenju:"), 265);
    m_ui->ebScreenOnCommand = createCommandEdit(this, QStringLiteral("ebScreenOnCommand"),
                                                QStringLiteral("Pri paljenju:"), 295);

    // Connected once the controls are built, so building them announces no change; load() does
    // announce the values it alters.
    connect(m_ui->chkScreenOffOutsideHours, &QCheckBox::toggled, this, &OptionsPage::edited);
    connect(m_ui->edOpeningHours, &WeekHoursEdit::edited, this, &OptionsPage::edited);
    for (QLineEdit *edit : { m_ui->ebScreenOffCommand, m_ui->ebScreenOnCommand })
        connect(edit, &QLineEdit::textChanged, this, &OptionsPage::edited);
}

// Defined where Ui is complete, because unique_ptr needs the full type to delete it.
OpeningHoursPage::~OpeningHoursPage() = default;

void OpeningHoursPage::load(const BoardSettings &settings)
{
    m_ui->chkScreenOffOutsideHours->setChecked(settings.ScreenOffOutsideHours);
    m_ui->edOpeningHours->setHours(settings.OpeningHours);
    m_ui->ebScreenOffCommand->setText(settings.ScreenOffCommand);
    m_ui->ebScreenOnCommand->setText(settings.ScreenOnCommand);
}

void OpeningHoursPage::store(BoardSettings &settings) const
{
    settings.ScreenOffOutsideHours = m_ui->chkScreenOffOutsideHours->isChecked();
    // A day that is not ticked comes back without the times its row shows, so those are not
    // stored.
    settings.OpeningHours = m_ui->edOpeningHours->hours();
    settings.ScreenOffCommand = m_ui->ebScreenOffCommand->text();
    settings.ScreenOnCommand = m_ui->ebScreenOnCommand->text();
}
