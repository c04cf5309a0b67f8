#include "tavixapplication.h"

#include "controls/messageboxes.h"

#include <QDialog>
#include <exception>

TavixApplication::TavixApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Tavix"));
    setOrganizationName(QStringLiteral("QUBEN Computers"));
}

bool TavixApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showErrorBox(nullptr, QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(nullptr, QStringLiteral("Unknown error"));
    }
    return false;
}

void TavixApplication::rejectOpenDialogs()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
}
