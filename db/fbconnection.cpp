#include "db/fbconnection.h"

#include "db/calllimits.h"
#include "db/fbdetail.h"
#include "db/fberror.h"
#include "db/fbquery.h"
#include "db/fbvalue.h"
#include "db/password.h"
#include "platform/logging.h"
#include "platform/shutdownrequest.h"

#include <algorithm>
#include <ibase.h>
#include <utility>

namespace {

// How long open() waits for its attach: the client's connect timeout plus room for looking up the
// server's name, which that timeout does not cover.
constexpr std::chrono::milliseconds attachWaitLimit = attachLimit + std::chrono::seconds(2);

const QString notOpenText = QStringLiteral("The database connection is not open");

// The value of a one-item database-information answer [item][length16][value...].
QByteArray infoValue(const char *answer, qsizetype size, char item)
{
    if (size < 3 || answer[0] != item)
        return {};
    const qsizetype length = quint8(answer[1]) | (quint8(answer[2]) << 8);
    return QByteArray(answer + 3, qMin(length, size - 3));
}

} // namespace

namespace FbDetail {

ConnectionState::~ConnectionState()
{
    closeAll();
    for (FbTransaction *transaction : transactions)
        transaction->m_connection = nullptr;
    for (FbQuery *query : queries)
        query->m_connection = nullptr;
}

void ConnectionState::closeAll() noexcept
{
    for (FbQuery *query : queries)
        query->close();
    if (attempt) {
        // Whatever it brings is detached when the attempt goes.
        attempt->forgetListener();
        attempt.reset();
    }
    if (!database.isNull()) {
        const CallWatch watch(database.raw(), closeCallLimit);
        for (FbTransaction *transaction : transactions)
            transaction->m_handle.release();
        database.release();
    }
    workingDialect = dialect;
}

void ConnectionState::forgetTransaction(FbTransaction *transaction) noexcept
{
    std::erase(transactions, transaction);
    for (FbQuery *query : queries) {
        if (query->m_transaction == transaction)
            query->m_transaction = nullptr;
    }
}

void ConnectionState::lose(const FbError &reason) noexcept
{
    if (database.isNull())
        return;
    qCWarning(lcDb).noquote() << "Lost the connection to" << path << "-" << reason.firstLine();
    closeAll();
}

void ConnectionState::callAborted(std::chrono::milliseconds limit)
{
    const FbCallAborted error(
        shutdownRequested()
            ? QStringLiteral("The database call was cut short: the program is stopping")
            : QStringLiteral("The database server did not answer within %1 s")
                  .arg(double(limit.count()) / 1000.0));
    lose(error);
    throw error;
}

} // namespace FbDetail

FbConnection::FbConnection(int dialect)
    : d(std::make_unique<FbDetail::ConnectionState>(dialect))
{ }

FbConnection::~FbConnection() = default;

FbConnection::FbConnection(FbConnection &&other) noexcept
    : d(std::exchange(other.d, std::make_unique<FbDetail::ConnectionState>(other.d->dialect)))
{ }

FbConnection &FbConnection::operator=(FbConnection &&other) noexcept
{
    if (this != &other) {
        auto fresh = std::make_unique<FbDetail::ConnectionState>(other.d->dialect);
        d = std::exchange(other.d, std::move(fresh));
    }
    return *this;
}

void FbConnection::setPath(const QString &path)
{
    if (path == d->path)
        return;
    close();
    d->path = path;
}

QString FbConnection::path() const
{
    return d->path;
}

void FbConnection::open()
{
    if (isOpen())
        return;
    if (!d->attempt)
        d->attempt = FbDetail::AttachAttempt::start(d->path, installationPassword(), d->dialect);
    if (!d->attempt->waitForEnd(attachWaitLimit)) {
        // Given up on: the attempt goes on by itself and detaches whatever it brings, and the
        // connection is free for the next attempt (nobody would ever hear of this one's end).
        d->attempt->forgetListener();
        d->attempt.reset();
        if (shutdownRequested())
            throw FbCallAborted(
                QStringLiteral("The attach was cut short: the program is stopping"));
        throw FbCallAborted(QStringLiteral("The database server did not answer within %1 s")
                                .arg(attachWaitLimit.count() / 1000));
    }
    takeBackgroundOpen();
}

bool FbConnection::openInBackground(std::function<void()> onEnd)
{
    if (isOpen() || d->attempt)
        return false;
    d->attempt = FbDetail::AttachAttempt::start(d->path, installationPassword(), d->dialect,
                                                std::move(onEnd));
    return true;
}

bool FbConnection::isOpening() const
{
    return d->attempt != nullptr;
}

bool FbConnection::takeBackgroundOpen()
{
    if (!d->attempt || !d->attempt->hasEnded())
        return false;
    const std::shared_ptr<FbDetail::AttachAttempt> attempt = std::move(d->attempt);
    int workingDialect = d->dialect;
    FbDetail::Handle database = attempt->take(workingDialect);
    if (database.isNull())
        return false;
    d->database = std::move(database);
    d->workingDialect = workingDialect;
    return true;
}

int FbConnection::attachesInFlight()
{
    return FbDetail::AttachAttempt::inFlight();
}

void FbConnection::close() noexcept
{
    d->closeAll();
}

void FbConnection::abandon() noexcept
{
    if (isOpen()) {
        ISC_STATUS_ARRAY status = {};
        FbDetail::RawHandle handle = d->database.raw();
        fb_cancel_operation(status, &handle, fb_cancel_abort);
    }
    close();
}

bool FbConnection::isOpen() const
{
    return !d->database.isNull();
}

bool FbConnection::liveCheck() noexcept
{
    if (!isOpen())
        return false;
    try {
        d->bounded(shortCallLimit, [this] {
            const char item = isc_info_attachment_id;
            char answer[16] = {};
            ISC_STATUS_ARRAY status = {};
            isc_database_info(status, d->database.ptr(), 1, &item, sizeof answer, answer);
            FbDetail::check(status);
            if (answer[0] != item)
                throw FbError(QStringLiteral("The server gave no attachment number"));
        });
        return true;
    } catch (const FbError &error) {
        d->lose(error);
    } catch (...) {
        d->closeAll();
    }
    return false;
}

QString FbConnection::singleValue(const QString &sql)
{
    if (!isOpen())
        throw FbError(notOpenText);
    const FbDetail::ResultSet result = d->bounded(shortCallLimit, [&] {
        static const char tpb[] = { isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_nowait };
        FbDetail::Handle transaction(FbDetail::HandleKind::Transaction);
        ISC_STATUS_ARRAY status = {};
        isc_start_transaction(status, transaction.ptr(), 1, d->database.ptr(), short(sizeof tpb),
                              tpb);
        FbDetail::check(status);
        FbDetail::ResultSet rows = FbDetail::runStatement(*d, transaction.ptr(), sql, {}, 1);
        isc_commit_transaction(status, transaction.ptr());
        FbDetail::check(status);
        return rows;
    });
    if (result.rows.isEmpty() || result.rows.first().isEmpty())
        return {};
    return FbValue::asText(result.rows.first().first());
}

QString FbConnection::siteName()
{
    if (!isOpen())
        throw FbError(notOpenText);
    const QByteArray value = d->bounded(shortCallLimit, [this] {
        const char item = isc_info_db_id;
        char answer[1024] = {};
        ISC_STATUS_ARRAY status = {};
        isc_database_info(status, d->database.ptr(), 1, &item, sizeof answer, answer);
        FbDetail::check(status);
        return infoValue(answer, sizeof answer, item);
    });
    // [count]{[length][bytes]}: string 0 is the database file, string 1 the site.
    qsizetype at = 1;
    for (int index = 0; value.size() > 0 && index < quint8(value.at(0)) && at < value.size();
         ++index) {
        const qsizetype length = quint8(value.at(at));
        if (index == 1)
            return QString::fromLocal8Bit(value.mid(at + 1, length));
        at += 1 + length;
    }
    return {};
}

FbTransaction::FbTransaction(FbConnection &connection)
    : m_connection(connection.d.get())
{
    m_connection->transactions.push_back(this);
}

FbTransaction::~FbTransaction()
{
    m_handle.release();
    if (m_connection)
        m_connection->forgetTransaction(this);
}

void FbTransaction::start()
{
    if (isActive())
        return;
    if (!m_connection || m_connection->database.isNull())
        throw FbError(notOpenText);
    // Read only and read committed: the board never writes, and such a transaction does not
    // hold back the oldest active transaction of the workshop's database, however long it runs.
    static const char tpb[] = { isc_tpb_version3, isc_tpb_read, isc_tpb_nowait,
                                isc_tpb_read_committed, isc_tpb_rec_version };
    m_connection->bounded(shortCallLimit, [this] {
        ISC_STATUS_ARRAY status = {};
        isc_start_transaction(status, m_handle.ptr(), 1, m_connection->database.ptr(),
                              short(sizeof tpb), tpb);
        FbDetail::check(status);
    });
}

void FbTransaction::commit()
{
    if (!isActive())
        return;
    m_connection->bounded(shortCallLimit, [this] {
        ISC_STATUS_ARRAY status = {};
        isc_commit_transaction(status, m_handle.ptr());
        FbDetail::check(status);
    });
}

void FbTransaction::rollback()
{
    if (!isActive())
        return;
    m_connection->bounded(shortCallLimit, [this] {
        ISC_STATUS_ARRAY status = {};
        isc_rollback_transaction(status, m_handle.ptr());
        FbDetail::check(status);
    });
}

bool FbTransaction::isActive() const
{
    return !m_handle.isNull();
}
