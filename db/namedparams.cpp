/*
 * Walks through an SQL text once, turning each :name into "?" and collecting the names in the same
 * order. Each pass of toPositional takes one piece: a quoted run, a comment, a parameter or a
 * single character. Because quotes and comments are taken whole, a colon is tested only outside
 * them.
 */
#include "db/namedparams.h"

namespace {

bool startsName(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The index just past a quoted run that starts at start with quote; a doubled quote inside
// stands for itself. An unterminated run ends with the text.
qsizetype skipQuoted(const QString &sql, qsizetype start, QChar quote)
{
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql.at(i) == quote) {
            if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

} // namespace

PositionalStatement toPositional(const QString &sql)
{
    PositionalStatement result;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        // The null character stands in at the end of the text, so a last colon, dash or slash is
        // copied as it is.
        const QChar following = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            end = skipQuoted(sql, i, c);
        } else if (c == QLatin1Char('-') && following == QLatin1Char('-')) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? sql.size() : end;
        } else if (c == QLatin1Char('/') && following == QLatin1Char('*')) {
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? sql.size() : end + 2;
        } else if (c == QLatin1Char(':') && startsName(following)) {
            // In "a = :id" the colon is at 4 and end stops at 7, which gives the name "id" and the
            // text "a = ?".
            end = i + 2;
            while (end < sql.size() && continuesName(sql.at(end)))
                ++end;
            result.names.append(sql.mid(i + 1, end - i - 1));
            result.sql.append(QLatin1Char('?'));
            i = end;
            continue;
        }
        result.sql.append(QStringView(sql).mid(i, end - i));
        i = end;
    }
    return result;
}
