#include "db/attachattempt.h"

#include "db/calllimits.h"
#include "db/shutdownsignals.h"
#include "platform/shutdownrequest.h"

#include <algorithm>
#include <atomic>
#include <ibase.h>
#include <thread>

namespace FbDetail {

namespace {

    std::atomic<int> attemptsInFlight { 0 };

    void appendText(QByteArray &dpb, char tag, const QByteArray &value)
    {
        dpb.append(tag);
        dpb.append(char(qMin<qsizetype>(value.size(), 255)));
        dpb.append(value.left(255));
    }

    void appendNumber(QByteArray &dpb, char tag, quint32 value)
    {
        dpb.append(tag);
        dpb.append(char(4));
        for (int shift = 0; shift < 32; shift += 8)
            dpb.append(char((value >> shift) & 0xFF));
    }

    bool failed(const ISC_STATUS *status)
    {
        return status[0] == isc_arg_gds && status[1] != 0;
    }

    // The dialect of the database from the answer [item][length16][value] to its information
    // request; 0 when the answer holds none.
    int databaseDialect(const char *answer, qsizetype size, char item)
    {
        if (size < 3 || answer[0] != item)
            return 0;
        const qsizetype length = qMin<qsizetype>(quint8(answer[1]) | (quint8(answer[2]) << 8), 4);
        if (length <= 0 || length > size - 3)
            return 0;
        return int(isc_vax_integer(answer + 3, static_cast<short>(length)));
    }

    // The client never quotes the password back; this keeps it so should that change.
    FbError withoutPassword(const FbError &error, const QString &password)
    {
        if (password.isEmpty() || !error.message().contains(password))
            return error;
        return FbError(QString(error.message()).replace(password, QStringLiteral("********")));
    }

    void wipe(QString &text)
    {
        text.fill(QChar(0));
        text.clear();
    }

    void wipe(QByteArray &bytes)
    {
        bytes.fill('\0');
        bytes.clear();
    }

} // namespace

std::shared_ptr<AttachAttempt> AttachAttempt::start(const QString &path, QString password,
                                                    int requestedDialect,
                                                    std::function<void()> onEnd)
{
    std::shared_ptr<AttachAttempt> attempt(new AttachAttempt);
    attempt->m_onEnd = std::move(onEnd);
    ++attemptsInFlight;
    // The thread owns a share of the attempt, so the attempt outlives a caller that gave up.
    std::thread([attempt, localPath = path.toLocal8Bit(), password = std::move(password),
                 requestedDialect]() mutable {
        attempt->run(localPath, password, requestedDialect);
        --attemptsInFlight;
    }).detach();
    return attempt;
}

void AttachAttempt::run(const QByteArray &path, QString &password, int requestedDialect)
{
    QByteArray dpb(1, char(isc_dpb_version1));
    appendText(dpb, isc_dpb_user_name, QByteArrayLiteral("SYSDBA"));
    QByteArray passwordBytes = password.toUtf8();
    appendText(dpb, isc_dpb_password, passwordBytes);
    wipe(passwordBytes);
    appendNumber(dpb, isc_dpb_sql_dialect, quint32(requestedDialect));
    appendNumber(dpb, isc_dpb_connect_timeout, quint32(attachLimit.count()));

    Handle database(HandleKind::Database);
    ISC_STATUS_ARRAY status = {};
    isc_attach_database(status, static_cast<short>(path.size()), path.constData(), database.ptr(),
                        static_cast<short>(dpb.size()), dpb.constData());
    wipe(dpb);
    // The client takes SIGTERM and SIGINT over at its first attach, even a failed one.
    restoreShutdownSignalHandlers();

    std::optional<FbError> error;
    int workingDialect = requestedDialect;
    if (failed(status)) {
        database.release();
        error = withoutPassword(FbError(status), password);
    } else {
        // A database of a lower dialect than asked for is used in its own.
        const char item = isc_info_db_sql_dialect;
        char answer[16] = {};
        isc_database_info(status, database.ptr(), 1, &item, sizeof answer, answer);
        if (failed(status)) {
            error = FbError(status);
            database.release();
        } else if (const int dialect = databaseDialect(answer, sizeof answer, item); dialect > 0) {
            workingDialect = std::min(requestedDialect, dialect);
        }
    }
    wipe(password);

    const std::lock_guard lock(m_mutex);
    m_database = std::move(database);
    m_workingDialect = workingDialect;
    m_error = std::move(error);
    m_hasEnded = true;
    m_ended.notify_all();
    if (m_onEnd)
        m_onEnd();
}

bool AttachAttempt::waitForEnd(std::chrono::milliseconds limit)
{
    // Looks at the stop request between short waits: a signal handler cannot wake a condition
    // variable, and an attach lasts seconds at most, so this costs nothing that matters.
    constexpr std::chrono::milliseconds step { 50 };
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(m_mutex);
    while (!m_hasEnded && !shutdownRequested()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        m_ended.wait_for(lock, std::min<std::chrono::steady_clock::duration>(step, deadline - now));
    }
    return m_hasEnded;
}

bool AttachAttempt::hasEnded() const
{
    const std::lock_guard lock(m_mutex);
    return m_hasEnded;
}

Handle AttachAttempt::take(int &workingDialect)
{
    const std::lock_guard lock(m_mutex);
    if (m_error) {
        FbError error = *m_error;
        m_error.reset();
        throw error;
    }
    workingDialect = m_workingDialect;
    return std::move(m_database);
}

void AttachAttempt::forgetListener()
{
    const std::lock_guard lock(m_mutex);
    m_onEnd = nullptr;
}

int AttachAttempt::inFlight()
{
    return attemptsInFlight.load();
}

} // namespace FbDetail
