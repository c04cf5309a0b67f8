#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <stdexcept>

// One value as the Windows registry holds it: its type and its raw bytes (texts in UTF-16LE
// with their terminating NUL, numbers little-endian).
struct RegistryValue
{
    enum class Type {
        String = 1, // REG_SZ
        ExpandString = 2, // REG_EXPAND_SZ
        Binary = 3, // REG_BINARY
        Dword = 4, // REG_DWORD
        Qword = 11, // REG_QWORD
        Other, // any other registry type; read only, never written
    };

    Type type = Type::Binary;
    QByteArray data;

    friend bool operator==(const RegistryValue &, const RegistryValue &) = default;
};

// A value that cannot be written; what() is the message shown to the user (UTF-8).
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &message);
};

// The board's settings key, HKEY_CURRENT_USER\Software\QUBEN Computers\Tavix\, in whatever
// holds it on this system.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    virtual bool keyExists() const = 0;
    // nullopt for a missing key or value, or one that cannot be read.
    virtual std::optional<RegistryValue> value(const QString &name) const = 0;
    // Writes the values in order, creating the key when it is missing. Throws SettingsError at
    // the first value that cannot be written; the values after it are not written.
    virtual void write(const QList<QPair<QString, RegistryValue>> &values) = 0;
};

// The key path below HKEY_CURRENT_USER, with its trailing backslash.
QString settingsKeyPath();

// The settings store of the logged-on user: the registry on Windows, the file of
// userSettingsPath() elsewhere.
std::unique_ptr<SettingsStore> openUserSettingsStore();

// Typed reads. Each gives the default for a missing key or value and for data it cannot read.
//
// Text: REG_SZ or REG_EXPAND_SZ (not expanded), and REG_BINARY read the same way as UTF-16
// text; the text ends at the first NUL.
QString readText(const SettingsStore &store, const QString &name, const QString &def);
// Integer: REG_DWORD, REG_QWORD or REG_BINARY data of at most 8 bytes gives its low 32 bits
// (shorter data filled with zeros); REG_SZ or REG_EXPAND_SZ text holding a whole number
// (decimal, or hexadecimal after "$") gives that number's low 32 bits.
qint32 readInteger(const SettingsStore &store, const QString &name, qint32 def);
// Boolean: the integer read with the default 1 for true and 0 for false; any value other
// than 0 is true.
bool readBoolean(const SettingsStore &store, const QString &name, bool def);

// Typed values to write: text as REG_SZ (UTF-16 with a terminating NUL), integers as REG_DWORD
// (32-bit two's complement), booleans as REG_DWORD 1 or 0, bytes as REG_BINARY.
RegistryValue textValue(const QString &text);
RegistryValue integerValue(qint32 value);
RegistryValue booleanValue(bool value);
RegistryValue binaryValue(const QByteArray &bytes);
