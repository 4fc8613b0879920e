// The add-in installed into Word's startup folders: real options keys in
// the prefix's registry, real folders, KM40.INI through the profile
// service, and Word program files whose version resources windres builds.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "QorKmu01.h"
#include "support/attribute_cases.h"
#include "support/child_process.h"
#include "support/library.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/wide_names.h"

namespace {

using IntegrateWordFn = LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, BSTR *);

const char kAddIn[] = "QORADDIN.WLL";

std::string Fixture(const char *name) {
    return qor::BesideProgram((std::string("fixtures\\") + name).c_str());
}

// The keys as the 32-bit installers of Word 7 and Word 97 wrote them: the
// machine-wide ones in the registry's 32-bit view (on 32-bit Windows, the
// only one), the users' hives shared by both views.
struct Target {
    HKEY hive;
    REGSAM view;
    const char *word7, *word97;
};
const Target kTargets[3] = {
    {HKEY_USERS, 0, ".Default\\Software\\Microsoft\\Word\\7.0\\Options",
     ".Default\\Software\\Microsoft\\Office\\8.0\\Word\\Options"},
    {HKEY_CURRENT_USER, 0, "Software\\Microsoft\\Word\\7.0\\Options",
     "Software\\Microsoft\\Office\\8.0\\Word\\Options"},
    {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY,
     "Software\\Microsoft\\Word\\7.0\\New User Settings\\Options",
     "Software\\Microsoft\\Office\\8.0\\New User Settings\\Word\\Options"},
};


struct Outcome {
    LONG code;
    std::string report;
};

class WordIntegration : public ::testing::Test {
  protected:
    void SetUp() override {
        integrate_ = qor::ExportAs<IntegrateWordFn>("QorIntegrateWord");
        ASSERT_NE(integrate_, nullptr);
        source_ = temp_.MakeFolder("source");
        temp_.WriteFile(std::string("source\\") + kAddIn, "the add-in");
        for (const auto &key : keys_) ASSERT_FALSE(key->existed_before());
        qor::WarmHandleCaches(temp_.path());
    }
    void TearDown() override {
        for (const Target *denied : denied_)
            qor::DenyKeyWrites(denied->hive, denied->word97, false, denied->view);
    }

    Outcome Integrate(const std::string &program) {
        DWORD handles = qor::HandleCount();
        BSTR result = nullptr;
        LONG code = integrate_(program.c_str(), source_.c_str(), kAddIn, &result);
        EXPECT_EQ(qor::HandleCount(), handles) << "a key or handle left open";
        std::string report = qor::ResultBytes(result);
        SysFreeString(result);
        return {code, report};
    }
    // STARTUP-PATH of a Word 97 (or Word 7) target.
    void SetStartupPath(int target, const std::string &folder, bool word7 = false) {
        const Target &t = kTargets[target - 1];
        ASSERT_EQ(qor::SetRegistryText(t.hive, word7 ? t.word7 : t.word97, "STARTUP-PATH", folder,
                                       t.view),
                  ERROR_SUCCESS);
    }
    void DenyWrites(int target) {
        const Target &t = kTargets[target - 1];
        ASSERT_EQ(qor::DenyKeyWrites(t.hive, t.word97, true, t.view), ERROR_SUCCESS);
        denied_.push_back(&t);
    }
    std::string Record(const char *key) const {
        char value[512];
        GetPrivateProfileStringA("Microsoft Word", key, "<none>", value, sizeof value,
                                 (source_ + "\\KM40.INI").c_str());
        return value;
    }
    bool Installed(const std::string &folder) const {
        return qor::ReadFileText(folder + "\\" + kAddIn) == "the add-in";
    }
    // Points the user's application-data folder at a folder of the test.
    std::string UseAppData(const std::string &folder) {
        EXPECT_EQ(app_data_.Set(REG_EXPAND_SZ, folder.c_str(), DWORD(folder.size() + 1)),
                  ERROR_SUCCESS);
        return folder;
    }
    // The add-in copied into folder, a folder named in UTF-16, and "WllDest"
    // naming it by a path that works (no stand-ins for its characters);
    // returns the record and deletes the copy.
    std::string ExpectRecordedByAWorkingPath(const std::wstring &folder) {
        const std::wstring copy = folder + L"\\" + std::wstring(kAddIn, kAddIn + sizeof kAddIn - 1);
        EXPECT_NE(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES) << "not in the real folder";
        const std::string record = Record("WllDest");
        EXPECT_EQ(record.find('?'), std::string::npos) << record;
        EXPECT_TRUE(Installed(record)) << record;
        DeleteFileW(copy.c_str());
        return record;
    }
    void SetOffice(int version, const char *subkey, const char *name, const std::string &text) {
        std::string key = "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0\\" + subkey;
        ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, key, name, text), ERROR_SUCCESS);
    }

    qor::TempFolder temp_;
    std::string source_;
    IntegrateWordFn integrate_ = nullptr;
    std::vector<const Target *> denied_;
    qor::SavedValue app_data_{HKEY_CURRENT_USER, qor::kUserShellFolders, "AppData"};
    std::vector<std::unique_ptr<qor::ScopedKey>> keys_ = [] {
        std::vector<std::unique_ptr<qor::ScopedKey>> keys;
        const struct {
            HKEY hive;
            REGSAM view;
            const char *key;
        } roots[] = {
            {HKEY_USERS, 0, ".Default\\Software\\Microsoft\\Word\\7.0"},
            {HKEY_USERS, 0, ".Default\\Software\\Microsoft\\Office\\8.0"},
            {HKEY_CURRENT_USER, 0, "Software\\Microsoft\\Word\\7.0"},
            {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Software\\Microsoft\\Word\\7.0"},
            {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, "Software\\Microsoft\\Office\\8.0"},
            {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, "Software\\Microsoft\\Word\\7.0"},
            {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, "Software\\Microsoft\\Office\\8.0"},
        };
        for (const auto &root : roots)
            keys.emplace_back(new qor::ScopedKey(root.hive, root.key, root.view));
        for (int version : {8, 9, 10, 11})
            keys.emplace_back(new qor::ScopedKey(
                HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\" + std::to_string(version) + ".0"));
        return keys;
    }();
};

TEST_F(WordIntegration, Word97InstallsIntoAllThreeTargetsAndRecordsThem) {
    std::string folders[3];
    for (int t = 1; t <= 3; t++) {
        folders[t - 1] = temp_.MakeFolder("startup" + std::to_string(t));
        SetStartupPath(t, folders[t - 1]);
    }
    // What the settings file held before stays.
    temp_.WriteFile("source\\KM40.INI",
                    "[Other]\r\nkept=yes\r\n[Microsoft Word]\r\nWllDest2=C:\\old\r\nMine=1\r\n");
    Outcome o = Integrate(Fixture("ver_word97.exe"));
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0008 1:Install=OK, 2:Install=OK, 3:Install=OK,");
    for (int t = 1; t <= 3; t++) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(Installed(folders[t - 1]));
        EXPECT_EQ(Record(("WllDest" + std::to_string(t)).c_str()), folders[t - 1]);
    }
    EXPECT_EQ(Record("Mine"), "1");
    char kept[16];
    GetPrivateProfileStringA("Other", "kept", "", kept, sizeof kept,
                             (source_ + "\\KM40.INI").c_str());
    EXPECT_STREQ(kept, "yes");
}

// On 64-bit Windows the machine-wide keys are read where the 32-bit Word
// installers wrote them, whichever DLL reads: keys of the same name in the
// 64-bit view (which no Word 7 or 97 wrote) are not the ones.
TEST_F(WordIntegration, MachineWideKeysAreReadInThe32BitView) {
    for (bool word7 : {false, true}) {
        SCOPED_TRACE(word7 ? "Word 7" : "Word 97");
        const Target &machine = kTargets[2];
        const char *key = word7 ? machine.word7 : machine.word97;
        std::string wow = temp_.MakeFolder(word7 ? "wow7" : "wow97");
        ASSERT_EQ(qor::SetRegistryText(HKEY_LOCAL_MACHINE, key, "STARTUP-PATH", wow,
                                       KEY_WOW64_32KEY),
                  ERROR_SUCCESS);
        std::string native;
        if (qor::IsWindows64()) {
            native = temp_.MakeFolder(word7 ? "native7" : "native97");
            ASSERT_EQ(qor::SetRegistryText(HKEY_LOCAL_MACHINE, key, "STARTUP-PATH", native,
                                           KEY_WOW64_64KEY),
                      ERROR_SUCCESS);
        }
        Outcome o = Integrate(Fixture(word7 ? "ver_word7.exe" : "ver_word97.exe"));
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.report, std::string(word7 ? "Ver=0007" : "Ver=0008") +
                                " 1:RegRead=2, 2:RegRead=2, 3:Install=OK,");
        EXPECT_TRUE(Installed(wow));
        EXPECT_EQ(Record("WllDest3"), wow);
        if (!native.empty()) {
            EXPECT_FALSE(Installed(native)) << "the 64-bit view's key was taken";
        }
    }
}

TEST_F(WordIntegration, Word97KeysThatMayNotBeWrittenGiveRegRead5) {
    std::string folders[3];
    for (int t = 1; t <= 3; t++) {
        folders[t - 1] = temp_.MakeFolder("startup" + std::to_string(t));
        SetStartupPath(t, folders[t - 1]);
    }
    DenyWrites(1);
    DenyWrites(3);
    Outcome o = Integrate(Fixture("ver_word97.exe"));
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0008 1:RegRead=5, 2:Install=OK, 3:RegRead=5,");
    EXPECT_FALSE(Installed(folders[0]));
    EXPECT_TRUE(Installed(folders[1]));
    EXPECT_FALSE(Installed(folders[2]));
    EXPECT_EQ(Record("WllDest1"), "<none>");
    EXPECT_EQ(Record("WllDest3"), "<none>");
}

TEST_F(WordIntegration, TheResultIsTheLastTargetsCodeWhenNoneSucceeded) {
    EXPECT_EQ(Integrate(Fixture("ver_word7.exe")).report,
              "Ver=0007 1:RegRead=2, 2:RegRead=2, 3:RegRead=2,");
    EXPECT_EQ(Integrate(Fixture("ver_word7.exe")).code, 2);
    EXPECT_EQ(Record("WllDest1"), "<none>");

    // Word 97: 1 and 2 fail (no such folder, no key), 3 succeeds: 0; then
    // 1 and 2 succeed and 3 fails: 0 too.
    std::string good = temp_.MakeFolder("good");
    SetStartupPath(1, temp_.path() + "\\missing");
    SetStartupPath(3, good);
    Outcome o = Integrate(Fixture("ver_word97.exe"));
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0008 1:Install=3, 2:RegRead=2, 3:Install=OK,");
    EXPECT_EQ(Record("WllDest1"), temp_.path() + "\\missing") << "recorded all the same";
    SetStartupPath(1, good);
    SetStartupPath(2, good);
    SetStartupPath(3, temp_.path() + "\\missing");
    o = Integrate(Fixture("ver_word97.exe"));
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0008 1:Install=OK, 2:Install=OK, 3:Install=3,");
}

TEST_F(WordIntegration, CopyFailuresCarryTheirStatusWords) {
    std::string folder = temp_.MakeFolder("startup");
    SetStartupPath(2, folder);
    std::string held = temp_.WriteFile(std::string("startup\\") + kAddIn, "held");
    {
        qor::HeldFile open(held);
        ASSERT_TRUE(open.ok());
        EXPECT_EQ(Integrate(Fixture("ver_word97.exe")).report,
                  "Ver=0008 1:RegRead=2, 2:Install=InUse20, 3:RegRead=2,");
    }
    DeleteFileA(held.c_str());
    temp_.MakeFolder(std::string("startup\\") + kAddIn);  // a folder where the file goes: 5
    Outcome o = Integrate(Fixture("ver_word97.exe"));
    EXPECT_EQ(o.report, "Ver=0008 1:RegRead=2, 2:Install=NoAcc5, 3:RegRead=2,");
    EXPECT_EQ(o.code, 2) << "the third target's code";
}

// An add-in shipped read-only or hidden (from a CD, by a packager):
// CopyFile gives the copy the source's attributes (Wine too), and Windows
// refuses to replace a read-only or hidden file (error 5, "NoAcc5"; Wine,
// run as root, replaces it). So the copy is left without read-only, hidden
// and system, keeping the rest, and every later installation replaces it.
TEST_F(WordIntegration, AReadOnlyOrHiddenAddInIsCopiedWithoutThoseAttributes) {
    UseAppData(temp_.MakeFolder("appdata"));
    const std::string startup = temp_.MakeFolder("appdata\\Microsoft\\Word\\STARTUP");
    SetOffice(9, "Common\\General", "Startup", "STARTUP");
    const std::string word97 = temp_.MakeFolder("startup97");
    SetStartupPath(2, word97);
    const std::string added = source_ + "\\" + kAddIn;
    const struct {
        const char *program, *report;
        std::string folder;
    } words[] = {
        {"ver_word97.exe", "Ver=0008 1:RegRead=2, 2:Install=OK, 3:RegRead=2,", word97},
        {"ver_word2000.exe", "Ver=0009 v9:Install=OK,", startup},
    };
    for (const auto &c : qor::kRefusingAttributeCases) {
        for (const auto &w : words) {
            SCOPED_TRACE(std::string(c.name) + ", " + w.program);
            const DWORD shipped = FILE_ATTRIBUTE_ARCHIVE | c.attributes;
            ASSERT_TRUE(SetFileAttributesA(added.c_str(), shipped));
            const std::string copy = w.folder + "\\" + kAddIn;
            for (int round = 1; round <= 2; round++) {
                SCOPED_TRACE(round);
                Outcome o = Integrate(Fixture(w.program));
                EXPECT_EQ(o.code, 0);
                EXPECT_EQ(o.report, w.report);
                EXPECT_TRUE(Installed(w.folder));
                EXPECT_EQ(GetFileAttributesA(copy.c_str()), DWORD(FILE_ATTRIBUTE_ARCHIVE));
            }
            EXPECT_EQ(GetFileAttributesA(added.c_str()), shipped) << "the source is left as it is";
            SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(copy.c_str());
        }
    }
}

TEST_F(WordIntegration, StartupPathsAreUsedExactlyAsRead) {
    std::string folder = temp_.MakeFolder("startup");
    SetStartupPath(1, folder + "\\");  // trailing backslash: two in a row
    SetStartupPath(2, folder);
    SetStartupPath(3, folder);  // three targets, one folder
    Outcome o = Integrate(Fixture("ver_word97.exe"));
    EXPECT_EQ(o.report, "Ver=0008 1:Install=OK, 2:Install=OK, 3:Install=OK,");
    EXPECT_TRUE(Installed(folder));
    EXPECT_EQ(Record("WllDest1"), folder + "\\");
    EXPECT_EQ(Record("WllDest2"), folder);
    EXPECT_EQ(Record("WllDest3"), folder);
}

TEST_F(WordIntegration, OlderVersionsAndBadProgramPathsInstallNothing) {
    SetStartupPath(2, temp_.MakeFolder("startup"));
    struct {
        const char *name;
        std::string program;
        LONG code;
        std::string report;
    } cases[] = {
        {"Word 6", Fixture("ver_word6.exe"), 6000, "Ver=0006"},
        {"a file without a version", Fixture("ver_none.exe"), QOR_WORD_NO_VERSION, "Ver=0000"},
        {"a missing file", Fixture("no_such_word.exe"), QOR_WORD_NO_VERSION, "Ver=0000"},
        {"an empty program path", "", 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = Integrate(c.program);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.report, c.report);
    }
    BSTR result = SysAllocStringByteLen("earlier", 7);
    EXPECT_EQ(integrate_(nullptr, source_.c_str(), kAddIn, &result), 2);
    EXPECT_EQ(qor::ResultBytes(result), "");
    SysFreeString(result);
    EXPECT_FALSE(Installed(temp_.path() + "\\startup"));
    EXPECT_FALSE(qor::FileExists(source_ + "\\KM40.INI"));
}

TEST_F(WordIntegration, Word2000InstallsIntoTheUsersNamedStartupFolder) {
    std::string app_data = UseAppData(temp_.MakeFolder("appdata"));
    std::string word = temp_.MakeFolder("appdata\\Microsoft\\Word");
    std::string startup = temp_.MakeFolder("appdata\\Microsoft\\Word\\STARTUP");
    SetOffice(9, "Common\\General", "Startup", "STARTUP");
    Outcome o = Integrate(Fixture("ver_word2000.exe"));
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0009 v9:Install=OK,");
    EXPECT_TRUE(Installed(startup));
    EXPECT_EQ(Record("WllDest"), startup);

    // Word 2003 reads below 11.0; its folder of another name is missing: 3.
    SetOffice(11, "Common\\General", "Startup", "Autostart");
    o = Integrate(Fixture("ver_word2003.exe"));
    EXPECT_EQ(o.code, 3);
    EXPECT_EQ(o.report, "Ver=000B v11:Install=3,");
    EXPECT_EQ(Record("WllDest"), word + "\\Autostart") << "recorded all the same";
}

// A user whose folder the ANSI code page (1252 here) cannot spell: the copy
// lands in the real startup folder, and the record names it by its short
// name, a path that works.
TEST_F(WordIntegration, Word2000InstallsBelowAFolderTheCodePageCannotSpell) {
    const std::wstring app_data = qor::MakeWideFolder(qor::kCyrillicName);
    const std::wstring startup = app_data + L"\\Microsoft\\Word\\STARTUP";
    for (const std::wstring &folder : {app_data + L"\\Microsoft",
                                       app_data + L"\\Microsoft\\Word", startup})
        CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_EQ(qor::UseWideAppData(app_data), ERROR_SUCCESS);
    SetOffice(9, "Common\\General", "Startup", "STARTUP");
    Outcome o = Integrate(Fixture("ver_word2000.exe"));
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0009 v9:Install=OK,");
    ExpectRecordedByAWorkingPath(startup);
}

// STARTUP-PATH naming a folder that the code page cannot spell: the copy
// lands there and is recorded by its short name; one that it spells stays
// byte for byte; one without a short name (missing) is a failed read.
TEST_F(WordIntegration, StartupPathsTheCodePageCannotSpellAreUsedByTheirShortNames) {
    const Target &user = kTargets[1];
    const std::wstring key(user.word97, user.word97 + std::strlen(user.word97));
    const std::wstring copy_name(kAddIn, kAddIn + sizeof kAddIn - 1);
    for (const wchar_t *name : {qor::kCyrillicName, qor::kLatinName}) {
        const std::wstring folder = qor::MakeWideFolder(name);
        SCOPED_TRACE(qor::Ansi(folder));
        ASSERT_EQ(qor::SetRegistryWide(HKEY_CURRENT_USER, key, L"STARTUP-PATH", folder),
                  ERROR_SUCCESS);
        Outcome o = Integrate(Fixture("ver_word97.exe"));
        EXPECT_EQ(o.report, "Ver=0008 1:RegRead=2, 2:Install=OK, 3:RegRead=2,");
        const std::wstring copy = folder + L"\\" + copy_name;
        EXPECT_NE(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(Record("WllDest2"), name == qor::kLatinName ? qor::Ansi(folder)
                                                              : qor::ShortAnsi(folder));
        DeleteFileW(copy.c_str());
    }
    ASSERT_EQ(qor::SetRegistryWide(HKEY_CURRENT_USER, key, L"STARTUP-PATH",
                                   qor::MakeWideFolder(qor::kCyrillicName) + L"\\" +
                                       qor::kChineseName),
              ERROR_SUCCESS);
    EXPECT_EQ(Integrate(Fixture("ver_word97.exe")).report,
              "Ver=0008 1:RegRead=2, 2:RegRead=459, 3:RegRead=2,");
}

TEST_F(WordIntegration, WithoutAUsableNameTheFileLandsInTheUsersWordFolder) {
    UseAppData(temp_.MakeFolder("appdata"));
    std::string word = temp_.MakeFolder("appdata\\Microsoft\\Word");
    struct {
        const char *name;
        bool set;
        std::string value;
    } cases[] = {
        {"no Startup value", false, ""},
        {"a name of 60 characters does not fit its buffer", true, std::string(60, 's')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.set) SetOffice(9, "Common\\General", "Startup", c.value);
        DeleteFileA((word + "\\" + kAddIn).c_str());
        Outcome o = Integrate(Fixture("ver_word2000.exe"));
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.report, "Ver=0009 v9:Install=OK,");
        EXPECT_TRUE(Installed(word));
        EXPECT_EQ(Record("WllDest"), word + "\\") << "ending in its backslash";
    }
    // 59 characters fit.
    std::string named = temp_.MakeFolder("appdata\\Microsoft\\Word\\" + std::string(59, 's'));
    SetOffice(9, "Common\\General", "Startup", std::string(59, 's'));
    EXPECT_EQ(Integrate(Fixture("ver_word2000.exe")).code, 0);
    EXPECT_TRUE(Installed(named));
}

// The user's Word folder (application data + "\Microsoft\Word"), its
// backslash and the name: a total of 255 takes the name (the copy's own
// path then passes 255 and is refused, the folder recorded); past that the
// name is left out whole, never cut by a letter.
TEST_F(WordIntegration, ANameThatWouldPass255CharactersIsLeftOut) {
    const struct {
        size_t word_length, name_length;
    } cases[] = {{200, 59}, {214, 40}, {215, 40}, {216, 40}};
    for (const auto &c : cases) {
        const size_t total = c.word_length + 1 + c.name_length;
        SCOPED_TRACE(total);
        std::string app_data = UseAppData(qor::FolderOfLength(c.word_length - 15));
        std::string word = app_data + "\\Microsoft\\Word";
        ASSERT_EQ(word.size(), c.word_length);
        CreateDirectoryA((app_data + "\\Microsoft").c_str(), nullptr);
        CreateDirectoryA(word.c_str(), nullptr);
        const std::string name(c.name_length, 'n');
        SetOffice(10, "Common\\General", "Startup", name);
        Outcome o = Integrate(Fixture("ver_10.exe"));
        if (total <= 255) {
            EXPECT_EQ(o.report, "Ver=000A v10:Install=CE,");
            EXPECT_EQ(Record("WllDest"), word + "\\" + name);
        } else {
            EXPECT_EQ(o.report, "Ver=000A v10:Install=OK,");
            EXPECT_TRUE(Installed(word));
            EXPECT_EQ(Record("WllDest"), word + "\\");
        }
        DeleteFileA((word + "\\" + kAddIn).c_str());
        RemoveDirectoryA(word.c_str());
        RemoveDirectoryA((app_data + "\\Microsoft").c_str());
    }
}

TEST_F(WordIntegration, WithoutAnAppDataFolderProgramDirIsTheFallback) {
    UseAppData(temp_.path() + "\\no_such_app_data");
    std::string program_dir = temp_.MakeFolder("office");
    std::string startup = temp_.MakeFolder("office\\STARTUP");
    SetOffice(9, "Common\\General", "Startup", "STARTUP");

    Outcome o = Integrate(Fixture("ver_word2000.exe"));
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.report, "Ver=0009 v9:RegRead=2,");
    EXPECT_EQ(Record("WllDest"), "<none>");

    SetOffice(9, "Word\\Options", "PROGRAMDIR", program_dir);
    o = Integrate(Fixture("ver_word2000.exe"));
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0009 v9:Install=OK,");
    EXPECT_TRUE(Installed(startup));
    EXPECT_EQ(Record("WllDest"), startup);

    // A PROGRAMDIR of 255 characters leaves no room for the separator.
    SetOffice(9, "Word\\Options", "PROGRAMDIR", "C:\\" + std::string(252, 'p'));
    o = Integrate(Fixture("ver_word2000.exe"));
    EXPECT_EQ(o.code, ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(o.report, "Ver=0009 v9:RegRead=CE,");

    // One that the code page cannot spell is used by its short name.
    const std::wstring office = qor::MakeWideFolder(qor::kChineseName);
    CreateDirectoryW((office + L"\\STARTUP").c_str(), nullptr);
    ASSERT_EQ(qor::SetRegistryWide(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office\\9.0\\Word\\Options",
                                   L"PROGRAMDIR", office),
              ERROR_SUCCESS);
    o = Integrate(Fixture("ver_word2000.exe"));
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0009 v9:Install=OK,");
    EXPECT_EQ(Record("WllDest"), qor::ShortAnsi(office) + "\\STARTUP");
    const std::wstring copy = office + L"\\STARTUP\\" + std::wstring(kAddIn, kAddIn + sizeof kAddIn - 1);
    EXPECT_NE(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(copy.c_str());
}

// The user's Word folder (the application-data folder, then Microsoft and
// Word, with a closing backslash) stands whenever it fits in 255
// characters, also where the startup folder below it would not; the name
// is added only where it fits. Past that, PROGRAMDIR stands in. doctor
// names the folder that the installation records.
TEST_F(WordIntegration, ALongApplicationDataFolderKeepsTheUsersWordFolder) {
    const std::string program_dir = temp_.MakeFolder("office");
    const std::string fallback = temp_.MakeFolder("office\\STARTUP");
    SetOffice(9, "Common\\General", "Startup", "STARTUP");
    SetOffice(9, "Word\\Options", "PROGRAMDIR", program_dir);
    const struct {
        size_t length;  // of the application-data folder, without a backslash
        bool word_folder, name;
    } cases[] = {
        {232, true, true}, {233, true, false}, {236, true, false},
        {239, true, false}, {240, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        const std::string base = temp_.path() + "\\";
        ASSERT_LT(base.size(), c.length);
        const std::string app_data = base + std::string(c.length - base.size(), 'a');
        ASSERT_TRUE(CreateDirectoryA(app_data.c_str(), nullptr)) << GetLastError();
        UseAppData(app_data);
        const std::string word = app_data + "\\Microsoft\\Word\\";
        const std::string folder =
            c.word_folder ? (c.name ? word + "STARTUP" : word) : fallback;
        // The copy's own path passes 255 characters below the Word folder.
        const std::string entry = c.word_folder ? "Install=CE," : "Install=OK,";
        Outcome o = Integrate(Fixture("ver_word2000.exe"));
        EXPECT_EQ(o.report, "Ver=0009 v9:" + entry);
        EXPECT_EQ(Record("WllDest"), folder);
        EXPECT_EQ(Installed(fallback), !c.word_folder);
        qor::ChildResult r = qor::RunChild("qorkmu.exe", {"doctor"});
        EXPECT_NE(r.out.find("    the installation copies into: " + folder + " ("), std::string::npos)
            << r.out;
        // Where the name was left out, Word itself still looks below it.
        const std::string warning =
            "warning: Word 9.0: the Startup name \"STARTUP\" would take the folder past 255 "
            "characters, so the installation leaves it out and copies the add-in into " + word +
            " itself, where Word does not look (it loads add-ins from " + word + "STARTUP)";
        EXPECT_EQ(r.out.find(warning) != std::string::npos, c.word_folder && !c.name) << r.out;
        DeleteFileA((fallback + "\\" + kAddIn).c_str());
        DeleteFileA((source_ + "\\KM40.INI").c_str());
        RemoveDirectoryA(app_data.c_str());
    }
}

// Version texts whose numbers pass the range read as its ends: never as a
// Word they are not (4294967304 once wrapped to 8, Word 97), and never as
// 0 without an installation (-536870912 times 1000 once wrapped to 0).
TEST_F(WordIntegration, VersionsPastTheRangeNeverReadAsAnotherWordOrAsSuccess) {
    UseAppData(temp_.MakeFolder("appdata"));  // no Word folder in it: a copy fails with 3
    std::string word97 = temp_.MakeFolder("word97");
    for (int t = 1; t <= 3; t++) SetStartupPath(t, word97);
    const struct {
        const char *file;
        LONG code;
        const char *report;
    } cases[] = {
        {"ver_wraps_to_8.exe", 3, "Ver=7FFFFFFF v2147483647:Install=3,"},
        {"ver_past_max.exe", 3, "Ver=7FFFFFFF v2147483647:Install=3,"},
        {"ver_digits_20.exe", 3, "Ver=7FFFFFFF v2147483647:Install=3,"},
        {"ver_power_29.exe", 3, "Ver=20000000 v536870912:Install=3,"},
        {"ver_wraps_negative.exe", LONG_MIN, "Ver=80000000"},
        {"ver_minus_power_29.exe", LONG_MIN, "Ver=E0000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        Outcome o = Integrate(Fixture(c.file));
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.report, c.report);
        EXPECT_EQ(o.code == 0, o.report.find("Install=OK") != std::string::npos);
        EXPECT_FALSE(Installed(word97)) << "installed as Word 97";
    }
}

// A folder text of the registry names a folder only when it is absolute,
// holds no control character and has no blank at an end and no quotation
// mark (which the profile service would strip from the record): otherwise
// nothing is copied anywhere (the drive's root, the current folder and
// what a relative text names there least of all), nothing recorded, no
// line forged into KM40.INI. A Startup name that is empty or holds a
// control character counts as not set; one that leaves the joined folder
// with a blank at its end is refused like a folder text.
TEST_F(WordIntegration, FolderTextsThatNameNoFolderAreRefused) {
    const std::string current = temp_.MakeFolder("current");
    const std::string dst = temp_.MakeFolder("dst");
    // What the relative texts would name: below the current folder, and
    // below the drive's root.
    const std::string relative = "QorRel" + std::to_string(GetCurrentProcessId());
    const std::string below_current = temp_.MakeFolder("current\\" + relative);
    const std::string below_root = "C:\\" + relative;
    ASSERT_TRUE(CreateDirectoryA(below_root.c_str(), nullptr));
    const std::string root_copy = std::string("C:\\") + kAddIn;
    ASSERT_FALSE(qor::FileExists(root_copy));
    const struct {
        const char *name;
        std::string text;
    } texts[] = {
        {"empty", ""},
        {"CR LF", dst + "\r\nWllDest=C:\\Windows\\System32"},
        {"a tab", dst + "\t"},
        {"the current folder", "."},
        {"relative", relative},
        {"relative to the drive's current folder", "C:" + relative},
        {"a drive alone", "C:"},
        {"from the current drive's root", "\\" + relative},
        {"a trailing blank", dst + " "},
        {"a leading blank", " " + dst},
        {"in quotation marks", "\"" + dst + "\""},
        {"a device path", "\\\\.\\" + dst},
    };
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    auto integrate_in_current = [&](const char *fixture) {
        SetCurrentDirectoryA(current.c_str());
        Outcome o = Integrate(Fixture(fixture));
        SetCurrentDirectoryA(before);
        return o;
    };
    auto expect_nothing_copied = [&] {
        EXPECT_FALSE(qor::FileExists(root_copy)) << "copied into the drive's root";
        EXPECT_FALSE(qor::FileExists(current + "\\" + kAddIn)) << "into the current folder";
        EXPECT_FALSE(Installed(below_current)) << "below the current folder";
        EXPECT_FALSE(Installed(below_root)) << "below the drive's root";
        EXPECT_FALSE(Installed(dst));
        for (const std::string &copy : {root_copy, current + "\\" + kAddIn,
                                          below_current + "\\" + kAddIn,
                                          below_root + "\\" + kAddIn, dst + "\\" + kAddIn})
            DeleteFileA(copy.c_str());
    };
    const std::string settings = source_ + "\\KM40.INI";
    for (const auto &t : texts) {
        SCOPED_TRACE(t.name);
        SetStartupPath(2, t.text);
        Outcome o = integrate_in_current("ver_word97.exe");
        EXPECT_EQ(o.code, 2) << "the third target's code";
        EXPECT_EQ(o.report, "Ver=0008 1:RegRead=2, 2:RegRead=A1, 3:RegRead=2,");
        expect_nothing_copied();
        EXPECT_FALSE(qor::FileExists(settings)) << qor::ReadFileText(settings);

        // PROGRAMDIR, the fallback without an application-data folder.
        UseAppData(temp_.path() + "\\no_such_app_data");
        SetOffice(9, "Word\\Options", "PROGRAMDIR", t.text);
        o = integrate_in_current("ver_word2000.exe");
        EXPECT_EQ(o.code, ERROR_BAD_PATHNAME);
        EXPECT_EQ(o.report, "Ver=0009 v9:RegRead=A1,");
        expect_nothing_copied();
        EXPECT_FALSE(qor::FileExists(settings)) << qor::ReadFileText(settings);
    }
    RemoveDirectoryA(below_root.c_str());

    // The Startup name: not set, so the file lands in the user's Word folder.
    UseAppData(temp_.MakeFolder("appdata"));
    const std::string word = temp_.MakeFolder("appdata\\Microsoft\\Word");
    for (const auto &t : texts) {
        if (t.text.empty() || t.text.find_first_of("\r\t") != std::string::npos) {
            SCOPED_TRACE(std::string("Startup ") + t.name);
            SetOffice(9, "Common\\General", "Startup", t.text);
            DeleteFileA((word + "\\" + kAddIn).c_str());
            Outcome o = integrate_in_current("ver_word2000.exe");
            EXPECT_EQ(o.code, 0);
            EXPECT_EQ(o.report, "Ver=0009 v9:Install=OK,");
            EXPECT_TRUE(Installed(word));
            EXPECT_EQ(Record("WllDest"), word + "\\");
            EXPECT_EQ(qor::ReadFileText(settings).find("System32"), std::string::npos)
                << "a forged record";
            expect_nothing_copied();
        }
    }
    DeleteFileA((word + "\\" + kAddIn).c_str());
    DeleteFileA(settings.c_str());
    SetOffice(9, "Common\\General", "Startup", "STARTUP ");
    Outcome o = integrate_in_current("ver_word2000.exe");
    EXPECT_EQ(o.code, ERROR_BAD_PATHNAME);
    EXPECT_EQ(o.report, "Ver=0009 v9:RegRead=A1,");
    EXPECT_FALSE(Installed(word));
    EXPECT_FALSE(qor::FileExists(settings)) << qor::ReadFileText(settings);
}

// A folder of type REG_EXPAND_SZ is expanded as the system expands it and
// then held to the rule of folder texts; a REG_SZ one never is.
TEST_F(WordIntegration, ExpandableFolderTextsAreExpandedFirst) {
    const std::string dst = temp_.MakeFolder("dst");
    SetEnvironmentVariableA("QOR_TEST_STARTUP", dst.c_str());
    SetEnvironmentVariableA("QOR_TEST_LONG", std::string(260, 'x').c_str());
    const std::string none = "<none>";
    const struct {
        const char *what;
        DWORD type;
        std::string text, entry, record;
    } cases[] = {
        {"a variable", REG_EXPAND_SZ, "%QOR_TEST_STARTUP%", "2:Install=OK,", dst},
        {"no variable", REG_EXPAND_SZ, dst, "2:Install=OK,", dst},
        {"an unknown variable", REG_EXPAND_SZ, "%QOR_TEST_NONE%\\x", "2:RegRead=A1,", none},
        {"past 255 characters expanded", REG_EXPAND_SZ, "C:\\%QOR_TEST_LONG%", "2:RegRead=EA,",
         none},
        {"REG_SZ, never expanded", REG_SZ, "%QOR_TEST_STARTUP%", "2:RegRead=A1,", none},
    };
    const Target &t = kTargets[1];
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(qor::SetRegistryText(t.hive, t.word97, "STARTUP-PATH", c.text, t.view, c.type),
                  ERROR_SUCCESS);
        Outcome o = Integrate(Fixture("ver_word97.exe"));
        EXPECT_EQ(o.report, "Ver=0008 1:RegRead=2, " + c.entry + " 3:RegRead=2,");
        EXPECT_EQ(Installed(dst), c.record != none);
        EXPECT_EQ(Record("WllDest2"), c.record);
        DeleteFileA((dst + "\\" + kAddIn).c_str());
        DeleteFileA((source_ + "\\KM40.INI").c_str());
    }
    SetEnvironmentVariableA("QOR_TEST_STARTUP", nullptr);
    SetEnvironmentVariableA("QOR_TEST_LONG", nullptr);
}

// Folders that are absolute by a drive or by the long-path prefix, as the
// registry holds them: the copy lands there and the record names them.
TEST_F(WordIntegration, AbsoluteFolderTextsAreUsedAsRead) {
    const std::string dst = temp_.MakeFolder("dst");
    for (const std::string &text : {dst, "\\\\?\\" + dst}) {
        SCOPED_TRACE(text);
        SetStartupPath(2, text);
        Outcome o = Integrate(Fixture("ver_word97.exe"));
        EXPECT_EQ(o.report, "Ver=0008 1:RegRead=2, 2:Install=OK, 3:RegRead=2,");
        EXPECT_TRUE(Installed(dst));
        EXPECT_EQ(Record("WllDest2"), text);
        DeleteFileA((dst + "\\" + kAddIn).c_str());
    }
}

// A Startup name that the code page (1252 here) cannot spell is read in
// UTF-16: the file lands in the real folder, recorded by its short name;
// without the folder there is no short name, and nothing is done.
TEST_F(WordIntegration, AStartupNameTheCodePageCannotSpellGoesByTheFoldersShortName) {
    const std::wstring name = L"\u0410\u0432\u0442\u043e\u0437\u0430\u0433\u0440\u0443\u0437\u043a\u0430";
    UseAppData(temp_.MakeFolder("appdata"));
    const std::string word = temp_.MakeFolder("appdata\\Microsoft\\Word");
    const std::wstring startup = std::wstring(word.begin(), word.end()) + L"\\" + name;
    ASSERT_EQ(qor::SetRegistryWide(HKEY_CURRENT_USER,
                                   L"Software\\Microsoft\\Office\\9.0\\Common\\General",
                                   L"Startup", name),
              ERROR_SUCCESS);

    Outcome o = Integrate(Fixture("ver_word2000.exe"));
    EXPECT_EQ(o.code, ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(o.report, "Ver=0009 v9:RegRead=459,");
    EXPECT_EQ(Record("WllDest"), "<none>");
    EXPECT_FALSE(Installed(word));

    ASSERT_TRUE(CreateDirectoryW(startup.c_str(), nullptr));
    o = Integrate(Fixture("ver_word2000.exe"));
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0009 v9:Install=OK,");
    EXPECT_EQ(ExpectRecordedByAWorkingPath(startup), qor::ShortAnsi(startup));
    RemoveDirectoryW(startup.c_str());
}

TEST_F(WordIntegration, Word10WithTheAddInHeldOpenIsInUse) {
    UseAppData(temp_.MakeFolder("appdata"));
    std::string startup = temp_.MakeFolder("appdata\\Microsoft\\Word\\STARTUP");
    SetOffice(10, "Common\\General", "Startup", "STARTUP");
    std::string held = temp_.WriteFile(std::string("appdata\\Microsoft\\Word\\STARTUP\\") + kAddIn,
                                       "held");
    Outcome o;
    {
        qor::HeldFile open(held);
        ASSERT_TRUE(open.ok());
        o = Integrate(Fixture("ver_10.exe"));
    }
    EXPECT_EQ(o.code, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(o.report, "Ver=000A v10:Install=InUse20,");
    EXPECT_EQ(Record("WllDest"), startup);
}

TEST_F(WordIntegration, ASourceFolderTooLongForItsSettingsFileIsRefused) {
    std::string folder = temp_.MakeFolder("startup");
    SetStartupPath(2, folder);
    // 247 characters: "\KM40.INI" would take its path to 256.
    std::string source = qor::FolderOfLength(247);
    std::string file = source + "\\" + kAddIn;
    std::ofstream(file) << "the add-in";
    BSTR result = nullptr;
    EXPECT_EQ(integrate_(Fixture("ver_word97.exe").c_str(), source.c_str(), kAddIn, &result), 2);
    EXPECT_EQ(qor::ResultBytes(result), "Ver=0008 1:RegRead=2, 2:Install=CE, 3:RegRead=2,");
    SysFreeString(result);
    EXPECT_FALSE(Installed(folder));
    DeleteFileA(file.c_str());
}

}  // namespace
