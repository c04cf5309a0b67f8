#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Texts as the registry keeps them: UTF-16 code units, little-endian, whatever the host's byte
// order. An odd last byte is not a code unit and is left out.
QString fromUtf16Le(QByteArrayView bytes);
QByteArray toUtf16Le(QStringView text);
