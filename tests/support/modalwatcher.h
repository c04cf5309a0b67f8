#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;
class QWidget;

// Answers the modal windows a test provokes. Whenever a modal widget comes up, it is recorded
// and handed to the answer function, which closes it (by default: accept a message box with
// its first button). Tests then check what was shown.
class ModalWatcher : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString className;
        QString title;
        QString text;
        int icon = 0; // QMessageBox::Icon for message boxes
        QStringList buttons;
    };

    using Answer = std::function<void(QWidget *modal)>;

    explicit ModalWatcher(QObject *parent = nullptr);
    ~ModalWatcher() override;

    // Replaces the answer for the modal windows that come next.
    void setAnswer(Answer answer);
    // Answers message boxes with the button of this text ("OK", "&Yes", ...).
    void answerWith(const QString &buttonText);

    const QList<Seen> &seen() const { return m_seen; }
    void clear() { m_seen.clear(); }

private:
    void poll();

    QTimer *m_timer;
    Answer m_answer;
    QList<Seen> m_seen;
    // Guarded: a box that has gone is not taken for the next one, which may get its address.
    QPointer<QWidget> m_current;
};
