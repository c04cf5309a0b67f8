#pragma once

// The Windows registry under HKEY_CURRENT_USER, in plain C++ so it can be built and tested
// without Qt (Windows only).

#include <optional>
#include <string>
#include <vector>

namespace WinRegistry {

struct RawValue
{
    unsigned long type = 0; // REG_SZ, REG_DWORD, ...
    std::vector<unsigned char> data;
};

bool keyExists(const std::wstring &keyPath);

// nullopt when the key or the value is missing or cannot be read.
std::optional<RawValue> readValue(const std::wstring &keyPath, const std::wstring &name);

struct WriteResult
{
    long error = 0; // 0 (ERROR_SUCCESS) or the Win32 error code of the step that failed
    const char *step = ""; // "create", "open" or "set"
};

// Creates the key when it does not exist, opens it for writing, sets the value and closes the
// key again.
WriteResult writeValue(const std::wstring &keyPath, const std::wstring &name, unsigned long type,
                       const std::vector<unsigned char> &data);

// The system's text for a Win32 error code.
std::wstring errorText(long error);

} // namespace WinRegistry
