#pragma once

#include <QString>
#include <QTime>

// One planner entry of the day as the board shows it: a record of the day table that the
// schedule load fills and the page builder copies from.
struct ScheduleRow
{
    qint32 INDEX = 0; // running number within one load, from 1, in query order
    QString IME_VLASNIKA; // owner, at most 50 characters
    QString REGISTRACIJA; // plate, at most 20 characters
    QTime VREME_PRIJEMA; // reception, time of day only
    QTime VREME_KRAJA; // estimated completion, time of day only
    QString STATUS; // work-order status text, at most 30 characters
    QString REFERENT; // service advisor, at most 50 characters
};
