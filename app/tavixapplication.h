#pragma once

#include <QApplication>

// The application object. Its one addition is the general handler: an exception that escapes
// any event handler ends up here, is shown in an error box, and the program goes on. Nothing
// may cross Qt's event loop unhandled.
class TavixApplication : public QApplication
{
    Q_OBJECT

public:
    TavixApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Closes every dialog and message box that is open, as if cancelled: for a stop request,
    // which must not wait on a person.
    static void rejectOpenDialogs();
};
