#pragma once

#include <QtGlobal>

class QTime;
struct ScheduleRow;

// The marker of a page row: -1 none, 0 the job is finished, 1 the customer is due within the
// next 15 minutes. The clock is a parameter so that the rule can be checked at any moment.
qint16 markerFor(const ScheduleRow &row, QTime now);
