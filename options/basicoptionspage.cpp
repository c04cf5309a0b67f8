#include "basicoptionspage.h"

#include "controls/dialogparts.h"
#include "db/boarddatabase.h"
#include "db/schedule.h"
#include "options/pageparts.h"
#include "platform/boardsettings.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>

namespace {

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

struct BasicOptionsPage::Ui
{
    QLineEdit *ebBaza;
    // Items: text the planner's name, Qt::UserRole its id; checkable once the whole list was
    // read.
    QListWidget *chkLBAktivniPlaner;
    // Within the list, at its foot: "Lista planera se učitava…" until the planners come, then
    // "Lista planera nije dostupna" when they could not all be read.
    QLabel *lblPlannersLoading;
    QLabel *lblPlannersUnavailable;
    QSpinBox *seRefreshInterval;
    QSpinBox *sePageRefreshInterval;
    QCheckBox *chkHideMouse;
    QLabel *Label4;
    QSpinBox *seHideMouseSecs;
    QCheckBox *chkShowOnSecondMonitor;
};

BasicOptionsPage::BasicOptionsPage(QWidget *parent)
    : OptionsPage(QStringLiteral("cxTabSheet1"), parent)
    , m_ui(std::make_unique<Ui>())
{
    createHeading(this, QStringLiteral("Label1"), QStringLiteral("Aktivna baza"), QPoint(12, 12));
    m_ui->ebBaza = new QLineEdit(this);
    m_ui->ebBaza->setObjectName(QStringLiteral("ebBaza"));
    styleEditor(m_ui->ebBaza);
    m_ui->ebBaza->setGeometry(33, 35, 342, editorHeight);

    createHeading(this, QStringLiteral("Label2"), QStringLiteral("Aktivni planeri"),
                  QPoint(12, 77));
    // Two columns: the items run left to right and wrap after the second; a vertical scroll bar
    // takes over when they do not fit, and the columns leave room for it. (The list wraps an item
    // that would end exactly at the edge, hence one pixel less.)
    QListWidget *planners = m_ui->chkLBAktivniPlaner = new QListWidget(this);
    planners->setObjectName(QStringLiteral("chkLBAktivniPlaner"));
    styleEditor(planners);
    planners->setGeometry(33, 100, 342, 82);
    planners->setViewMode(QListView::ListMode);
    planners->setFlow(QListView::LeftToRight);
    planners->setWrapping(true);
    planners->setMovement(QListView::Static);
    planners->setResizeMode(QListView::Adjust);
    planners->setUniformItemSizes(true);
    planners->setTextElideMode(Qt::ElideRight);
    planners->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int columnWidth = (planners->contentsRect().width()
                             - planners->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1)
        / 2;
    planners->setGridSize(QSize(columnWidth, planners->fontMetrics().height() + 3));
    m_ui->lblPlannersLoading = new ListFootNote(planners, QStringLiteral("lblPlannersLoading"),
                                                QStringLiteral("Lista planera se učitava…"));
    m_ui->lblPlannersUnavailable
        = new ListFootNote(planners, QStringLiteral("lblPlannersUnavailable"),
                           QStringLiteral("Lista planera nije dostupna"));
    m_ui->lblPlannersUnavailable->hide();

    createHeading(this, QStringLiteral("Label11"), QStringLiteral("Program"), QPoint(12, 189));
    m_ui->seRefreshInterval
        = createSpinEdit(this, QStringLiteral("seRefreshInterval"), QPoint(182, 214), 53, 1, 3600);
    createGapLabel(this, QStringLiteral("Label12"),
                   QStringLiteral("Osvežavaj podatke svakih               sekundi"),
                   m_ui->seRefreshInterval);
    m_ui->sePageRefreshInterval = createSpinEdit(this, QStringLiteral("sePageRefreshInterval"),
                                                 QPoint(168, 245), 53, 1, 3600);
    createGapLabel(this, QStringLiteral("Label23"),
                   QStringLiteral("Promena strane svakih               sekundi"),
                   m_ui->sePageRefreshInterval);
    m_ui->chkHideMouse = createCheckBox(this, QStringLiteral("chkHideMouse"),
                                        QStringLiteral("Sakrij miša"), QPoint(37, 277));
    m_ui->seHideMouseSecs
        = createSpinEdit(this, QStringLiteral("seHideMouseSecs"), QPoint(150, 276), 42, 1, 20);
    m_ui->Label4
        = createGapLabel(this, QStringLiteral("Label4"), QStringLiteral("posle            sekundi"),
                         m_ui->seHideMouseSecs);
    m_ui->chkShowOnSecondMonitor
        = createCheckBox(this, QStringLiteral("chkShowOnSecondMonitor"),
                         QStringLiteral("Prikaži na drugom monitoru"), QPoint(37, 306));

    cbHideMousePropertiesChange();
    m_ui->chkShowOnSecondMonitor->setEnabled(QGuiApplication::screens().size() > 1);

    connect(m_ui->chkHideMouse, &QCheckBox::toggled, this,
            &BasicOptionsPage::cbHideMousePropertiesChange);
    m_ui->ebBaza->installEventFilter(this);
    // Pasting or dropping with the mouse edits without a key.
    connect(m_ui->ebBaza, &QLineEdit::textEdited, this, &BasicOptionsPage::ebBazaEditing);
    for (QSpinBox *spin :
         { m_ui->seRefreshInterval, m_ui->sePageRefreshInterval, m_ui->seHideMouseSecs })
        connect(spin, &QSpinBox::valueChanged, this, &OptionsPage::edited);
    connect(planners, &QListWidget::itemChanged, this, &OptionsPage::edited);
    connect(m_ui->chkShowOnSecondMonitor, &QCheckBox::toggled, this, &OptionsPage::edited);
}

BasicOptionsPage::~BasicOptionsPage() = default;

void BasicOptionsPage::load(const BoardSettings &settings)
{
    m_ui->ebBaza->setText(settings.DBPath);
    m_activePlanners = settings.AktivniPlaneri;
    m_ui->chkHideMouse->setChecked(settings.HideMouse);
    m_ui->seHideMouseSecs->setValue(settings.HideTime);
    m_ui->seRefreshInterval->setValue(settings.RefreshInterval);
    m_ui->sePageRefreshInterval->setValue(settings.PageRefInterval);
    m_ui->chkShowOnSecondMonitor->setChecked(settings.SecondMonitor);
    // A choice of a second monitor that is gone for good can be turned off with one monitor.
    if (settings.SecondMonitor)
        m_ui->chkShowOnSecondMonitor->setEnabled(true);
}

void BasicOptionsPage::store(BoardSettings &settings) const
{
    settings.DBPath = m_ui->ebBaza->text();
    // A list read in part, or not at all, says nothing of the planners it lacks.
    if (m_plannerListComplete)
        settings.AktivniPlaneri = CheckedPlannerIds();
    settings.HideMouse = m_ui->chkHideMouse->isChecked();
    settings.HideTime = m_ui->seHideMouseSecs->value();
    settings.RefreshInterval = m_ui->seRefreshInterval->value();
    settings.PageRefInterval = m_ui->sePageRefreshInterval->value();
    // The window moves only when the dialog closes with "U redu".
    settings.SecondMonitor = m_ui->chkShowOnSecondMonitor->isChecked();
}

void BasicOptionsPage::showPlanners(const PlannerList &list)
{
    QListWidget *planners = m_ui->chkLBAktivniPlaner;
    const QList<qint32> active = parsePlannerIds(m_activePlanners);
    // Filling the list is no edit of the staff's.
    const QSignalBlocker filling(planners);
    for (const Planner &planner : list.planners) {
        auto *item = new QListWidgetItem(planner.name, planners);
        item->setData(Qt::UserRole, planner.id);
        // The whole cell of its column: the list sizes all items alike, after its last one, and
        // a short last name would cut the longer ones.
        item->setSizeHint(planners->gridSize());
        item->setFlags(list.complete ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                                     : Qt::NoItemFlags);
        item->setCheckState(active.contains(planner.id) ? Qt::Checked : Qt::Unchecked);
    }
    planners->viewport()->update();
    m_plannerListComplete = list.complete;
    // The planners read so far stay on view, greyed: the filter cannot be changed from a list
    // that lacks some of them.
    m_ui->lblPlannersLoading->hide();
    m_ui->lblPlannersUnavailable->setVisible(!list.complete);
}

// The ids of the checked planners, the last listed first: "12,7".
QString BasicOptionsPage::CheckedPlannerIds() const
{
    QStringList ids;
    const QListWidget *planners = m_ui->chkLBAktivniPlaner;
    for (int row = 0; row < planners->count(); ++row) {
        const QListWidgetItem *item = planners->item(row);
        if (item->checkState() == Qt::Checked)
            ids.prepend(QString::number(item->data(Qt::UserRole).toInt()));
    }
    return ids.join(QLatin1Char(','));
}

void BasicOptionsPage::cbHideMousePropertiesChange()
{
    const bool enabled = m_ui->chkHideMouse->isChecked();
    m_ui->Label4->setEnabled(enabled);
    m_ui->seHideMouseSecs->setEnabled(enabled);
    emit edited();
}

void BasicOptionsPage::ebBazaEditing()
{
    emit edited();
}

bool BasicOptionsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->ebBaza && event->type() == QEvent::KeyPress
        && isEditingKey(static_cast<QKeyEvent *>(event)))
        ebBazaEditing();
    return OptionsPage::eventFilter(watched, event);
}
