#include "frmmain.h"
#include "platform/fontsubstitutes.h"
#include "platform/idletime.h"
#include "platform/logging.h"
#include "tavixapplication.h"

int main(int argc, char *argv[])
{
    installLogFormat();
    TavixApplication app(argc, argv);
    installFontSubstitutes();
    startIdleTracking();
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}
