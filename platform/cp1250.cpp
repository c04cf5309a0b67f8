#include "platform/cp1250.h"

#include <QtCore5Compat/QTextCodec>

namespace {

QTextCodec &codec()
{
    // Built into the compatibility module, so the look-up cannot fail on a working install.
    static QTextCodec *const windows1250 = QTextCodec::codecForName("Windows-1250");
    Q_ASSERT(windows1250);
    return *windows1250;
}

} // namespace

QString fromCp1250(QByteArrayView bytes)
{
    return codec().toUnicode(bytes.data(), int(bytes.size()));
}

QByteArray toCp1250(QStringView text)
{
    return codec().fromUnicode(text);
}
