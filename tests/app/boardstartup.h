#pragma once

#include "app/frmmain.h"

#include <QTest>

// The board as the program starts it: the start-up runs to its end as the database answers, then
// the window goes on screen.

// The start-up has ended, however.
inline bool startupEnded(TfrmMain &board)
{
    return QTest::qWaitFor(
        [&board] { return board.startupEnd() != TfrmMain::StartupEnd::Starting; }, 30000);
}

// False when the start-up did not end with a running board.
inline bool waitForStartup(TfrmMain &board)
{
    return startupEnded(board) && board.startupEnd() == TfrmMain::StartupEnd::Running;
}

inline bool startAndShow(TfrmMain &board)
{
    if (!waitForStartup(board))
        return false;
    board.show();
    return QTest::qWaitForWindowExposed(&board);
}
