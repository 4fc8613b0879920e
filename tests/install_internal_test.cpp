// The installers' internal routines, linked in directly: the registry text
// read, the rule of folder texts and the report's whole-entry rule.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/capacities.h"
#include "frame/path_text.h"
#include "install/install_report.h"
#include "install/registry_string.h"
#include "support/registry.h"

namespace {

using qor::kTextCapacity;
using qor::TextBuffer;

const char kKey[] = "Software\\QorKmu01Test\\Read";

void SetValue(const char *name, DWORD type, const std::string &bytes) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kKey, &k), ERROR_SUCCESS);
    RegSetValueExA(k, name, 0, type, reinterpret_cast<const BYTE *>(bytes.data()),
                   DWORD(bytes.size()));
    RegCloseKey(k);
}

TEST(ReadRegistryString, LeavesATerminatedTextOrAnEmptyOne) {
    qor::ScopedKey scope(HKEY_CURRENT_USER, "Software\\QorKmu01Test");
    const DWORD kCapacity = 16;
    SetValue("text", REG_SZ, std::string("C:\\Word\\\0", 9));
    SetValue("expand", REG_EXPAND_SZ, std::string("%APPDATA%\\x\0", 12));
    SetValue("empty", REG_SZ, std::string("\0", 1));
    SetValue("fits", REG_SZ, std::string(15, 'f') + '\0');
    SetValue("too long", REG_SZ, std::string(16, 'l') + '\0');
    SetValue("unterminated short", REG_BINARY, "abc");
    SetValue("dword", REG_DWORD, std::string("\x05\0\0\0", 4));
    struct {
        const char *key, *name;
        LONG code;
        std::string text;
    } cases[] = {
        {kKey, "text", 0, "C:\\Word\\"},
        {kKey, "expand", 0, "%APPDATA%\\x"},
        {kKey, "empty", 0, ""},
        {kKey, "fits", 0, std::string(15, 'f')},
        {kKey, "too long", ERROR_MORE_DATA, ""},
        {kKey, "unterminated short", ERROR_DATATYPE_MISMATCH, ""},
        {kKey, "dword", ERROR_DATATYPE_MISMATCH, ""},
        {kKey, "missing", ERROR_FILE_NOT_FOUND, ""},
        {"Software\\QorKmu01Test\\None", "text", ERROR_FILE_NOT_FOUND, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        char area[8 + kCapacity + 8];
        memset(area, 0x5A, sizeof area);
        char *buffer = area + 8;
        DWORD handles = qor::HandleCount();
        EXPECT_EQ(qor::ReadRegistryString(HKEY_CURRENT_USER, 0, c.key, c.name,
                                          TextBuffer::FromCaller(buffer, kCapacity)),
                  c.code);
        EXPECT_EQ(qor::HandleCount(), handles) << "the key is closed";
        EXPECT_EQ(std::string(buffer), c.text);
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(area[i], 0x5A);
            EXPECT_EQ(area[8 + kCapacity + i], 0x5A);
        }
    }
}

TEST(ReadRegistryString, UnterminatedTextIsEndedAtItsSize) {
    qor::ScopedKey scope(HKEY_CURRENT_USER, "Software\\QorKmu01Test");
    // REG_SZ without its terminator: ended behind its bytes while they
    // leave room, refused when they fill the buffer.
    SetValue("short", REG_SZ, "abc");
    SetValue("full", REG_SZ, std::string(16, 'u'));
    char buffer[16];
    EXPECT_EQ(qor::ReadRegistryString(HKEY_CURRENT_USER, 0, kKey, "short", buffer), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(qor::ReadRegistryString(HKEY_CURRENT_USER, 0, kKey, "full", buffer),
              ERROR_MORE_DATA);
    EXPECT_STREQ(buffer, "");
}

TEST(FolderText, NamesAFolderOnlyWhenAbsoluteAndAsTheSettingsFileKeepsIt) {
    using qor::FolderText;
    const struct {
        const char *text;
        FolderText is;
    } cases[] = {
        {"C:\\qa\\ok", FolderText::kNamesAFolder},
        {"c:\\", FolderText::kNamesAFolder},
        {"C:\\with blanks inside\\", FolderText::kNamesAFolder},
        {"\\\\server\\share", FolderText::kNamesAFolder},
        {"\\\\server\\share\\Word\\", FolderText::kNamesAFolder},
        {"\\\\?\\C:\\qa", FolderText::kNamesAFolder},
        {"", FolderText::kEmpty},
        {"C:\\qa\r\nWllDest=C:\\x", FolderText::kControlCharacter},
        {"C:\\qa\t", FolderText::kControlCharacter},
        {"C:\\qa ", FolderText::kBlankOrQuote},
        {" C:\\qa", FolderText::kBlankOrQuote},
        {"\"C:\\qa\"", FolderText::kBlankOrQuote},
        {"C:\\q\"a", FolderText::kBlankOrQuote},
        {".", FolderText::kNotAbsolute},
        {"dst", FolderText::kNotAbsolute},
        {"C:dst", FolderText::kNotAbsolute},
        {"C:", FolderText::kNotAbsolute},
        {"\\dst", FolderText::kNotAbsolute},
        {"1:\\dst", FolderText::kNotAbsolute},
        {"\\\\server", FolderText::kNotAbsolute},
        {"\\\\server\\", FolderText::kNotAbsolute},
        {"\\\\\\share", FolderText::kNotAbsolute},
        {"\\\\.\\C:\\qa", FolderText::kNotAbsolute},
        {"\\\\.\\pipe\\x", FolderText::kNotAbsolute},
        {"\\\\./pipe\\x", FolderText::kNotAbsolute},
        {"\\\\?/C:\\qa", FolderText::kNotAbsolute},
        {"\\\\server/share", FolderText::kNamesAFolder},
        {"\\\\?\\UNC\\server\\share", FolderText::kNotAbsolute},
        {"\\\\?\\qa", FolderText::kNotAbsolute},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(qor::LookAtFolderText(c.text), c.is) << c.text;
        EXPECT_EQ(qor::NamesAFolder(c.text), c.is == FolderText::kNamesAFolder) << c.text;
    }
}

TEST(InstallReport, EntriesStandWholeOrNotAtAll) {
    struct {
        qor::InstallReport report;
        char after[8];
    } area;
    memset(&area, 0x5A, sizeof area);
    std::string start(240, 'r');
    memcpy(area.report, start.c_str(), start.size() + 1);
    EXPECT_FALSE(qor::AppendReportEntry(area.report, " %s:Install=OK,", "2"));  // 255 in all
    EXPECT_EQ(std::string(area.report), start + " 2:Install=OK,");
    EXPECT_TRUE(qor::AppendReportEntry(area.report, " %s:Install=OK,", "3"));
    EXPECT_EQ(std::string(area.report), start + " 2:Install=OK,") << "unchanged";
    for (char c : area.after) EXPECT_EQ(c, 0x5A);
}

TEST(InstallReport, InstallEntriesNameTheCopyFailures) {
    struct {
        const char *label;
        LONG code;
        const char *entry;
    } cases[] = {
        {"1", 0, " 1:Install=OK,"},
        {"2", ERROR_SHARING_VIOLATION, " 2:Install=InUse20,"},
        {"3", ERROR_ACCESS_DENIED, " 3:Install=NoAcc5,"},
        {"v9", ERROR_PATH_NOT_FOUND, " v9:Install=3,"},
        {"v10", ERROR_FILENAME_EXCED_RANGE, " v10:Install=CE,"},
    };
    for (const auto &c : cases) {
        qor::InstallReport report = "Ver=0008";
        qor::AppendInstallEntry(report, c.label, c.code);
        EXPECT_EQ(std::string(report), std::string("Ver=0008") + c.entry) << c.code;
    }
    qor::InstallReport report = "Ver=0009";
    qor::AppendRegistryEntry(report, "v9", ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(report, "Ver=0009 v9:RegRead=2,");
}

}  // namespace
