#pragma once

#include "platform/openinghours.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QTimeEdit;

// The opening hours of the seven days, a row each: a check box with the day's name, ticked on
// the days the workshop opens, and the times it opens ("od") and closes ("do"). The times of a
// closed day keep their values but cannot be changed until the day is ticked.
class WeekHoursEdit : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 25;

    explicit WeekHoursEdit(QWidget *parent = nullptr);

    WeekHours hours() const;
    void setHours(const WeekHours &hours);

Q_SIGNALS:
    // Any change of a day or a time, also those setHours makes.
    void edited();

private:
    struct Day
    {
        QCheckBox *open;
        QTimeEdit *from;
        QTimeEdit *to;
    };
    void followOpen(const Day &day);

    std::array<Day, 7> m_days;
};
