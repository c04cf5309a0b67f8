#include "db/fbconnection.h"
#include "db/shutdownsignals.h"
#include "frmmain.h"
#include "platform/fontsubstitutes.h"
#include "platform/idletime.h"
#include "platform/logging.h"
#include "platform/shutdownrequest.h"
#include "tavixapplication.h"

#include <cstdio>
#include <unistd.h>

namespace {

// An attach cannot be aborted: one still under way (a server that does not answer) would keep
// the program alive, or be torn down under the client library's feet. Everything of value (the
// settings) has been written when this is called, so the program then ends without waiting.
int endProgram(int status)
{
    if (FbConnection::attachesInFlight() > 0) {
        std::fflush(nullptr);
        ::_exit(status);
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    installLogFormat();
    TavixApplication app(argc, argv);
    TfrmMain *board = nullptr;
    // From the first moment: a stop request closes what waits on a person and then the board,
    // whose close handler writes the settings when they were changed.
    installShutdownSignalHandlers([&board] {
        TavixApplication::rejectOpenDialogs();
        if (board)
            board->close();
    });
    installFontSubstitutes();
    startIdleTracking();

    int status = 0;
    {
        TfrmMain frmMain;
        if (frmMain.startupEnd() == TfrmMain::StartupEnd::Stopped)
            frmMain.close();
        // Refused: the program ends without the close handler, writing nothing.
        if (frmMain.startupEnd() == TfrmMain::StartupEnd::Running) {
            board = &frmMain;
            frmMain.show();
            status = app.exec();
            board = nullptr;
        }
    }
    return endProgram(status);
}
