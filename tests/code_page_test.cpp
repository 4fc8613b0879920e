// Paths in a code page of two-byte characters, where a trail byte can be
// 0x5C, the backslash's byte: tools/test.sh runs this program once more
// under code page 932 (Wine takes it from the locale ja_JP.UTF-8). Under
// any other code page its tests are skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/library.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/wide_names.h"

namespace {

using IntegrateWordProFn = LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, LPCSTR, BSTR *);
using IntegrateWordFn = LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, BSTR *);

const char kInstalledPaths[] = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths";
const char kAutoApplication[] = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\AutoApplication";
const char kApplication[] = "QORAPP.SMA";
const char kScript[] = "QORSCRIPT.LSS";

std::string Fixture(const char *name) {
    return qor::BesideProgram((std::string("fixtures\\") + name).c_str());
}

std::string ListValue(const char *name) {
    char data[512] = "";
    DWORD size = sizeof data;
    if (RegGetValueA(HKEY_CURRENT_USER, kAutoApplication, name, RRF_RT_REG_SZ, nullptr, data,
                     &size) != ERROR_SUCCESS)
        return "<none>";
    return data;
}

class CodePage932 : public ::testing::Test {
  protected:
    void SetUp() override {
        if (GetACP() != 932) GTEST_SKIP() << "runs under code page 932 (tools/test.sh)";
        ASSERT_FALSE(lotus_.existed_before());
        scripts_ = temp_.MakeFolder("scripts");
    }
    // Word Pro's settings as an installation leaves them.
    void InstallWordPro() {
        ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR",
                                       scripts_ + "\\"),
                  ERROR_SUCCESS);
        ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPICONDIR",
                                       "C:\\icons"),
                  ERROR_SUCCESS);
    }
    qor::ScopedKey lotus_{HKEY_CURRENT_USER, "Software\\Lotus"};
    qor::TempFolder temp_;
    std::string scripts_;
};

// Source folders whose last character's trail byte is 0x5C get their
// separator like any other; one that ends in a backslash gets no second.
TEST_F(CodePage932, WordProJoinsSourceFoldersByCharacters) {
    auto integrate = qor::ExportAs<IntegrateWordProFn>("QorIntegrateLotusWordPro");
    ASSERT_NE(integrate, nullptr);
    InstallWordPro();
    const struct {
        const char *name;
        const wchar_t *folder;
        bool trail_backslash;  // the folder's ANSI form ends in the byte 0x5C
        const char *given_after;  // appended to the folder as given
    } cases[] = {
        {"hyou", L"a\u8868", true, ""},   // 表: 0x95 0x5C
        {"so", L"a\u30BD", true, ""},     // ソ: 0x83 0x5C
        {"nou", L"a\u80FD", true, ""},    // 能: 0x94 0x5C
        {"a backslash", L"a\u65E5", false, "\\"},  // 日, then a real backslash
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = qor::Ansi(qor::MakeWideFolder(c.folder));
        ASSERT_FALSE(folder.empty());
        ASSERT_EQ(folder.back() == '\\', c.trail_backslash) << "not the code page expected";
        std::ofstream(folder + "\\" + kScript) << "the script";
        RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
        DeleteFileA((scripts_ + "\\" + kScript).c_str());
        const std::string source = folder + c.given_after;
        BSTR result = nullptr;
        EXPECT_EQ(integrate(Fixture("ver_wordpro9.exe").c_str(), source.c_str(), kApplication,
                            kScript, &result),
                  0);
        EXPECT_EQ(qor::ResultBytes(result), "Ver=0009 IconDir=C:\\icons");
        SysFreeString(result);
        EXPECT_EQ(qor::ReadFileText(scripts_ + "\\" + kScript), "the script");
        EXPECT_EQ(ListValue("Appl0"), folder + "\\" + kApplication);
        DeleteFileA((folder + "\\" + kScript).c_str());
    }
}

// Word Pro's list and qorkmu compare paths by characters: イ (0x83 0x43)
// and ツ (0x83 0x63) differ in a trail byte that equals a letter's, so both
// applications end in the list, and qorkmu takes out the one it is given.
// A file name with a trail byte 0x5C (表, ソ) is a plain file name to qorkmu.
TEST_F(CodePage932, TrailBytesAreNeitherLettersNorSeparators) {
    auto integrate = qor::ExportAs<IntegrateWordProFn>("QorIntegrateLotusWordPro");
    ASSERT_NE(integrate, nullptr);
    InstallWordPro();
    const std::string i = qor::Ansi(qor::MakeWideFolder(L"\u30A4"));
    const std::string tsu = qor::Ansi(qor::MakeWideFolder(L"\u30C4"));
    const std::string soft = qor::Ansi(L"\u30BD\u30D5\u30C8.lss");  // ソフト.lss
    ASSERT_EQ(i.substr(i.size() - 2), "\x83\x43") << "not the code page expected";
    ASSERT_EQ(tsu.substr(tsu.size() - 2), "\x83\x63");
    const struct {
        std::string folder, script;
    } applications[] = {{i, soft}, {tsu, kScript}};
    for (const auto &a : applications) {
        std::ofstream(a.folder + "\\" + a.script) << "the script";
        BSTR result = nullptr;
        EXPECT_EQ(integrate(Fixture("ver_wordpro9.exe").c_str(), a.folder.c_str(), kApplication,
                            a.script.c_str(), &result),
                  0);
        SysFreeString(result);
    }
    EXPECT_EQ(ListValue("Appl0"), i + "\\" + kApplication);
    EXPECT_EQ(ListValue("Appl1"), tsu + "\\" + kApplication) << "entered beside the other";

    qor::ChildResult r =
        qor::RunChild("qorkmu.exe", {"remove-word-pro", tsu + "\\" + kApplication, kScript});
    EXPECT_EQ(r.exit_code, 0u) << r.out << r.err;
    EXPECT_EQ(ListValue("Appl0"), i + "\\" + kApplication) << "the other entry stays";
    EXPECT_EQ(ListValue("Appl1"), "<none>");
    r = qor::RunChild("qorkmu.exe", {"remove-word-pro", i + "\\" + kApplication, soft});
    EXPECT_EQ(r.exit_code, 0u) << r.out << r.err;
    EXPECT_EQ(ListValue("Appl0"), "<none>");
    EXPECT_FALSE(qor::FileExists(scripts_ + "\\" + soft)) << r.out;

    // remove-word with an add-in named 表.wll, recorded in a startup folder.
    const std::string hyou = qor::Ansi(L"\u8868.wll");
    const std::string source = temp_.MakeFolder("source"), startup = temp_.MakeFolder("startup");
    std::ofstream(source + "\\" + hyou) << "the add-in";
    std::ofstream(startup + "\\" + hyou) << "the add-in";
    std::ofstream(source + "\\KM40.INI", std::ios::binary)
        << "[Microsoft Word]\r\nWllDest2=" << startup << "\r\n";
    r = qor::RunChild("qorkmu.exe", {"remove-word", source, hyou});
    EXPECT_EQ(r.exit_code, 0u) << r.out << r.err;
    EXPECT_FALSE(qor::FileExists(startup + "\\" + hyou)) << r.out;
    EXPECT_EQ(qor::ReadFileText(source + "\\" + hyou), "the add-in");
}

// Word 2000 below an application-data folder whose last character ends in
// 0x5C: the user's Word folder is cut from the startup folder by
// characters, and the add-in lands in the named folder below it.
TEST_F(CodePage932, WordFindsTheUsersFolderBelowATwoByteName) {
    auto integrate = qor::ExportAs<IntegrateWordFn>("QorIntegrateWord");
    ASSERT_NE(integrate, nullptr);
    qor::SavedValue app_data(HKEY_CURRENT_USER, qor::kUserShellFolders, "AppData");
    qor::ScopedKey office(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0");
    ASSERT_FALSE(office.existed_before());
    const std::wstring folder = qor::MakeWideFolder(L"b\u8868");
    for (const wchar_t *below : {L"\\Microsoft", L"\\Microsoft\\Word", L"\\Microsoft\\Word\\STARTUP"})
        CreateDirectoryW((folder + below).c_str(), nullptr);
    ASSERT_EQ(qor::UseWideAppData(folder), ERROR_SUCCESS);
    ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER,
                                   "Software\\Microsoft\\Office\\9.0\\Common\\General", "Startup",
                                   "STARTUP"),
              ERROR_SUCCESS);
    const std::string source = temp_.MakeFolder("source");
    temp_.WriteFile("source\\QORADDIN.WLL", "the add-in");
    BSTR result = nullptr;
    EXPECT_EQ(integrate(Fixture("ver_word2000.exe").c_str(), source.c_str(), "QORADDIN.WLL",
                        &result),
              0);
    EXPECT_EQ(qor::ResultBytes(result), "Ver=0009 v9:Install=OK,");
    SysFreeString(result);
    const std::string startup = qor::Ansi(folder) + "\\Microsoft\\Word\\STARTUP";
    EXPECT_EQ(qor::ReadFileText(startup + "\\QORADDIN.WLL"), "the add-in");
    char record[512];
    GetPrivateProfileStringA("Microsoft Word", "WllDest", "<none>", record, sizeof record,
                             (source + "\\KM40.INI").c_str());
    EXPECT_EQ(std::string(record), startup);
    DeleteFileA((startup + "\\QORADDIN.WLL").c_str());
}

}  // namespace
