// A Qt plugin that works the real program's dialogs from inside it, as the staff would with the
// mouse: the program's own code runs unchanged, and its log tells the test how far it got. Qt
// loads it into any program when QT_PLUGIN_PATH names the folder above its "generic" folder and
// QT_QPA_GENERIC_PLUGINS names it (tavixdialogdriver). What it does comes from the environment:
//
//   TAVIX_DRIVE=select   in the database selection dialog: types TAVIX_DRIVE_SERVER, tests the
//                        server, chooses TAVIX_DRIVE_DATABASE, tests it and presses "U redu"
//   TAVIX_DRIVE=apply    once the board is on screen: opens "Opcije", types TAVIX_DRIVE_DBPATH
//                        over the database path and presses "Primeni", leaving the dialog open
//
// Each step is written to standard error as "dialog driver: ..." before it acts, and "dialog
// driver: done" once the last one has. A message box that comes up is written there too and
// answered with its first button, so that nothing waits on it.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <type_traits>

namespace {

void say(const QString &text)
{
    std::fprintf(stderr, "dialog driver: %s\n", qPrintable(text));
    std::fflush(stderr);
}

template<typename Widget> Widget *named(const QWidget *parent, const char *name)
{
    return parent->findChild<Widget *>(QString::fromLatin1(name));
}

// The visible top-level widget that holds a child of this type and name.
// The window of the named child: for a control, its own window (a dialog of the board's is a
// window of its own, though the board holds it among its children).
template<typename Child> QWidget *windowHolding(const char *name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        Child *child = named<Child>(window, name);
        if (!child)
            continue;
        QWidget *holder = window;
        if constexpr (std::is_base_of_v<QWidget, Child>)
            holder = child->window();
        if (holder->isVisible())
            return holder;
    }
    return nullptr;
}

// Runs its steps in order, each as soon as it can act: a step answers whether it has acted. It
// looks every 50 ms and never waits itself, so the program's loops (its dialogs' too) go on.
class DialogDriver : public QObject
{
public:
    using Step = std::function<bool()>;

    explicit DialogDriver(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        connect(&m_poll, &QTimer::timeout, this, &DialogDriver::poll);
        m_poll.start(50);
    }

private:
    void poll()
    {
        if (answerBox())
            return;
        if (m_next < m_steps.size() && m_steps[m_next]())
            ++m_next;
        if (m_next == m_steps.size()) {
            m_poll.stop();
            say(QStringLiteral("done"));
        }
    }

    bool answerBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_answered || box->buttons().isEmpty())
            return false;
        m_answered = box;
        say(QStringLiteral("box: ") + box->text());
        // Queued: the box's own loop must not run inside this poll.
        QMetaObject::invokeMethod(box->buttons().first(), &QAbstractButton::click,
                                  Qt::QueuedConnection);
        return true;
    }

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QTimer m_poll;
    QPointer<QMessageBox> m_answered;
};

QString setting(const char *name)
{
    return qEnvironmentVariable(name);
}

QList<DialogDriver::Step> selectionSteps()
{
    const auto dialog = [] { return windowHolding<QLineEdit>("ebServerName"); };
    return {
        [dialog] {
            QWidget *window = dialog();
            if (!window)
                return false;
            named<QLineEdit>(window, "ebServerName")->setText(setting("TAVIX_DRIVE_SERVER"));
            say(QStringLiteral("server test"));
            named<QAbstractButton>(window, "btnCheckServer")->click();
            return true;
        },
        [dialog] {
            QWidget *window = dialog();
            auto *cbBaza = window ? named<QComboBox>(window, "cbBaza") : nullptr;
            const int index = cbBaza ? cbBaza->findText(setting("TAVIX_DRIVE_DATABASE")) : -1;
            auto *btnCheckDB = window ? named<QAbstractButton>(window, "btnCheckDB") : nullptr;
            if (index < 0 || !btnCheckDB->isEnabled())
                return false;
            cbBaza->setCurrentIndex(index);
            say(QStringLiteral("database test"));
            btnCheckDB->click();
            return true;
        },
        [dialog] {
            QWidget *window = dialog();
            auto *btnOk = window ? named<QAbstractButton>(window, "btnOk") : nullptr;
            if (!btnOk || !btnOk->isEnabled())
                return false;
            say(QStringLiteral("U redu"));
            btnOk->click();
            return true;
        },
    };
}

QList<DialogDriver::Step> applySteps()
{
    return {
        [] {
            QWidget *board = windowHolding<QAction>("Opcije1");
            if (!board)
                return false;
            say(QStringLiteral("Opcije"));
            // Queued: the dialog's loop must not run inside a step.
            QMetaObject::invokeMethod(named<QAction>(board, "Opcije1"), &QAction::trigger,
                                      Qt::QueuedConnection);
            return true;
        },
        [] {
            // Edits count once the dialog has been activated, as when the staff work in it; Qt
            // counts it as active while the board it belongs to is, before that.
            auto *dialog = qobject_cast<QDialog *>(windowHolding<QLineEdit>("ebBaza"));
            if (!dialog || QApplication::activeWindow() != dialog)
                return false;
            auto *ebBaza = named<QLineEdit>(dialog, "ebBaza");
            ebBaza->selectAll();
            ebBaza->insert(setting("TAVIX_DRIVE_DBPATH"));
            say(QStringLiteral("Primeni"));
            named<QAbstractButton>(dialog, "btnApply")->click();
            return true;
        },
    };
}

} // namespace

class DialogDriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "dialogdriver.json")

public:
    QObject *create(const QString &name, const QString &) override
    {
        if (name != QLatin1String("tavixdialogdriver"))
            return nullptr;
        const QString drive = setting("TAVIX_DRIVE");
        if (drive == QLatin1String("select"))
            return new DialogDriver(selectionSteps());
        if (drive == QLatin1String("apply"))
            return new DialogDriver(applySteps());
        say(QStringLiteral("nothing to do for TAVIX_DRIVE=\"%1\"").arg(drive));
        return nullptr;
    }
};

#include "dialogdriver.moc"
