// AktivniPlaneri is a setting that anyone can edit. Whatever it holds, the planner ids read from
// it are whole numbers that read back the same when written as the options dialog writes them,
// and they enter the schedule statement only as integer literals: the setting adds no
// parameter and changes no other line of the statement.
#include "db/namedparams.h"
#include "db/schedule.h"
#include "fuzzing.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString joined(const QList<qint32> &ids)
{
    QStringList texts;
    for (const qint32 id : ids)
        texts.append(QString::number(id));
    return texts.join(u',');
}

void statementHoldsOnlyLiterals(const QList<qint32> &ids)
{
    static const QStringList unfiltered = scheduleStatement({});
    static const QRegularExpression filter(
        QStringLiteral("^and pl\\.planid in \\(-?[0-9]+(?:,-?[0-9]+)*\\)$"));

    const QStringList lines = scheduleStatement(ids);
    if (ids.isEmpty()) {
        FUZZ_CHECK(lines == unfiltered);
        return;
    }
    FUZZ_CHECK(lines.size() == unfiltered.size() + 1);
    FUZZ_CHECK(lines.first(5) == unfiltered.first(5));
    FUZZ_CHECK(filter.match(lines[5]).hasMatch());
    FUZZ_CHECK(lines.last() == unfiltered.last());
    FUZZ_CHECK(lines[5].mid(lines[5].indexOf(u'(') + 1).chopped(1) == joined(ids));

    const QStringList names = toPositional(lines.join(u'\n')).names;
    FUZZ_CHECK(names == QStringList({ QStringLiteral("time_start"), QStringLiteral("time_end") }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString setting = fuzzText(data, size);
    const QList<qint32> ids = parsePlannerIds(setting);
    FUZZ_CHECK(ids.size() <= setting.count(u',') + 1);
    FUZZ_CHECK(parsePlannerIds(joined(ids)) == ids);
    statementHoldsOnlyLiterals(ids);
    return 0;
}
