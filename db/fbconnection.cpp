#include "db/fbconnection.h"

#include "db/calllimits.h"
#include "db/fbdetail.h"
#include "db/fberror.h"
#include "db/fbquery.h"
#include "db/fbstatement.h"
#include "db/fbvalue.h"
#include "db/helperthread.h"
#include "db/password.h"
#include "platform/logging.h"
#include "platform/shutdownsignals.h"

#include <algorithm>
#include <ibase.h>
#include <memory>
#include <optional>
#include <utility>

namespace {

const QString notOpenText = QStringLiteral("The database connection is not open");

// One database-information request over the attachment, bounded like every call: the value of
// its answer [item][length16][value...]. Raises FbError when the server gives no such item.
QByteArray databaseInfo(FbDetail::ConnectionState &connection, char item)
{
    return connection.bounded(shortCallLimit, [&connection, item] {
        char answer[1024] = {};
        ISC_STATUS_ARRAY status = {};
        isc_database_info(status, connection.database.ptr(), 1, &item, sizeof answer, answer);
        FbDetail::check(status);
        if (answer[0] != item)
            throw FbError(QStringLiteral("The server gave no answer to an information request"));
        const qsizetype length = quint8(answer[1]) | (quint8(answer[2]) << 8);
        return QByteArray(answer + 3, qMin<qsizetype>(length, qsizetype(sizeof answer) - 3));
    });
}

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

void wipe(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

// The client never quotes the password back; this keeps it so should that change.
FbError withoutPassword(const FbError &error, const QString &password)
{
    if (password.isEmpty() || !error.message().contains(password))
        return error;
    return FbError(QString(error.message()).replace(password, QStringLiteral("********")));
}

// What an attach on a helper thread brings: shared with the helper, which may finish it after
// the caller has gone on. Its error is read on the helper: the texts of a status vector are the
// client's, held for the thread that made the call.
struct Attachment
{
    FbDetail::Handle database { FbDetail::HandleKind::Database };
    std::optional<FbError> error;
};

// Attaches to path as SYSDBA in the dialect, without a connection character set, with the
// client's connect timeout set to attachLimit. The attach runs on a helper thread and is waited
// for at most attachCallLimit (db/helperthread.h): one the server has not answered by then is
// left behind, counts as a server that cannot be reached, and the attachment it may still bring
// is let go at once. The password is wiped from the request as soon as the client has it.
FbDetail::Handle attach(const QString &path, const QString &password, int dialect)
{
    FbDetail::checkCallThread();
    if (FbDetail::callsStoppedOnThisThread())
        throw FbCallAborted(QStringLiteral("No attach: the board is stopping"));
    QByteArray dpb(1, char(isc_dpb_version1));
    appendText(dpb, isc_dpb_user_name, QByteArrayLiteral("SYSDBA"));
    QByteArray passwordBytes = password.toUtf8();
    appendText(dpb, isc_dpb_password, passwordBytes);
    wipe(passwordBytes);
    appendNumber(dpb, isc_dpb_sql_dialect, quint32(dialect));
    appendNumber(dpb, isc_dpb_connect_timeout, quint32(attachLimit.count()));

    const auto attachment = std::make_shared<Attachment>();
    const FbDetail::HelperThread::End end = FbDetail::HelperThread::run(
        [attachment, localPath = path.toLocal8Bit(), dpb]() mutable {
            ISC_STATUS_ARRAY status = {};
            isc_attach_database(status, static_cast<short>(localPath.size()), localPath.constData(),
                                attachment->database.ptr(), static_cast<short>(dpb.size()),
                                dpb.constData());
            wipe(dpb);
            if (status[0] == isc_arg_gds && status[1] != 0)
                attachment->error.emplace(status);
            // The client takes SIGTERM and SIGINT over at its first attach, even a failed one.
            restoreShutdownSignalHandlers();
        },
        [attachment] { attachment->database.release(); }, attachCallLimit);
    wipe(dpb);
    const auto unreachable = [&path](const QString &why) {
        return FbError(QStringLiteral("No attach to %1: %2").arg(path, why), { isc_network_error });
    };
    switch (end) {
    case FbDetail::HelperThread::End::InTime:
        break;
    case FbDetail::HelperThread::End::TimedOut:
        throw unreachable(QStringLiteral("the server did not answer within %1 s")
                              .arg(double(attachCallLimit.count()) / 1000.0));
    case FbDetail::HelperThread::End::Stopped:
        throw FbCallAborted(QStringLiteral("The attach was cut short: the board is stopping"));
    case FbDetail::HelperThread::End::NotStarted:
        throw unreachable(QStringLiteral("%1 earlier attaches are still waiting for their servers")
                              .arg(FbDetail::HelperThread::mostLeftBehind));
    }
    if (attachment->error)
        throw withoutPassword(*attachment->error, password);
    return std::move(attachment->database);
}

// The SQL dialect in the value of its information request; 0 when the value holds none.
int dialectOf(const QByteArray &value)
{
    if (value.isEmpty())
        return 0;
    return int(
        isc_vax_integer(value.constData(), static_cast<short>(qMin<qsizetype>(value.size(), 4))));
}

// Breaks the attachment's line at the client's end: its calls return at once, and so does its
// detach.
void cutLine(FbDetail::RawHandle handle) noexcept
{
    ISC_STATUS_ARRAY status = {};
    fb_cancel_operation(status, &handle, fb_cancel_abort);
}

// Lets go of an attachment that no watch is on any more. The detach waits for the server, so it
// runs on a helper thread and is left behind when the server does not answer within
// closeCallLimit. Without a helper (too many are left behind already) the line is cut first, and
// the client lets go without waiting.
void detach(FbDetail::Handle database) noexcept
{
    std::shared_ptr<FbDetail::Handle> attachment;
    try {
        attachment = std::make_shared<FbDetail::Handle>(std::move(database));
        if (FbDetail::HelperThread::run([attachment] { attachment->release(); }, [] {},
                                        closeCallLimit)
            != FbDetail::HelperThread::End::NotStarted)
            return;
    } catch (...) {
        // No helper could be made.
    }
    FbDetail::Handle &held = attachment ? *attachment : database;
    cutLine(held.raw());
    held.release();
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
    if (!database.isNull()) {
        CallWatch watch(database.raw(), closeCallLimit);
        for (FbTransaction *transaction : transactions)
            transaction->m_handle.release();
        // The watch ends before the attachment goes.
        if (watch.finish() == CallWatch::End::InTime)
            detach(std::move(database));
        else
            database.release(); // the line is cut: the client lets go without the server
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

void ConnectionState::callAborted(CallWatch::End end, std::chrono::milliseconds limit)
{
    const FbCallAborted error(
        end == CallWatch::End::Stopped
            ? QStringLiteral("The database call was cut short: the board is stopping")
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

void FbConnection::setPassword(const std::optional<QString> &password)
{
    d->password = password;
}

void FbConnection::open()
{
    if (isOpen())
        return;
    d->database = attach(d->path, d->password ? *d->password : installationPassword(), d->dialect);
    // A database of a lower dialect than asked for is used in its own.
    d->workingDialect = d->dialect;
    try {
        const int dialect = dialectOf(databaseInfo(*d, isc_info_db_sql_dialect));
        if (dialect > 0)
            d->workingDialect = std::min(d->dialect, dialect);
    } catch (...) {
        close();
        throw;
    }
}

void FbConnection::close() noexcept
{
    d->closeAll();
}

void FbConnection::abandon() noexcept
{
    if (isOpen()) {
        FbDetail::checkCallThread();
        cutLine(d->database.raw());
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
        databaseInfo(*d, isc_info_attachment_id);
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
    const QByteArray value = databaseInfo(*d, isc_info_db_id);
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
    // An active transaction belongs to an open connection (closing one releases its
    // transactions first). Its rollback is bounded like every other call: nothing is lost when
    // it is cut short, the transaction only read.
    if (isActive() && m_connection) {
        FbDetail::CallWatch watch(m_connection->database.raw(), closeCallLimit);
        m_handle.release();
        if (watch.finish() != FbDetail::CallWatch::End::InTime)
            m_connection->closeAll();
    }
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
