/*
 * Connects the settings interface to the plain C++ registry functions, converting names, types and
 * bytes between Qt and standard types on the way. Nothing is cached: every read and every written
 * value goes to the registry anew. Failed writes become SettingsError, while failed reads stay
 * nullopt.
 */
#include "platform/registrystore_win.h"

#include "platform/registry_win.h"

#include <windows.h>

namespace {

std::wstring keyPath()
{
    return settingsKeyPath().toStdWString();
}

// Types without a case here, such as REG_MULTI_SZ, all become Other; their own number is lost, so
// they cannot be written back.
RegistryValue::Type typeOf(unsigned long type)
{
    switch (type) {
    case REG_SZ:
        return RegistryValue::Type::String;
    case REG_EXPAND_SZ:
        return RegistryValue::Type::ExpandString;
    case REG_BINARY:
        return RegistryValue::Type::Binary;
    case REG_DWORD:
        return RegistryValue::Type::Dword;
    case REG_QWORD:
        return RegistryValue::Type::Qword;
    default:
        return RegistryValue::Type::Other;
    }
}

} // namespace

bool RegistryStore::keyExists() const
{
    return WinRegistry::keyExists(keyPath());
}

std::optional<RegistryValue> RegistryStore::value(const QString &name) const
{
    const std::optional<WinRegistry::RawValue> raw
        = WinRegistry::readValue(keyPath(), name.toStdWString());
    if (!raw)
        return std::nullopt;
    return RegistryValue { typeOf(raw->type),
                           QByteArray(reinterpret_cast<const char *>(raw->data.data()),
                                      qsizetype(raw->data.size())) };
}

void RegistryStore::write(const QList<QPair<QString, RegistryValue>> &values)
{
    const QString key = QStringLiteral("HKEY_CURRENT_USER\\") + settingsKeyPath();
    for (const auto &[name, value] : values) {
        // Must come before the cast below: Other follows Qword = 11 and so has the number 12,
        // which would be passed on as a registry type.
        if (value.type == RegistryValue::Type::Other) {
            throw SettingsError(
                QStringLiteral("The value \"%1\" has no registry type to write under %2.")
                    .arg(name, key));
        }
        const std::vector<unsigned char> data(value.data.cbegin(), value.data.cend());
        // The cast works because the enumerators carry the registry's own numbers, for example
        // Dword = 4 for REG_DWORD.
        const WinRegistry::WriteResult result = WinRegistry::writeValue(
            keyPath(), name.toStdWString(), static_cast<unsigned long>(value.type), data);
        if (result.error != 0) {
            throw SettingsError(
                QStringLiteral("Failed to write the value \"%1\" under %2 (%3): %4")
                    .arg(name, key, QString::fromLatin1(result.step),
                         QString::fromStdWString(WinRegistry::errorText(result.error))));
        }
    }
}
