#include "tavixapplication.h"

#include "platform/logging.h"

#include <QDialog>
#include <QThread>
#include <exception>

TavixApplication::TavixApplication(int &argc, char **argv, std::chrono::milliseconds boxTimeout)
    : QApplication(argc, argv)
    , m_boxTimeout(boxTimeout)
{
    setApplicationName(QStringLiteral("Tavix"));
    setOrganizationName(QStringLiteral("QUBEN Computers"));
}

bool TavixApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showEscapedError(QString::fromUtf8(error.what()));
    } catch (...) {
        showEscapedError(QStringLiteral("Unknown error"));
    }
    return false;
}

// Logged first: the box is not shown while another is open, nor once the program stops. The
// handler runs for the events of every thread, and boxes belong to the GUI thread alone: from
// any other thread the error is only logged.
void TavixApplication::showEscapedError(const QString &text)
{
    if (QThread::currentThread() != thread()) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("An error reached the general handler on the thread \"%1\":")
                   .arg(QThread::currentThread()->objectName())
            << text;
        return;
    }
    qCWarning(lcApp).noquote() << "An error reached the general handler:" << text;
    showUnattendedErrorBox(nullptr, text, m_boxTimeout);
}

void TavixApplication::rejectOpenDialogs()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
}
