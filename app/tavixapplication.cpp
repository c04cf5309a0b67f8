#include "tavixapplication.h"

#include "controls/messageboxes.h"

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
