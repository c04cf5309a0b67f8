/*
 * Polls every 10 ms for the active modal widget, records what it shows, then runs the answer on
 * it. The timer also fires in the nested event loop of a dialog's exec(), so a test blocked there
 * still gets its answer. m_current holds the widget already handled, which later polls skip while
 * it stays open.
 */
#include "modalwatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

ModalWatcher::ModalWatcher(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    answerWith(QStringLiteral("OK"));
    connect(m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
    m_timer->start(10);
}

ModalWatcher::~ModalWatcher() = default;

void ModalWatcher::setAnswer(Answer answer)
{
    m_answer = std::move(answer);
}

void ModalWatcher::answerWith(const QString &buttonText)
{
    setAnswer([buttonText](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        for (QAbstractButton *button : box->buttons()) {
            // Mnemonic marks are dropped on both sides, so "&Yes" matches "Yes".
            if (button->text().remove(QLatin1Char('&')) == QString(buttonText).remove(QLatin1Char('&'))) {
                button->click();
                return;
            }
        }
        box->buttons().value(0)->click();
    });
}

void ModalWatcher::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_current || !modal->isVisible())
        return;
    // Set before the answer runs: should that spin an event loop, a nested poll finds the widget
    // already taken.
    m_current = modal;
    Seen seen;
    seen.className = QString::fromLatin1(modal->metaObject()->className());
    seen.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.buttons.append(button->text().remove(QLatin1Char('&')));
    }
    m_seen.append(seen);
    QPointer<QWidget> guard(modal);
    m_answer(modal);
    // A modal widget that stays open (a dialog the test drives itself) is not answered again.
    if (!guard || !guard->isVisible())
        m_current = nullptr;
}
