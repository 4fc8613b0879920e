// The language abbreviation, read from the Windows profile (which Wine,
// like Windows, maps to the registry) and, when that entry is empty, from
// the registry value.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/library.h"
#include "support/registry.h"

namespace {

using GetWindowsLanguageFn = LONG(__stdcall *)(BSTR *);

const char kInternational[] = "Control Panel\\International";
const char kMappingKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\win.ini";
const char kTestKey[] = "Software\\QorKmu01Test";
const char kRedirectedIntl[] = "Software\\QorKmu01Test\\Intl";

struct RegistryData {
    bool present;
    DWORD type;
    std::string bytes;  // stored exactly, no terminator added
};
RegistryData Missing() { return {false, 0, ""}; }
RegistryData Raw(DWORD type, const std::string &bytes) { return {true, type, bytes}; }
RegistryData Text(const std::string &s) { return Raw(REG_SZ, s + '\0'); }

struct Case {
    const char *name;
    // The profile entry: in the registry value itself, or, redirected, in a
    // key of its own holding an empty entry.
    bool redirected;
    RegistryData value;  // sLanguage under Control Panel\International
    LONG code;
    std::string text;
};

class Language : public ::testing::Test {
  protected:
    void SetUp() override {
        get_language_ = qor::ExportAs<GetWindowsLanguageFn>("QorGetWindowsLanguage");
        ASSERT_NE(get_language_, nullptr);
    }
    GetWindowsLanguageFn get_language_ = nullptr;
    qor::SavedValue value_{HKEY_CURRENT_USER, kInternational, "sLanguage"};
    // The system reads the profile mapping in the registry's native view: on
    // 64-bit Windows a 32-bit program's own view would be Wow6432Node, which
    // the profile functions never look at.
    qor::SavedValue mapping_{HKEY_LOCAL_MACHINE, kMappingKey, "intl", KEY_WOW64_64KEY};
    qor::ScopedKey test_key_{HKEY_CURRENT_USER, kTestKey};
};

TEST_F(Language, ReadsTheProfileEntryThenTheRegistry) {
    const std::string s39(39, 'l'), s50 = std::string(39, 'm') + "0123456789";
    const Case cases[] = {
        {"three letters", false, Text("deu"), 0, "deu"},
        {"entry missing: the default", false, Missing(), 0, "enu"},
        {"39 characters", false, Text(s39), 0, s39},
        {"longer than 39: its first 39", false, Text(s50), 0, s50.substr(0, 39)},
        {"empty entry, empty value", false, Text(""), 0, ""},
        {"empty entry, value from the registry", true, Text("fra"), 0, "fra"},
        {"empty entry, no value", true, Missing(), ERROR_FILE_NOT_FOUND, ""},
        {"empty entry, value of 39", true, Text(s39), 0, s39},
        {"empty entry, value longer than the buffer", true, Text(s50), ERROR_MORE_DATA, ""},
        // Whatever the type, the bytes are taken as text, never read past
        // the 40-byte buffer: a value without a terminator ends at its size
        // while that leaves room for one, and does not fit when it fills it.
        {"unterminated text", true, Raw(REG_SZ, "fr"), 0, "fr"},
        {"binary with a zero", true, Raw(REG_BINARY, std::string("es\0zz", 5)), 0, "es"},
        {"binary without a zero", true, Raw(REG_BINARY, "DCBA"), 0, "DCBA"},
        {"dword", true, Raw(REG_DWORD, std::string("A\0\0\0", 4)), 0, "A"},
        {"40 bytes without a zero", true, Raw(REG_BINARY, std::string(40, 'b')),
         ERROR_MORE_DATA, ""},
        {"39 bytes without a zero", true, Raw(REG_BINARY, std::string(39, 'c')), 0,
         std::string(39, 'c')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.redirected) {
            ASSERT_EQ(mapping_.SetText(std::string("USR:") + kRedirectedIntl), ERROR_SUCCESS);
            ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kRedirectedIntl, "sLanguage", ""),
                      ERROR_SUCCESS);
        } else {
            ASSERT_EQ(mapping_.SetText(std::string("USR:") + kInternational), ERROR_SUCCESS);
        }
        if (c.value.present)
            ASSERT_EQ(value_.Set(c.value.type, c.value.bytes.data(), DWORD(c.value.bytes.size())),
                      ERROR_SUCCESS);
        else
            value_.Delete();

        EXPECT_EQ(qor::CallForResult(get_language_, c.code), c.text);
    }
}

TEST_F(Language, FillsANullSlot) {
    ASSERT_EQ(value_.SetText("ita"), ERROR_SUCCESS);
    BSTR result = nullptr;
    EXPECT_EQ(get_language_(&result), 0);
    EXPECT_EQ(qor::ResultBytes(result), "ita");
    SysFreeString(result);
}

}  // namespace
