/*
 * Translates between typed settings and the raw registry form, the same way for whichever store
 * the platform gets. The typed reads fetch a value once, look at its type and fall back to the
 * caller's default; booleans go through the integer functions in both directions. The value
 * builders only make the bytes, and the caller passes them to a store's write().
 */
#include "platform/settingsstore.h"

#include "platform/utf16le.h"
#include "platform/wholenumber.h"

#include <QtEndian>

#ifdef Q_OS_WIN
#include "platform/registrystore_win.h"
#else
#include "platform/regfilestore.h"
#endif

#include <algorithm>

namespace {

// A registry text up to its first NUL.
QString utf16Text(const QByteArray &data)
{
    QString text = fromUtf16Le(data);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool isText(RegistryValue::Type type)
{
    return type == RegistryValue::Type::String || type == RegistryValue::Type::ExpandString;
}

} // namespace

SettingsError::SettingsError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

QString settingsKeyPath()
{
    return QStringLiteral("Software\\QUBEN Computers\\Tavix\\");
}

std::unique_ptr<SettingsStore> openUserSettingsStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<RegistryStore>();
#else
    return std::make_unique<RegFileStore>(userSettingsPath());
#endif
}

QString readText(const SettingsStore &store, const QString &name, const QString &def)
{
    const std::optional<RegistryValue> value = store.value(name);
    if (!value || !(isText(value->type) || value->type == RegistryValue::Type::Binary))
        return def;
    return utf16Text(value->data);
}

qint32 readInteger(const SettingsStore &store, const QString &name, qint32 def)
{
    const std::optional<RegistryValue> value = store.value(name);
    if (!value)
        return def;
    switch (value->type) {
    case RegistryValue::Type::Dword:
    case RegistryValue::Type::Qword:
    case RegistryValue::Type::Binary: {
        // Only the upper size is checked: empty data passes and reads as 0, not as the default.
        if (value->data.size() > 8)
            return def;
        char lowBytes[4] = {};
        // The low bytes come first, so the first four are the low 32 bits. The two bytes 34 12
        // become 34 12 00 00, which is 4660; a single FF gives 255, not -1.
        std::copy_n(value->data.constData(), std::min<qsizetype>(value->data.size(), 4), lowBytes);
        return qFromLittleEndian<qint32>(lowBytes);
    }
    case RegistryValue::Type::String:
    case RegistryValue::Type::ExpandString: {
        const std::optional<qint64> number = parseWholeNumber(utf16Text(value->data));
        // The cast keeps the low 32 bits, so a parsed 4294967295 becomes -1.
        return number ? qint32(*number) : def;
    }
    case RegistryValue::Type::Other:
        break;
    }
    return def;
}

bool readBoolean(const SettingsStore &store, const QString &name, bool def)
{
    return readInteger(store, name, def ? 1 : 0) != 0;
}

RegistryValue textValue(const QString &text)
{
    // The two zero bytes are one UTF-16 NUL: "A" is stored as 41 00 00 00.
    return { RegistryValue::Type::String, toUtf16Le(text) + QByteArray(2, '\0') };
}

RegistryValue integerValue(qint32 value)
{
    // May start uninitialized because the next line fills all four bytes; -2 becomes FE FF FF FF.
    QByteArray data(4, Qt::Uninitialized);
    qToLittleEndian<qint32>(value, data.data());
    return { RegistryValue::Type::Dword, data };
}

RegistryValue booleanValue(bool value)
{
    return integerValue(value ? 1 : 0);
}

RegistryValue binaryValue(const QByteArray &bytes)
{
    return { RegistryValue::Type::Binary, bytes };
}
