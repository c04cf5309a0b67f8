#pragma once

#include "controls/messageboxes.h"

#include <QApplication>
#include <chrono>

// The application object. Its one addition is the general handler: an exception that escapes
// any event handler ends up here, is logged and shown in an error box, and the program goes on.
// Nothing may cross Qt's event loop unhandled. The box is one of the unattended board's: it
// closes itself after boxTimeout, and a second error while it is open is only logged. An error
// on another thread than the GUI thread (which alone may show a box) is only logged.
class TavixApplication : public QApplication
{
    Q_OBJECT

public:
    TavixApplication(int &argc, char **argv,
                     std::chrono::milliseconds boxTimeout = unattendedBoxTimeout);

    bool notify(QObject *receiver, QEvent *event) override;

    // Closes every dialog and message box that is open, as if cancelled: for a stop request,
    // which must not wait on a person.
    static void rejectOpenDialogs();

private:
    void showEscapedError(const QString &text);

    std::chrono::milliseconds m_boxTimeout;
};
