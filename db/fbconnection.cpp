#include "db/fbconnection.h"

#include "db/fbdetail.h"
#include "db/fberror.h"
#include "db/fbquery.h"
#include "db/fbvalue.h"
#include "db/password.h"

#include <algorithm>
#include <ibase.h>
#include <utility>

namespace {

// Seconds an attach waits for a server that does not answer (the client's own default is
// 180, long enough to look like a hang on an unattended board).
constexpr int connectTimeoutSeconds = 10;

const QString notOpenText = QStringLiteral("The database connection is not open");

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

// The value of a one-item database-information answer [item][length16][value...].
QByteArray infoValue(const char *answer, qsizetype size, char item)
{
    if (size < 3 || answer[0] != item)
        return {};
    const qsizetype length = quint8(answer[1]) | (quint8(answer[2]) << 8);
    return QByteArray(answer + 3, qMin(length, size - 3));
}

// Reads an integer of a database-information answer (little-endian, 1 to 4 bytes).
qint32 infoNumber(const QByteArray &value)
{
    return qint32(
        isc_vax_integer(value.constData(), static_cast<short>(qMin<qsizetype>(value.size(), 4))));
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
    for (FbTransaction *transaction : transactions)
        transaction->m_handle.release();
    database.release();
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
    const QString password = installationPassword();
    QByteArray dpb(1, char(isc_dpb_version1));
    appendText(dpb, isc_dpb_user_name, QByteArrayLiteral("SYSDBA"));
    appendText(dpb, isc_dpb_password, password.toUtf8());
    appendNumber(dpb, isc_dpb_sql_dialect, quint32(d->dialect));
    appendNumber(dpb, isc_dpb_connect_timeout, connectTimeoutSeconds);

    const QByteArray path = d->path.toLocal8Bit();
    ISC_STATUS_ARRAY status = {};
    isc_attach_database(status, static_cast<short>(path.size()), path.constData(),
                        d->database.ptr(), static_cast<short>(dpb.size()), dpb.constData());
    dpb.fill('\0');
    if (status[0] == isc_arg_gds && status[1] != 0) {
        d->database.release();
        // The client never quotes the password back; this keeps it so should that change.
        const FbError error(status);
        if (error.message().contains(password))
            throw FbError(QString(error.message()).replace(password, QStringLiteral("********")));
        throw error;
    }

    // A database of a lower dialect than asked for is used in its own.
    const char item = isc_info_db_sql_dialect;
    char answer[16] = {};
    isc_database_info(status, d->database.ptr(), 1, &item, sizeof answer, answer);
    if (status[0] == isc_arg_gds && status[1] != 0) {
        const FbError error(status);
        close();
        throw error;
    }
    const qint32 databaseDialect = infoNumber(infoValue(answer, sizeof answer, item));
    d->workingDialect
        = databaseDialect > 0 ? std::min(d->dialect, int(databaseDialect)) : d->dialect;
}

void FbConnection::close() noexcept
{
    d->closeAll();
}

bool FbConnection::isOpen() const
{
    return !d->database.isNull();
}

bool FbConnection::liveCheck() noexcept
{
    if (!isOpen())
        return false;
    const char item = isc_info_attachment_id;
    char answer[16] = {};
    ISC_STATUS_ARRAY status = {};
    isc_database_info(status, d->database.ptr(), 1, &item, sizeof answer, answer);
    if ((status[0] == isc_arg_gds && status[1] != 0) || answer[0] != item) {
        close();
        return false;
    }
    return true;
}

QString FbConnection::singleValue(const QString &sql)
{
    if (!isOpen())
        throw FbError(notOpenText);
    static const char tpb[] = { isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                isc_tpb_rec_version, isc_tpb_nowait };
    FbDetail::Handle transaction(FbDetail::HandleKind::Transaction);
    ISC_STATUS_ARRAY status = {};
    isc_start_transaction(status, transaction.ptr(), 1, d->database.ptr(), short(sizeof tpb), tpb);
    FbDetail::check(status);
    const FbDetail::ResultSet result = FbDetail::runStatement(*d, transaction.ptr(), sql, {}, 1);
    isc_commit_transaction(status, transaction.ptr());
    FbDetail::check(status);
    if (result.rows.isEmpty() || result.rows.first().isEmpty())
        return {};
    return FbValue::asText(result.rows.first().first());
}

QString FbConnection::siteName()
{
    if (!isOpen())
        throw FbError(notOpenText);
    const char item = isc_info_db_id;
    char answer[1024] = {};
    ISC_STATUS_ARRAY status = {};
    isc_database_info(status, d->database.ptr(), 1, &item, sizeof answer, answer);
    FbDetail::check(status);
    // [count]{[length][bytes]}: string 0 is the database file, string 1 the site.
    const QByteArray value = infoValue(answer, sizeof answer, item);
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
    static const char tpb[] = { isc_tpb_version3, isc_tpb_write, isc_tpb_nowait,
                                isc_tpb_read_committed, isc_tpb_rec_version };
    ISC_STATUS_ARRAY status = {};
    isc_start_transaction(status, m_handle.ptr(), 1, m_connection->database.ptr(),
                          short(sizeof tpb), tpb);
    FbDetail::check(status);
}

void FbTransaction::commit()
{
    if (!isActive())
        return;
    ISC_STATUS_ARRAY status = {};
    isc_commit_transaction(status, m_handle.ptr());
    FbDetail::check(status);
}

void FbTransaction::rollback()
{
    if (!isActive())
        return;
    ISC_STATUS_ARRAY status = {};
    isc_rollback_transaction(status, m_handle.ptr());
    FbDetail::check(status);
}

bool FbTransaction::isActive() const
{
    return !m_handle.isNull();
}
