#include "askfordatabase.h"

#include "db/serverofpath.h"
#include "dbselect/frmnodb.h"
#include "platform/texttrim.h"

bool AskForDatabase(QWidget *parent, DatabaseThread &database, QString &DBPath)
{
    // On the stack: the dialog goes on every way out of here, an exception included.
    TfrmNoDB dialog(database, parent);
    if (!trimBlanksAndControls(DBPath).isEmpty())
        dialog.setServerName(ServerOfPath(DBPath));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    DBPath = dialog.testedPath();
    return true;
}
