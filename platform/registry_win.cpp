/*
 * Reads and writes single values under HKEY_CURRENT_USER as raw bytes with their type number. Each
 * call opens the key for itself and KeyHandle closes it on every return path, so no handle or
 * other state lives on between calls. Failures come back as false, nullopt or a WriteResult, whose
 * error code errorText() turns into words.
 */
#include "platform/registry_win.h"

#include <windows.h>

namespace {

// Closes an open key when it goes out of scope.
class KeyHandle
{
public:
    KeyHandle() = default;
    // A copy would close the same key a second time in its destructor.
    KeyHandle(const KeyHandle &) = delete;
    KeyHandle &operator=(const KeyHandle &) = delete;
    ~KeyHandle()
    {
        if (m_key)
            RegCloseKey(m_key);
    }

    // For the open and create calls, which store the handle here. Use it once per object: a second
    // handle would overwrite the first, which would then never be closed.
    HKEY *out() { return &m_key; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

namespace WinRegistry {

bool keyExists(const std::wstring &keyPath)
{
    KeyHandle key;
    return RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, key.out())
        == ERROR_SUCCESS;
}

std::optional<RawValue> readValue(const std::wstring &keyPath, const std::wstring &name)
{
    KeyHandle key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, key.out())
        != ERROR_SUCCESS) {
        return std::nullopt;
    }
    RawValue value;
    DWORD size = 0;
    LSTATUS status;
    // The value may grow between asking for its size and reading it; ask again then.
    do {
        DWORD type = 0;
        status = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size);
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        value.data.resize(size);
        // On entry size is the room in the buffer, on return the bytes the value has. The type is
        // taken from this call, so it belongs to the data just read.
        status
            = RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, value.data.data(), &size);
        value.type = type;
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    // The value may also have shrunk: if 12 bytes were announced and 8 were read, the 4 left over
    // are cut off here.
    value.data.resize(size);
    return value;
}

WriteResult writeValue(const std::wstring &keyPath, const std::wstring &name, unsigned long type,
                       const std::vector<unsigned char> &data)
{
    {
        // An existing key is simply opened, with its values kept. The handle is closed at the end
        // of this block, before the key is opened again for setting the value.
        KeyHandle created;
        const LSTATUS status
            = RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, created.out(), nullptr);
        if (status != ERROR_SUCCESS)
            return { status, "create" };
    }
    KeyHandle key;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_SET_VALUE, key.out());
    if (status != ERROR_SUCCESS)
        return { status, "open" };
    // The bytes go in as given, so text data must already include its terminating NUL.
    status = RegSetValueExW(key.get(), name.c_str(), 0, type, data.data(),
                            static_cast<DWORD>(data.size()));
    if (status != ERROR_SUCCESS)
        return { status, "set" };
    return {};
}

std::wstring errorText(long error)
{
    wchar_t *buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the cast of a pointer to a pointer; LocalFree() must release it once it is
    // copied.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        text = L"Error " + std::to_wstring(error);
    return text;
}

} // namespace WinRegistry
