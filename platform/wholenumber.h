#pragma once

#include <QStringView>
#include <QtGlobal>
#include <optional>

// A whole number as the settings texts hold it: an optional sign and decimal digits, or "$" and
// hexadecimal digits, with blanks around it ignored. Hexadecimal numbers are 64-bit two's
// complement ("$FFFFFFFFFFFFFFFF" is -1). nullopt when the text is not such a number or does
// not fit in 64 bits.
std::optional<qint64> parseWholeNumber(QStringView text);
