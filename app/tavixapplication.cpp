#include "tavixapplication.h"

#include "platform/logging.h"

#include <QDialog>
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

// Logged first: the box is not shown while another is open, nor once the program stops.
void TavixApplication::showEscapedError(const QString &text)
{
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
