#include "frmmain.h"
#include "platform/fontsubstitutes.h"
#include "tavixapplication.h"

int main(int argc, char *argv[])
{
    TavixApplication app(argc, argv);
    installFontSubstitutes();
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}
