#pragma once

#include <QString>

// The text without its leading and trailing blanks and control characters (every character up
// to and including the blank), as paths and server names typed by the staff are compared.
QString trimBlanksAndControls(const QString &text);
