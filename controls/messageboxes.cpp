#include "messageboxes.h"

#include "platform/logging.h"
#include "platform/shutdownrequest.h"

#include <QMessageBox>
#include <QTimer>

namespace {

QMessageBox::StandardButton showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    std::chrono::milliseconds closeAfter = {})
{
    if (shutdownRequested())
        return QMessageBox::NoButton;
    // A board nobody watches must leave a trace of what it showed.
    qCInfo(lcApp).noquote() << title << "box:"
                            << QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "));
    QMessageBox box(icon, title, text, buttons, parent);
    // Texts carry names from the databases and messages from the server: markup in them is
    // shown as it stands, never rendered (rich text would also load the pictures it names).
    box.setTextFormat(Qt::PlainText);
    QTimer unanswered;
    if (closeAfter.count() > 0) {
        unanswered.setSingleShot(true);
        // A coarse timer may fire up to 5 % early; the box waits its whole time.
        unanswered.setTimerType(Qt::PreciseTimer);
        QObject::connect(&unanswered, &QTimer::timeout, &box,
                         [&box] { box.done(QMessageBox::Ok); });
        unanswered.start(closeAfter);
    }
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

void showErrorBoxClosingAfter(QWidget *parent, const QString &text,
                              std::chrono::milliseconds closeAfter)
{
    showBox(parent, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok,
            closeAfter);
}

bool askYesNo(QWidget *parent, const QString &text)
{
    return showBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}
