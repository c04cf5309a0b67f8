// The Windows registry layer against a real registry: cross-built with MinGW and run under Wine
// (or on Windows). Plain C++, as there is no Qt for MinGW here. Works under its own key, which
// it removes again, so the board's settings are never touched.
#include "platform/registry_win.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::printf("FAIL: %s (line %d)\n", #condition, __LINE__);                             \
            ++failures;                                                                            \
        }                                                                                          \
    } while (false)

using Bytes = std::vector<unsigned char>;

Bytes utf16(const std::wstring &text)
{
    Bytes bytes;
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

bool holds(const std::wstring &key, const std::wstring &name, unsigned long type,
           const Bytes &data)
{
    const auto value = WinRegistry::readValue(key, name);
    return value && value->type == type && value->data == data;
}

void missingKeyReadsAsAbsent(const std::wstring &key)
{
    CHECK(!WinRegistry::keyExists(key));
    CHECK(!WinRegistry::readValue(key, L"DBPath"));
}

void writeCreatesTheKeyAndValuesReadBack(const std::wstring &key)
{
    const Bytes text = utf16(L"srv:C:\\Baze\\\x010C" L"a\x010D" L"ak.fdb");
    const WinRegistry::WriteResult result = WinRegistry::writeValue(key, L"DBPath", REG_SZ, text);
    CHECK(result.error == 0);
    CHECK(WinRegistry::keyExists(key));
    CHECK(holds(key, L"DBPath", REG_SZ, text));

    const Bytes dword = {0xB4, 0, 0, 0};
    CHECK(WinRegistry::writeValue(key, L"RefreshInterval", REG_DWORD, dword).error == 0);
    CHECK(holds(key, L"RefreshInterval", REG_DWORD, dword));

    Bytes record(64);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<unsigned char>(i * 7);
    CHECK(WinRegistry::writeValue(key, L"DefFont", REG_BINARY, record).error == 0);
    CHECK(holds(key, L"DefFont", REG_BINARY, record));

    const Bytes qword = {1, 2, 3, 4, 5, 6, 7, 8};
    CHECK(WinRegistry::writeValue(key, L"Q", REG_QWORD, qword).error == 0);
    CHECK(holds(key, L"Q", REG_QWORD, qword));

    const Bytes empty;
    CHECK(WinRegistry::writeValue(key, L"Empty", REG_BINARY, empty).error == 0);
    CHECK(holds(key, L"Empty", REG_BINARY, empty));

    CHECK(!WinRegistry::readValue(key, L"NoSuchValue"));
}

void valueNamesIgnoreCaseAndTypesChange(const std::wstring &key)
{
    const Bytes one = {1, 0, 0, 0};
    CHECK(WinRegistry::writeValue(key, L"HideMouse", REG_DWORD, one).error == 0);
    const Bytes text = utf16(L"1");
    CHECK(WinRegistry::writeValue(key, L"HIDEMOUSE", REG_SZ, text).error == 0);
    CHECK(holds(key, L"hidemouse", REG_SZ, text));
}

void largeValuesReadWhole(const std::wstring &key)
{
    std::wstring message(200000, L'm');
    const Bytes text = utf16(message);
    CHECK(WinRegistry::writeValue(key, L"Msgs", REG_SZ, text).error == 0);
    CHECK(holds(key, L"Msgs", REG_SZ, text));
}

void keyPathWithTrailingBackslash(const std::wstring &key)
{
    const Bytes dword = {5, 0, 0, 0};
    CHECK(WinRegistry::writeValue(key + L"\\", L"HideTime", REG_DWORD, dword).error == 0);
    CHECK(holds(key, L"HideTime", REG_DWORD, dword));
    CHECK(holds(key + L"\\", L"HideTime", REG_DWORD, dword));
}

void errorTexts()
{
    const std::wstring denied = WinRegistry::errorText(ERROR_ACCESS_DENIED);
    CHECK(!denied.empty());
    CHECK(denied.back() != L'\n' && denied.back() != L'\r');
    CHECK(WinRegistry::errorText(0x7FFFABCD) == L"Error " + std::to_wstring(0x7FFFABCD));
}

} // namespace

int main()
{
    const std::wstring parent = L"Software\\QUBEN Computers";
    const bool parentExisted = WinRegistry::keyExists(parent);
    const std::wstring key = parent + L"\\TavixTest" + std::to_wstring(GetCurrentProcessId());
    missingKeyReadsAsAbsent(key);
    writeCreatesTheKeyAndValuesReadBack(key);
    valueNamesIgnoreCaseAndTypesChange(key);
    largeValuesReadWhole(key);
    keyPathWithTrailingBackslash(key);
    errorTexts();

    CHECK(RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()) == ERROR_SUCCESS);
    if (!parentExisted)
        RegDeleteKeyW(HKEY_CURRENT_USER, parent.c_str());
    CHECK(!WinRegistry::keyExists(key));

    std::printf("%s: %d failure(s)\n", failures ? "FAILED" : "PASSED", failures);
    return failures ? 1 : 0;
}
