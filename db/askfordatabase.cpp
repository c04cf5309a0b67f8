#include "askfordatabase.h"

#include "db/boardconnections.h"
#include "db/frmnodb.h"
#include "db/serverofpath.h"
#include "platform/texttrim.h"

#include <QLineEdit>

bool AskForDatabase(QWidget *parent, BoardConnections &connections, QString &DBPath)
{
    // On the stack: the dialog goes on every way out of here, an exception included.
    TfrmNoDB dialog(connections, parent);
    if (!trimBlanksAndControls(DBPath).isEmpty())
        dialog.ebServerName->setText(ServerOfPath(DBPath));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    DBPath = connections.DBFirma.path();
    return true;
}
