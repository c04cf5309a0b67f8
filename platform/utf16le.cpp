#include "platform/utf16le.h"

#include <QtEndian>

// Empty input is answered early: its data pointer may be null, which the bulk conversions must
// not be given even for no bytes.

QString fromUtf16Le(QByteArrayView bytes)
{
    if (bytes.size() < 2)
        return QString();
    QString text(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(bytes.data(), text.size(), text.data());
    return text;
}

QByteArray toUtf16Le(QStringView text)
{
    if (text.isEmpty())
        return QByteArray();
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(text.data(), text.size(), bytes.data());
    return bytes;
}
