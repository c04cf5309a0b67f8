// Running one statement through the client's XSQLDA interface: prepare, bind timestamps,
// execute, fetch, with every buffer owned here and the statement handle dropped on the way out.

#include "db/fbstatement.h"

#include "db/fbdetail.h"
#include "db/fberror.h"
#include "platform/cp1250.h"

#include <cstring>
#include <ibase.h>
#include <memory>

namespace FbDetail {

namespace {

    // Days between the client's day 0 (1858-11-17) and the Julian day 0.
    constexpr qint64 julianDayOfDateZero = 2400001;
    // The client's time of day counts 1/10000 s.
    constexpr qint64 timeUnitsPerMs = ISC_TIME_SECONDS_PRECISION / 1000;

    // An XSQLDA of n variables in storage that ends with it.
    class Sqlda
    {
    public:
        // sqln tells the client how many variables fit and version which layout to fill in, so
        // both must be set before the block goes to prepare or describe.
        explicit Sqlda(int n)
            : m_storage(std::make_unique<char[]>(XSQLDA_LENGTH(n)))
        {
            // Zeroing leaves each sqldata and sqlind null until Buffers::allocate or the parameter
            // loop of runStatement points them at real storage.
            std::memset(m_storage.get(), 0, XSQLDA_LENGTH(n));
            get()->version = SQLDA_VERSION1;
            get()->sqln = ISC_SHORT(n);
        }
        XSQLDA *get() { return reinterpret_cast<XSQLDA *>(m_storage.get()); }

    private:
        std::unique_ptr<char[]> m_storage;
    };

    QString columnName(const XSQLVAR &var)
    {
        // The alias is a counted field, so its length goes along instead of relying on a
        // terminating zero.
        return fromCp1250(QByteArrayView(var.aliasname, var.aliasname_length));
    }

    // Room for one value of the variable's type, or 0 when this layer does not read the type.
    std::size_t valueSize(const XSQLVAR &var)
    {
        // The lowest bit of sqltype only says whether the column may be NULL. Masking it off lets
        // SQL_LONG and SQL_LONG + 1 share one case.
        switch (var.sqltype & ~1) {
        case SQL_TEXT:
            return std::size_t(var.sqllen);
        case SQL_VARYING:
            // sqllen counts the text alone, and the length stored in front of it needs room of its
            // own: a VARCHAR with sqllen 20 takes 22 bytes.
            return std::size_t(var.sqllen) + sizeof(ISC_USHORT);
        case SQL_SHORT:
            return sizeof(ISC_SHORT);
        case SQL_LONG:
            return sizeof(ISC_LONG);
        case SQL_INT64:
            return sizeof(ISC_INT64);
        case SQL_FLOAT:
            return sizeof(float);
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return sizeof(double);
        case SQL_TIMESTAMP:
            return sizeof(ISC_TIMESTAMP);
        case SQL_TYPE_DATE:
            return sizeof(ISC_DATE);
        case SQL_TYPE_TIME:
            return sizeof(ISC_TIME);
        case SQL_BOOLEAN:
            return sizeof(FB_BOOLEAN);
        default:
            // runStatement takes 0 as a refusal and raises an error before any row is fetched.
            return 0; // blobs, arrays
        }
    }

    template<typename T> T load(const char *data)
    {
        // Copying the bytes instead of casting the pointer keeps the read valid whatever type the
        // buffer was declared with.
        T value;
        std::memcpy(&value, data, sizeof value);
        return value;
    }

    QDate dateOf(ISC_DATE date)
    {
        // Day 0 becomes Julian day 2400001, and day 1 becomes 2400002, which is 1858-11-18.
        return QDate::fromJulianDay(qint64(date) + julianDayOfDateZero);
    }

    QTime timeOf(ISC_TIME time)
    {
        // The division drops what is finer than a millisecond: 123456 units become 12345 ms, or
        // 00:00:12.345.
        return QTime::fromMSecsSinceStartOfDay(int(time / timeUnitsPerMs));
    }

    // A scaled integer (NUMERIC, DECIMAL) written out exactly, e.g. 1250 with scale -2 as "12.50".
    QString scaledText(qint64 value, int scale)
    {
        // A positive scale appends zeros, so 12 with scale 2 gives "1200".
        if (scale >= 0) {
            QString text = QString::number(value);
            return scale == 0 ? text : text + QString(scale, QLatin1Char('0'));
        }
        const bool negative = value < 0;
        // The sign is taken off the text rather than by negating the number, because the smallest
        // qint64 has no positive counterpart.
        QString digits = QString::number(value).remove(QLatin1Char('-'));
        const int decimals = -scale;
        // Pads until one digit is left before the point. For -5 with scale -2, "5" becomes "005",
        // the point goes in at index 1, and the result is "-0.05".
        if (digits.size() <= decimals)
            digits.prepend(QString(decimals - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
        return negative ? QLatin1Char('-') + digits : digits;
    }

    QVariant integerValue(qint64 value, int scale)
    {
        // A scaled value stays text so that no decimal is lost in a double; only a plain integer
        // is stored as a number.
        return scale == 0 ? QVariant(value) : QVariant(scaledText(value, scale));
    }

    QVariant readValue(const XSQLVAR &var)
    {
        // The indicator counts only when the type's lowest bit is set; a negative one means NULL,
        // and sqldata is then not read.
        if ((var.sqltype & 1) && *var.sqlind < 0)
            return {};
        const char *data = var.sqldata;
        switch (var.sqltype & ~1) {
        case SQL_TEXT: {
            // CHAR comes padded to its length; the padding is no part of the value.
            qsizetype length = var.sqllen;
            while (length > 0 && data[length - 1] == ' ')
                --length;
            return fromCp1250(QByteArrayView(data, length));
        }
        case SQL_VARYING: {
            // The length is read from the buffer and capped at sqllen, so the view cannot reach
            // past the room that valueSize reserved.
            const auto length = load<ISC_USHORT>(data);
            return fromCp1250(
                QByteArrayView(data + sizeof(ISC_USHORT), qMin<qsizetype>(length, var.sqllen)));
        }
        case SQL_SHORT:
            return integerValue(load<ISC_SHORT>(data), var.sqlscale);
        case SQL_LONG:
            return integerValue(load<ISC_LONG>(data), var.sqlscale);
        case SQL_INT64:
            return integerValue(load<ISC_INT64>(data), var.sqlscale);
        case SQL_FLOAT:
            return double(load<float>(data));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return load<double>(data);
        case SQL_TIMESTAMP: {
            const auto stamp = load<ISC_TIMESTAMP>(data);
            return QDateTime(dateOf(stamp.timestamp_date), timeOf(stamp.timestamp_time));
        }
        case SQL_TYPE_DATE:
            return dateOf(load<ISC_DATE>(data));
        case SQL_TYPE_TIME:
            return timeOf(load<ISC_TIME>(data));
        case SQL_BOOLEAN:
            return load<FB_BOOLEAN>(data) != 0;
        }
        // runStatement has already refused types outside these cases, because valueSize gives 0
        // for them. A type added to one switch must be added to the other.
        return {};
    }

    // The inverse of dateOf and timeOf, for valid values only. Date and time are taken as they
    // stand, without a time zone conversion; one second past midnight is 1000 ms and becomes 10000
    // units.
    ISC_TIMESTAMP timestampOf(const QDateTime &value)
    {
        ISC_TIMESTAMP stamp;
        stamp.timestamp_date = ISC_DATE(value.date().toJulianDay() - julianDayOfDateZero);
        stamp.timestamp_time = ISC_TIME(value.time().msecsSinceStartOfDay() * timeUnitsPerMs);
        return stamp;
    }

    // Buffers of the variables of an SQLDA: one block, each value at an 8-byte boundary.
    class Buffers
    {
    public:
        // Works out all offsets before the block is sized, since pointers taken while it still
        // grew would go stale. The SQLDA then points into this object, which must outlive the
        // fetches and not be allocated again in between.
        void allocate(XSQLDA *sqlda, const std::vector<std::size_t> &sizes)
        {
            std::vector<std::size_t> offsets;
            std::size_t total = 0;
            for (std::size_t size : sizes) {
                offsets.push_back(total);
                // Rounds up to a multiple of 8: sizes 5 and 4 get offsets 0 and 8 and a total of
                // 16.
                total += (size + 7) / 8 * 8;
            }
            m_data.assign(total / 8 + 1, 0);
            m_indicators.assign(sizes.size(), 0);
            char *base = reinterpret_cast<char *>(m_data.data());
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                sqlda->sqlvar[i].sqldata = base + offsets[i];
                sqlda->sqlvar[i].sqlind = &m_indicators[i];
            }
        }

    private:
        std::vector<qint64> m_data;
        std::vector<ISC_SHORT> m_indicators;
    };

} // namespace

// The vector holds an error only if it starts with isc_arg_gds and the code after it is not 0.
// Call this straight after each client call, before the next one overwrites the vector.
void check(const std::intptr_t *status)
{
    if (status[0] == isc_arg_gds && status[1] != 0)
        throw FbError(status);
}

// A statement without output columns returns an empty ResultSet. With maxRows 0 the statement is
// still executed and its column names are returned, but no row is fetched.
ResultSet runStatement(ConnectionState &connection, RawHandle *transaction, const QString &sql,
                       const QList<QDateTime> &params, qsizetype maxRows)
{
    ISC_STATUS_ARRAY status = {};
    const auto dialect = static_cast<unsigned short>(connection.workingDialect);
    Handle statement(HandleKind::Statement);
    isc_dsql_allocate_statement(status, connection.database.ptr(), statement.ptr());
    check(status);

    const QByteArray text = toCp1250(sql);
    // The client takes the length as 16 bits, and the cast below would wrap a longer one: 65537
    // would become 1. The limit applies to the encoded bytes, not to the characters of sql.
    if (text.size() > 0xFFFF)
        throw FbError(QStringLiteral("The statement is too long"));
    auto output = std::make_unique<Sqlda>(16);
    isc_dsql_prepare(status, transaction, statement.ptr(), static_cast<unsigned short>(text.size()),
                     text.constData(), dialect, output->get());
    check(status);
    // Prepare reports the true column count in sqld even when the 16 variables do not suffice. For
    // 20 columns a block of 20 is made and described again, with no second prepare.
    if (output->get()->sqld > output->get()->sqln) {
        output = std::make_unique<Sqlda>(output->get()->sqld);
        isc_dsql_describe(status, statement.ptr(), dialect, output->get());
        check(status);
    }

    // Parameters: the statement's "?" are described here as timestamps, the only type the
    // program binds, so no describe request goes to the server.
    Sqlda input(qMax<int>(1, int(params.size())));
    // Both vectors get their full size here because the variables point at their elements; they
    // must neither grow nor go away before execute returns.
    std::vector<ISC_TIMESTAMP> stamps(std::size_t(params.size()));
    std::vector<ISC_SHORT> nulls(std::size_t(params.size()));
    input.get()->sqld = ISC_SHORT(params.size());
    for (qsizetype i = 0; i < params.size(); ++i) {
        XSQLVAR &var = input.get()->sqlvar[i];
        // The added 1 marks the parameter as nullable, so that the client looks at its indicator.
        var.sqltype = SQL_TIMESTAMP + 1;
        var.sqllen = sizeof(ISC_TIMESTAMP);
        // An invalid date and time binds NULL through the indicator -1, and its stamp stays zero.
        nulls[i] = params[i].isValid() ? 0 : -1;
        if (params[i].isValid())
            stamps[i] = timestampOf(params[i]);
        var.sqldata = reinterpret_cast<char *>(&stamps[i]);
        var.sqlind = &nulls[i];
    }
    isc_dsql_execute(status, transaction, statement.ptr(), dialect,
                     params.isEmpty() ? nullptr : input.get());
    check(status);

    ResultSet result;
    XSQLDA *out = output->get();
    if (out->sqld == 0)
        return result;
    std::vector<std::size_t> sizes;
    for (int i = 0; i < out->sqld; ++i) {
        const XSQLVAR &var = out->sqlvar[i];
        result.columns.append(columnName(var));
        sizes.push_back(valueSize(var));
        // Types are known only from the description, so this refusal comes after execute and
        // before the first fetch.
        if (sizes.back() == 0)
            throw FbError(QStringLiteral("Column %1 has a type this program does not read")
                              .arg(result.columns.last()));
    }
    Buffers buffers;
    buffers.allocate(out, sizes);
    // Fetching stops at maxRows without asking whether more rows follow, so a full result may not
    // be the whole one.
    while (result.rows.size() < maxRows) {
        const ISC_STATUS fetched = isc_dsql_fetch(status, statement.ptr(), dialect, out);
        // 100 is the client's answer for the end of the rows, not an error, so it is tested before
        // the status vector.
        if (fetched == 100)
            break;
        check(status);
        QList<QVariant> row;
        row.reserve(out->sqld);
        // Each value is copied out into a QVariant, because the next fetch writes into the same
        // buffers.
        for (int i = 0; i < out->sqld; ++i)
            row.append(readValue(out->sqlvar[i]));
        result.rows.append(std::move(row));
    }
    return result;
}

} // namespace FbDetail
