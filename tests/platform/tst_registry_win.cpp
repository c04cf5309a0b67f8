// The Windows registry layer against a real registry: cross-built with MinGW and run under Wine
// (or on Windows). Plain C++, as there is no Qt for MinGW here. Works under its own key, which
// it removes again, so the board's settings are never touched.
#include "platform/registry_win.h"

#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Raised by CHECK and never reset. main turns it into the exit code, and
// everyTypeReadsBackAsWritten compares it before and after a case to see whether that case failed.
int failures = 0;

// A failed check is printed and counted, and the run goes on, so later checks still report. The
// do/while makes it one statement, and the condition is evaluated once, so a write may stand
// inside it.
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::printf("FAIL: %s (line %d)\n", #condition, __LINE__);                             \
            ++failures;                                                                            \
        }                                                                                          \
    } while (false)

using Bytes = std::vector<unsigned char>;

// Gives the text as the registry stores it: low byte first, then a NUL. "a" becomes 61 00 00 00. A
// wchar_t has 16 bits on Windows, so two bytes hold it whole.
Bytes utf16(const std::wstring &text)
{
    Bytes bytes;
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
    }
    bytes.insert(bytes.end(), { 0, 0 });
    return bytes;
}

// An absent value counts as a mismatch. The bytes include a string's terminator, so a read that
// dropped or added one fails here.
bool holds(const std::wstring &key, const std::wstring &name, unsigned long type, const Bytes &data)
{
    const auto value = WinRegistry::readValue(key, name);
    return value && value->type == type && value->data == data;
}

// Has to run before the other tests, as their first write creates the key.
void missingKeyReadsAsAbsent(const std::wstring &key)
{
    CHECK(!WinRegistry::keyExists(key));
    CHECK(!WinRegistry::readValue(key, L"DBPath"));
}

// Every type the board reads or writes, and types it only meets: each value reads back with its
// type and exactly its bytes; REG_EXPAND_SZ is not expanded.
void everyTypeReadsBackAsWritten(const std::wstring &key)
{
    // Bytes of i * 7 cut to 8 bits, as 37 * 7 = 259 gives 3. No two of the 64 are equal, so a lost
    // or shifted byte shows.
    Bytes record(64);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<unsigned char>(i * 7);
    // Builds 61 00 00 00 62 00 00 00 00 00: each string with its own NUL, then one more NUL that
    // closes the list.
    Bytes multi = utf16(L"a");
    const Bytes second = utf16(L"b");
    multi.insert(multi.end(), second.begin(), second.end());
    multi.insert(multi.end(), { 0, 0 });

    struct Case
    {
        const wchar_t *name;
        unsigned long type;
        Bytes data;
    };
    // Numbers are given as raw bytes: B4 00 00 00 is 180, FE FF FF FF is -2. "Empty" must come
    // back as a value that is there with no data, not as an absent one.
    const Case cases[] = {
        { L"DBPath", REG_SZ, utf16(L"srv:C:\\Baze\\\u010Ca\u010Dak.fdb") },
        { L"Path", REG_EXPAND_SZ, utf16(L"%SystemRoot%\\%NoSuchVariable%") },
        { L"RefreshInterval", REG_DWORD, { 0xB4, 0, 0, 0 } },
        { L"Negative", REG_DWORD, { 0xFE, 0xFF, 0xFF, 0xFF } },
        { L"Q", REG_QWORD, { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { L"DefFont", REG_BINARY, record },
        { L"Empty", REG_BINARY, {} },
        { L"Multi", REG_MULTI_SZ, multi },
        { L"None", REG_NONE, { 1, 2 } },
        { L"BigEndian", REG_DWORD_BIG_ENDIAN, { 0, 0, 0, 1 } },
    };
    for (const Case &c : cases) {
        const WinRegistry::WriteResult result
            = WinRegistry::writeValue(key, c.name, c.type, c.data);
        // CHECK prints the same condition for every row, so the value's name is added when the
        // count has moved.
        const int failuresBefore = failures;
        CHECK(result.error == 0);
        CHECK(holds(key, c.name, c.type, c.data));
        if (failures != failuresBefore)
            std::printf("  in the value %ls\n", c.name);
    }
    CHECK(WinRegistry::keyExists(key));
    CHECK(!WinRegistry::readValue(key, L"NoSuchValue"));
}

// The three spellings name one value, so the second write replaces the number, type included,
// instead of adding a second value.
void valueNamesIgnoreCaseAndTypesChange(const std::wstring &key)
{
    const Bytes one = { 1, 0, 0, 0 };
    CHECK(WinRegistry::writeValue(key, L"HideMouse", REG_DWORD, one).error == 0);
    const Bytes text = utf16(L"1");
    CHECK(WinRegistry::writeValue(key, L"HIDEMOUSE", REG_SZ, text).error == 0);
    CHECK(holds(key, L"hidemouse", REG_SZ, text));
}

void largeValuesReadWhole(const std::wstring &key)
{
    // With its NUL this makes 400002 bytes, all of which must come back.
    std::wstring message(200000, L'm');
    const Bytes text = utf16(message);
    CHECK(WinRegistry::writeValue(key, L"Msgs", REG_SZ, text).error == 0);
    CHECK(holds(key, L"Msgs", REG_SZ, text));
}

// Both spellings of the path must lead to the same key: written with the backslash, read without
// and with it.
void keyPathWithTrailingBackslash(const std::wstring &key)
{
    const Bytes dword = { 5, 0, 0, 0 };
    CHECK(WinRegistry::writeValue(key + L"\\", L"HideTime", REG_DWORD, dword).error == 0);
    CHECK(holds(key, L"HideTime", REG_DWORD, dword));
    CHECK(holds(key + L"\\", L"HideTime", REG_DWORD, dword));
}

// A failed write tells the step that failed and the system's error code, and its text.
void failedWritesTellTheirStep(const std::wstring &key)
{
    // A key kept only in memory cannot hold a key that is stored: creating it fails.
    const std::wstring volatileKey = key + L"\\Volatile";
    HKEY handle = nullptr;
    CHECK(RegCreateKeyExW(HKEY_CURRENT_USER, volatileKey.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                          KEY_WRITE, nullptr, &handle, nullptr)
          == ERROR_SUCCESS);
    // Closing the handle leaves the volatile key in place, as the parent under which the next
    // write must fail.
    RegCloseKey(handle);
    const Bytes one = { 1, 0, 0, 0 };
    const WinRegistry::WriteResult create
        = WinRegistry::writeValue(volatileKey + L"\\Stored", L"HideTime", REG_DWORD, one);
    CHECK(create.error == ERROR_CHILD_MUST_BE_VOLATILE);
    // Made a std::string so that the characters are compared, not the pointers.
    CHECK(std::string(create.step) == "create");
    CHECK(!WinRegistry::keyExists(volatileKey + L"\\Stored"));
    // "Error" with the number is what errorText falls back to, so a code the system knows must
    // give something else.
    CHECK(WinRegistry::errorText(create.error) != L"Error " + std::to_wstring(create.error));

    // Value names are limited to 16383 characters: the key is there, setting the value fails.
    const std::wstring longName(20000, L'n');
    // Earlier tests have already created the key, so the failure falls on the "set" step and not
    // on "create".
    const WinRegistry::WriteResult set = WinRegistry::writeValue(key, longName, REG_DWORD, one);
    CHECK(set.error != 0);
    CHECK(std::string(set.step) == "set");
    CHECK(!WinRegistry::readValue(key, longName));
}

void errorTexts()
{
    const std::wstring denied = WinRegistry::errorText(ERROR_ACCESS_DENIED);
    CHECK(!denied.empty());
    // Windows ends its message texts with a line break, which must not be passed on.
    CHECK(denied.back() != L'\n' && denied.back() != L'\r');
    // A code without a system text gives the fallback, here "Error 2147462093".
    CHECK(WinRegistry::errorText(0x7FFFABCD) == L"Error " + std::to_wstring(0x7FFFABCD));
}

} // namespace

int main()
{
    const std::wstring parent = L"Software\\QUBEN Computers";
    // Asked before the first write, because creating the test key creates a missing parent too.
    const bool parentExisted = WinRegistry::keyExists(parent);
    // The process id keeps runs at the same time out of each other's key.
    const std::wstring key = parent + L"\\TavixTest" + std::to_wstring(GetCurrentProcessId());
    missingKeyReadsAsAbsent(key);
    everyTypeReadsBackAsWritten(key);
    valueNamesIgnoreCaseAndTypesChange(key);
    largeValuesReadWhole(key);
    keyPathWithTrailingBackslash(key);
    failedWritesTellTheirStep(key);
    errorTexts();

    // Deletes the key with its subkeys, such as the volatile one left by
    // failedWritesTellTheirStep.
    CHECK(RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()) == ERROR_SUCCESS);
    // The parent goes only if it was not there at the start. RegDeleteKeyW refuses a key that
    // still has subkeys, so another run's key under it stays.
    if (!parentExisted)
        RegDeleteKeyW(HKEY_CURRENT_USER, parent.c_str());
    CHECK(!WinRegistry::keyExists(key));

    std::printf("%s: %d failure(s)\n", failures ? "FAILED" : "PASSED", failures);
    return failures ? 1 : 0;
}
