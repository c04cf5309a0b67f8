#pragma once

class DatabaseThread;
class QString;
class QWidget;

// Runs the database selection dialog modally on the board's connections, through its database
// thread. The server box starts
// with ServerOfPath(DBPath) unless DBPath is blank. Confirmed: DBPath becomes the path of the
// business connection (the database that passed the latest test) and the answer is true. Cancelled:
// DBPath stays as it was and the answer is false. Either way the connections the dialog opened stay
// open, and the dialog is gone when this returns, also when an error passes through.
bool AskForDatabase(QWidget *parent, DatabaseThread &database, QString &DBPath);
