#include "messageboxes.h"

#include <QMessageBox>

namespace {

QMessageBox::StandardButton showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Texts carry names from the databases and messages from the server: markup in them is
    // shown as it stands, never rendered (rich text would also load the pictures it names).
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void showWarningBox(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok);
}

void showErrorBox(QWidget *parent, const QString &text)
{
    showBox(parent, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
}

bool askYesNo(QWidget *parent, const QString &text)
{
    return showBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}
