#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text in the Windows-1250 (Central European) code page, as the databases, the font face names
// and the message files hold it. Characters the code page lacks become "?".
QString fromCp1250(QByteArrayView bytes);
QByteArray toCp1250(QStringView text);
