#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>
#include <mutex>

// The log lines of every thread while it lives, for a test to look through; they still reach the
// test's own output. (QTest::ignoreMessage is for the test's own thread: matching a line logged on
// another thread races with the test.) One at a time.
class LogLines
{
public:
    LogLines()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogLines(const LogLines &) = delete;
    LogLines &operator=(const LogLines &) = delete;

    // The lines that hold text.
    QStringList containing(const QString &text) const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines.filter(text);
    }
    bool contains(const QRegularExpression &pattern) const
    {
        const std::lock_guard lock(m_mutex);
        return !m_lines.filter(pattern).isEmpty();
    }
    // All of them, one a line: for a failure's message.
    QString text() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines.join(u'\n');
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (LogLines *lines = s_current) {
            {
                const std::lock_guard lock(lines->m_mutex);
                lines->m_lines.append(message);
            }
            lines->m_previous(type, context, message);
        }
    }

    static inline std::atomic<LogLines *> s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_lines;
};
