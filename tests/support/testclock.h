#pragma once

#include "platform/clock.h"

#include <QDateTime>

// A clock of the test's own: the time of day the board reads (the day its loads ask for, the
// time of its last good load), and a steady time the test can move on, as if that long had
// passed (deadlines, the age of the data).
class TestClock : public Clock
{
public:
    QDateTime now = QDateTime::currentDateTime();
    qint64 skippedMs = 0;

    QDateTime currentDateTime() const override { return now; }
    qint64 steadyMs() const override { return Clock::steadyMs() + skippedMs; }
};
