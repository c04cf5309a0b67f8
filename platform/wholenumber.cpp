#include "platform/wholenumber.h"

#include <limits>

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// The digits as an unsigned magnitude; nullopt for no digits, a character that is not a digit
// of the base, or a magnitude above limit.
std::optional<quint64> parseDigits(QStringView digits, int base, quint64 limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 magnitude = 0;
    for (const QChar c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0 || magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    return magnitude;
}

} // namespace

std::optional<qint64> parseWholeNumber(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'$')) {
        const auto magnitude = parseDigits(text.mid(1), 16, std::numeric_limits<quint64>::max());
        if (!magnitude)
            return std::nullopt;
        return qint64(*magnitude);
    }

    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    const auto magnitude = parseDigits(text, 10, limit);
    if (!magnitude)
        return std::nullopt;
    // Two's complement negation in unsigned arithmetic covers -2^63 too.
    return qint64(negative ? 0 - *magnitude : *magnitude);
}
