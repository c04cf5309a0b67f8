// Statements with named parameters are the board's own, but the scanner must not fault or lose
// track on any text. Each ":name" outside literals, quoted identifiers and comments becomes one
// "?", and nothing else changes: the statement is shorter by exactly the names, holds one more
// "?" per name, and a second pass finds no name left.
#include "db/namedparams.h"
#include "fuzzing.h"

namespace {

bool isName(const QString &name)
{
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == u'_'))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = fuzzText(data, size);
    const PositionalStatement positional = toPositional(sql);

    qsizetype nameLength = 0;
    for (const QString &name : positional.names) {
        FUZZ_CHECK(isName(name));
        nameLength += name.size();
    }
    FUZZ_CHECK(positional.sql.size() == sql.size() - nameLength);
    FUZZ_CHECK(positional.sql.count(u'?') == sql.count(u'?') + positional.names.size());

    const PositionalStatement again = toPositional(positional.sql);
    FUZZ_CHECK(again.names.isEmpty());
    FUZZ_CHECK(again.sql == positional.sql);
    return 0;
}
