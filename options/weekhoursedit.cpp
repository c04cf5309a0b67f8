/*
 * Shows a week's opening hours as seven rows of controls and reads them back as WeekHours. A row's
 * index is also the index into m_days and into WeekHours::days, so the three must keep the same
 * order. The values live in the controls alone; the tick of a row decides both whether its times
 * can be edited and whether hours() reports them.
 */
#include "weekhoursedit.h"

#include "options/pageparts.h"

#include <QCheckBox>
#include <QTimeEdit>

namespace {

const char *const dayNames[]
    = { "Ponedeljak", "Utorak", "Sreda", "Četvrtak", "Petak", "Subota", "Nedelja" };

QTimeEdit *createTimeEdit(QWidget *parent, int left, int top)
{
    auto *edit = new QTimeEdit(parent);
    styleEditor(edit);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setAlignment(Qt::AlignCenter);
    edit->setGeometry(left, top, 62, editorHeight);
    return edit;
}

} // namespace

WeekHoursEdit::WeekHoursEdit(QWidget *parent)
    : QWidget(parent)
{
    for (int row = 0; row < 7; ++row) {
        const int top = row * RowHeight;
        Day &day = m_days[std::size_t(row)];
        day.open
            = createCheckBox(this, QString(), QString::fromUtf8(dayNames[row]), QPoint(4, top + 2));
        createFieldLabel(this, QString(), QStringLiteral("od"), 130, top);
        day.from = createTimeEdit(this, 152, top);
        createFieldLabel(this, QString(), QStringLiteral("do"), 228, top);
        day.to = createTimeEdit(this, 250, top);
        // The reference stays valid because m_days is a fixed array inside this widget. The times
        // are enabled or disabled before edited() goes out, so a listener finds the row up to
        // date.
        connect(day.open, &QCheckBox::toggled, this, [this, &day] {
            followOpen(day);
            Q_EMIT edited();
        });
        for (QTimeEdit *edit : { day.from, day.to })
            connect(edit, &QTimeEdit::timeChanged, this, &WeekHoursEdit::edited);
        // A new check box is unticked and has sent no toggled(), so the times are disabled here.
        followOpen(day);
    }
    // 312 is the right end of the second time edit, 250 + 62.
    resize(312 + 4, 7 * RowHeight);
}

WeekHours WeekHoursEdit::hours() const
{
    WeekHours hours;
    for (std::size_t row = 0; row < m_days.size(); ++row) {
        const Day &day = m_days[row];
        // An unticked day keeps what a new WeekHours holds, whatever times its row shows.
        if (day.open->isChecked())
            hours.days[row] = { true, day.from->time(), day.to->time() };
    }
    return hours;
}

void WeekHoursEdit::setHours(const WeekHours &hours)
{
    const WeekHours defaults = WeekHours::defaults();
    for (std::size_t row = 0; row < m_days.size(); ++row) {
        const Day &day = m_days[row];
        // A closed day shows the default times, for the day it is ticked.
        const DayHours &shown = hours.days[row].open ? hours.days[row] : defaults.days[0];
        // Sends toggled() only if the tick changes. Disabled time edits still accept setTime().
        day.open->setChecked(hours.days[row].open);
        day.from->setTime(shown.from);
        day.to->setTime(shown.to);
    }
}

void WeekHoursEdit::followOpen(const Day &day)
{
    day.from->setEnabled(day.open->isChecked());
    day.to->setEnabled(day.open->isChecked());
}
