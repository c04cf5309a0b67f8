/*
 * Runs a statement with named parameters and serves its rows from memory. setStatement turns the
 * names into positions, setParamByName fills in values by position, and open sends both to the
 * server and stores the result. Moving between rows and reading fields then work on m_rows and
 * m_current alone. Parameters can therefore be set only after the statement, and columns read only
 * after open.
 */
#include "db/fbquery.h"

#include "db/calllimits.h"
#include "db/fbconnection.h"
#include "db/fbdetail.h"
#include "db/fberror.h"
#include "db/fbstatement.h"
#include "db/fbvalue.h"
#include "db/namedparams.h"

#include <algorithm>
#include <limits>

// Keeps the connection's state rather than the FbConnection, because the state stays at its
// address when the connection is moved.
FbQuery::FbQuery(FbConnection &connection, FbTransaction &transaction)
    : m_connection(connection.d.get())
    , m_transaction(&transaction)
{
    m_connection->queries.push_back(this);
}

FbQuery::~FbQuery()
{
    // The state outlives this query here, and its list must not keep a pointer to a destroyed one.
    if (m_connection)
        std::erase(m_connection->queries, this);
}

void FbQuery::setStatement(const QStringList &lines)
{
    close();
    m_lines = lines;
    PositionalStatement positional = toPositional(m_lines.join(QLatin1Char('\n')));
    m_positionalSql = std::move(positional.sql);
    m_paramNames = std::move(positional.names);
    // One null value per placeholder, so an index into m_paramNames is valid here too.
    m_paramValues = QList<QDateTime>(m_paramNames.size());
}

QStringList FbQuery::statement() const
{
    return m_lines;
}

void FbQuery::setParamByName(const QString &name, const QDateTime &value)
{
    bool found = false;
    // The loop runs to the end because a name used twice, as in a >= :d AND b < :d, has two
    // entries.
    for (qsizetype i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_paramValues[i] = value;
            found = true;
        }
    }
    if (!found)
        throw FbError(QStringLiteral("The statement has no parameter %1").arg(name));
}

void FbQuery::open(std::chrono::milliseconds limit)
{
    close();
    if (!m_connection || m_connection->database.isNull())
        throw FbError(QStringLiteral("The database connection is not open"));
    if (!m_transaction || !m_transaction->isActive())
        throw FbError(QStringLiteral("The transaction of the query is not active"));
    FbDetail::ResultSet result = m_connection->bounded(limit, [this] {
        return FbDetail::runStatement(*m_connection, m_transaction->m_handle.ptr(), m_positionalSql,
                                      m_paramValues, std::numeric_limits<qsizetype>::max());
    });
    // Reached only when the whole read succeeded; an exception before this leaves the query closed
    // and without rows.
    m_columns = std::move(result.columns);
    m_rows = std::move(result.rows);
    m_current = 0;
    m_open = true;
}

// The statement and its parameter values stay, so the query can be opened again as it is.
void FbQuery::close() noexcept
{
    m_open = false;
    m_columns.clear();
    m_rows.clear();
    m_current = 0;
}

bool FbQuery::isOpen() const
{
    return m_open;
}

void FbQuery::first()
{
    m_current = 0;
}

void FbQuery::next()
{
    // Stops one past the last row: with 3 rows m_current goes 0, 1, 2, 3 and stays at 3, where
    // eof() is true.
    if (m_current < m_rows.size())
        ++m_current;
}

bool FbQuery::eof() const
{
    return m_current >= m_rows.size();
}

bool FbQuery::isEmpty() const
{
    return m_rows.isEmpty();
}

qsizetype FbQuery::rowCount() const
{
    return m_rows.size();
}

qsizetype FbQuery::columnIndex(const QString &name) const
{
    if (!m_open)
        throw FbError(QStringLiteral("The query is not open"));
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw FbError(QStringLiteral("The query has no column %1").arg(name));
}

const QVariant &FbQuery::field(const QString &name) const
{
    // Looked up before the row check, so a closed query is reported as not open rather than as
    // standing on no row.
    const qsizetype column = columnIndex(name);
    if (eof())
        throw FbError(QStringLiteral("The query stands on no row"));
    return m_rows.at(m_current).at(column);
}

QString FbQuery::fieldAsText(const QString &name) const
{
    return FbValue::asText(field(name));
}

qint32 FbQuery::fieldAsInteger(const QString &name) const
{
    return FbValue::asInteger(field(name), name);
}

QDateTime FbQuery::fieldAsDateTime(const QString &name) const
{
    return FbValue::asDateTime(field(name), name);
}

bool FbQuery::locate(const QString &column, const QString &text)
{
    // Resolved once before the search, so an unknown column raises even when there are no rows.
    const qsizetype index = columnIndex(column);
    // Searches from the first row, wherever the query stands; a NULL compares as empty text.
    const auto match
        = std::find_if(m_rows.cbegin(), m_rows.cend(), [&](const QList<QVariant> &row) {
              return FbValue::asText(row.at(index)) == text;
          });
    if (match == m_rows.cend())
        return false;
    m_current = match - m_rows.cbegin();
    return true;
}
