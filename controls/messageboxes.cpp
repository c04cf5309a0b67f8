#include "messageboxes.h"

#include "platform/logging.h"
#include "platform/shutdownrequest.h"

#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

namespace {

// A box's text for a log line: its line breaks as blanks.
QString oneLine(const QString &text)
{
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "));
}

QMessageBox::StandardButton showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                    const QString &text, QMessageBox::StandardButtons buttons,
                                    std::chrono::milliseconds closeAfter = {})
{
    if (shutdownRequested())
        return QMessageBox::NoButton;
    // A board nobody watches must leave a trace of what it showed.
    qCInfo(lcApp).noquote() << title << "box:" << oneLine(text);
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

// One unattended box at a time, whichever shows it.
bool unattendedBoxOpen = false;

void showUnattendedBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                       const QString &text, std::chrono::milliseconds closeAfter)
{
    if (unattendedBoxOpen) {
        qCWarning(lcApp).noquote()
            << title << "box not shown, another one is open:" << oneLine(text);
        return;
    }
    unattendedBoxOpen = true;
    const auto closed = qScopeGuard([] { unattendedBoxOpen = false; });
    showBox(parent, icon, title, text, QMessageBox::Ok, closeAfter);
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

void showUnattendedErrorBox(QWidget *parent, const QString &text,
                            std::chrono::milliseconds closeAfter)
{
    showUnattendedBox(parent, QMessageBox::Critical, QStringLiteral("Error"), text, closeAfter);
}

void showUnattendedWarningBox(QWidget *parent, const QString &text,
                              std::chrono::milliseconds closeAfter)
{
    showUnattendedBox(parent, QMessageBox::Warning, QStringLiteral("Warning"), text, closeAfter);
}
