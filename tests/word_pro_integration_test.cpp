// The add-in installed into Lotus Word Pro: the script copied into the
// scripts folder that the prefix's registry names, the application entered
// in the AutoApplication list.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "QorKmu01.h"
#include "support/attribute_cases.h"
#include "support/library.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/wide_names.h"

namespace {

using IntegrateWordProFn = LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, LPCSTR, BSTR *);

const char kRelease[] = "Software\\Lotus\\WordPro\\97.0";
const char kInstalledPaths[] = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths";
const char kAutoApplication[] = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\AutoApplication";
const char kApplication[] = "QORAPP.SMA";
const char kScript[] = "QORSCRIPT.LSS";
const char kIcons[] = "C:\\Lotus\\WordPro\\icons";

std::string Fixture(const char *name) {
    return qor::BesideProgram((std::string("fixtures\\") + name).c_str());
}

struct Value {
    DWORD type;
    std::string data;
};

struct Outcome {
    LONG code;
    std::string report;
};

const char kListMutex[] = "Local\\QorKmu01.WordPro.AutoApplication";
// Well under the registrations' wait of 5 s for the list; one registration
// takes milliseconds.
const DWORD kPromptlyMilliseconds = 2000;

// Calls on threads that stay alive until it is destroyed: a mutex that one
// of them kept is then held by a live owner, not handed on as abandoned.
class LiveThreads {
  public:
    LiveThreads() : end_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~LiveThreads() {
        SetEvent(end_);
        for (std::thread &thread : threads_) thread.join();
        CloseHandle(end_);
    }
    LiveThreads(const LiveThreads &) = delete;
    LiveThreads &operator=(const LiveThreads &) = delete;

    // Runs call on a thread of its own and gives the milliseconds it took.
    template <typename Call> DWORD Run(Call call) {
        HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        const DWORD start = GetTickCount();
        threads_.emplace_back([this, call, done] {
            call();
            SetEvent(done);
            WaitForSingleObject(end_, INFINITE);
        });
        WaitForSingleObject(done, INFINITE);
        const DWORD elapsed = GetTickCount() - start;
        CloseHandle(done);
        return elapsed;
    }

  private:
    HANDLE end_;
    std::vector<std::thread> threads_;
};

class WordPro : public ::testing::Test {
  public:  // the case tables prepare through it
    void SetUp() override {
        integrate_ = qor::ExportAs<IntegrateWordProFn>("QorIntegrateLotusWordPro");
        ASSERT_NE(integrate_, nullptr);
        ASSERT_FALSE(lotus_.existed_before());
        source_ = temp_.MakeFolder("source");
        scripts_ = temp_.MakeFolder("scripts");
        temp_.WriteFile(std::string("source\\") + kScript, "the script");
        temp_.WriteFile(std::string("source\\") + kApplication, "the application");
        application_ = source_ + "\\" + kApplication;
        qor::WarmHandleCaches(temp_.path());
    }
    // Word Pro's settings as an installation leaves them.
    void InstallWordPro() {
        ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR",
                                       scripts_ + "\\"),
                  ERROR_SUCCESS);
        ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPICONDIR", kIcons),
                  ERROR_SUCCESS);
    }
    Outcome Integrate(const std::string &program = Fixture("ver_wordpro9.exe"),
                      const std::string *source = nullptr) {
        DWORD handles = qor::HandleCount();
        BSTR result = SysAllocStringByteLen("earlier", 7);
        LONG code = integrate_(program.c_str(), (source ? *source : source_).c_str(),
                               kApplication, kScript, &result);
        EXPECT_EQ(qor::HandleCount(), handles) << "a key left open";
        std::string report = qor::ResultBytes(result);
        SysFreeString(result);
        return {code, report};
    }
    void SetListValue(const std::string &name, DWORD type, const std::string &data) {
        HKEY k;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kAutoApplication, &k), ERROR_SUCCESS);
        RegSetValueExA(k, name.c_str(), 0, type, reinterpret_cast<const BYTE *>(data.data()),
                       DWORD(data.size()));
        RegCloseKey(k);
    }
    void SetListText(const std::string &name, const std::string &text) {
        SetListValue(name, REG_SZ, text + '\0');
    }
    // Every value of the list, by name.
    std::map<std::string, Value> List() const {
        std::map<std::string, Value> values;
        HKEY k;
        if (RegOpenKeyA(HKEY_CURRENT_USER, kAutoApplication, &k) != ERROR_SUCCESS) return values;
        for (DWORD i = 0;; i++) {
            char name[300];
            BYTE data[1024];
            DWORD name_size = sizeof name, data_size = sizeof data, type;
            if (RegEnumValueA(k, i, name, &name_size, nullptr, &type, data, &data_size) !=
                ERROR_SUCCESS)
                break;
            values[name] = {type, std::string(reinterpret_cast<char *>(data), data_size)};
        }
        RegCloseKey(k);
        return values;
    }
    bool ListExists() const {
        HKEY k;
        if (RegOpenKeyA(HKEY_CURRENT_USER, kAutoApplication, &k) != ERROR_SUCCESS) return false;
        RegCloseKey(k);
        return true;
    }
    // Registers application, a file of the source folder, with a script of
    // its own; its entry in the list is source_ + "\\" + application.
    LONG Register(const std::string &application) {
        const std::string script = application + ".LSS";
        temp_.WriteFile("source\\" + script, "script");
        BSTR result = nullptr;
        const LONG code = integrate_(Fixture("ver_wordpro9.exe").c_str(), source_.c_str(),
                                     application.c_str(), script.c_str(), &result);
        SysFreeString(result);
        return code;
    }
    // Whether the list holds application's entry, once.
    bool Entered(const std::string &application) const {
        int found = 0;
        for (const auto &value : List())
            found += value.second.data == source_ + "\\" + application + '\0';
        return found == 1;
    }
    bool ScriptCopied() const {
        return qor::ReadFileText(scripts_ + "\\" + kScript) == "the script";
    }

    qor::ScopedKey lotus_{HKEY_CURRENT_USER, "Software\\Lotus"};
    qor::TempFolder temp_;
    std::string source_, scripts_, application_;
    IntegrateWordProFn integrate_ = nullptr;
};

const std::string kIconEntry = std::string(" IconDir=") + kIcons;

TEST_F(WordPro, AFirstRegistrationCopiesTheScriptAndEntersAppl0) {
    InstallWordPro();
    Outcome o = Integrate();
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0009" + kIconEntry);
    EXPECT_TRUE(ScriptCopied());
    std::map<std::string, Value> list = List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list["Appl0"].type, DWORD(REG_SZ));
    EXPECT_EQ(list["Appl0"].data, application_ + '\0') << "stored with its terminator";

    // Again: the same report, no second entry.
    o = Integrate();
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0009" + kIconEntry);
    EXPECT_EQ(List().size(), 1u);
}

// Folders named in Cyrillic (which code page 1252 cannot spell) are used by
// their short names: the script lands in the real folder, the report names
// the icon folder by a path that works.
TEST_F(WordPro, FoldersTheCodePageCannotSpellAreUsedByTheirShortNames) {
    const std::wstring scripts = qor::MakeWideFolder(qor::kCyrillicName) + L"\\";
    const std::wstring icons = qor::MakeWideFolder(qor::kChineseName);
    const std::wstring key(kInstalledPaths, kInstalledPaths + sizeof kInstalledPaths - 1);
    ASSERT_EQ(qor::SetRegistryWide(HKEY_CURRENT_USER, key, L"LWPSCRIPTSDIR", scripts),
              ERROR_SUCCESS);
    ASSERT_EQ(qor::SetRegistryWide(HKEY_CURRENT_USER, key, L"LWPICONDIR", icons), ERROR_SUCCESS);
    Outcome o = Integrate();
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0009 IconDir=" + qor::ShortAnsi(icons));
    EXPECT_EQ(o.report.find('?'), std::string::npos) << o.report;
    const std::wstring script = scripts + std::wstring(kScript, kScript + sizeof kScript - 1);
    EXPECT_NE(GetFileAttributesW(script.c_str()), INVALID_FILE_ATTRIBUTES) << "not in the real folder";
    DeleteFileW(script.c_str());

    // A scripts folder without a short name (here: missing) stops at step 6.
    ASSERT_EQ(qor::SetRegistryWide(HKEY_CURRENT_USER, key, L"LWPSCRIPTSDIR",
                                   scripts + qor::kChineseName + L"\\"),
              ERROR_SUCCESS);
    EXPECT_EQ(Integrate().code, QOR_WORDPRO_NO_SCRIPTS_FOLDER);
}

// A script shipped read-only or hidden: its copy is left without
// read-only, hidden and system, the rest kept. Windows would refuse to
// replace a copy that kept them at the next registration (Wine, run as
// root, replaces it).
TEST_F(WordPro, AReadOnlyOrHiddenScriptIsCopiedWithoutThoseAttributes) {
    InstallWordPro();
    const std::string shipped_script = source_ + "\\" + kScript, copy = scripts_ + "\\" + kScript;
    for (const auto &c : qor::kRefusingAttributeCases) {
        SCOPED_TRACE(c.name);
        const DWORD shipped = FILE_ATTRIBUTE_ARCHIVE | c.attributes;
        ASSERT_TRUE(SetFileAttributesA(shipped_script.c_str(), shipped));
        for (int round = 1; round <= 2; round++) {
            SCOPED_TRACE(round);
            Outcome o = Integrate();
            EXPECT_EQ(o.code, 0);
            EXPECT_EQ(o.report, "Ver=0009" + kIconEntry);
            EXPECT_TRUE(ScriptCopied());
            EXPECT_EQ(GetFileAttributesA(copy.c_str()), DWORD(FILE_ATTRIBUTE_ARCHIVE));
        }
        EXPECT_EQ(GetFileAttributesA(shipped_script.c_str()), shipped)
            << "the source is left as it is";
        SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(copy.c_str());
    }
}

TEST_F(WordPro, AnApplicationPathListedInAnotherLetterCaseIsNotEnteredAgain) {
    InstallWordPro();
    std::string other_case = application_;
    for (char &c : other_case) c = char(islower(c) ? toupper(c) : tolower(c));
    SetListText("MyTool", other_case);
    Outcome o = Integrate();
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.report, "Ver=0009" + kIconEntry);
    EXPECT_EQ(List().size(), 1u);
}

TEST_F(WordPro, WholeReportsOfEachStage) {
    struct {
        const char *name;
        void (*prepare)(WordPro *);
        std::string program;
        LONG code;
        std::string report;
    } cases[] = {
        {"no WordPro key", [](WordPro *) {}, Fixture("ver_wordpro9.exe"), 2, "Ver=0009 Err=2-2,"},
        {"no 97.0", [](WordPro *) {
             qor::SetRegistryText(HKEY_CURRENT_USER, "Software\\Lotus\\WordPro\\96.0", "", "");
         }, Fixture("ver_wordpro9.exe"), 3, "Ver=0009 Err=3-2,"},
        {"no InstalledPaths", [](WordPro *) {
             qor::SetRegistryText(HKEY_CURRENT_USER, kRelease, "", "");
         }, Fixture("ver_wordpro9.exe"), 4, "Ver=0009 Err=4-2,"},
        {"no LWPSCRIPTSDIR", [](WordPro *) {
             qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPICONDIR", kIcons);
         }, Fixture("ver_wordpro9.exe"), 6, "Ver=0009 Err=6-0,"},
        {"a version of 10", [](WordPro *t) { t->InstallWordPro(); }, Fixture("ver_wordpro10.exe"),
         0, "Ver=000A" + kIconEntry},
        {"a program without a version", [](WordPro *t) { t->InstallWordPro(); },
         Fixture("ver_none.exe"), 0, "Ver=0000" + kIconEntry},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Lotus");
        c.prepare(this);
        Outcome o = Integrate(c.program);
        EXPECT_EQ(o.code, c.code);
        EXPECT_EQ(o.report, c.report);
    }
}

TEST_F(WordPro, AScriptsFolderThatIsNotREG_SZStopsAt6) {
    InstallWordPro();
    HKEY k;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kInstalledPaths, &k), ERROR_SUCCESS);
    std::string folder = scripts_ + "\\";
    RegSetValueExA(k, "LWPSCRIPTSDIR", 0, REG_EXPAND_SZ,
                   reinterpret_cast<const BYTE *>(folder.c_str()), DWORD(folder.size() + 1));
    RegCloseKey(k);
    Outcome o = Integrate();
    EXPECT_EQ(o.code, 6);
    EXPECT_EQ(o.report, "Ver=0009 Err=6-0,");
    EXPECT_FALSE(ScriptCopied());
}

TEST_F(WordPro, AFailedCopyStopsAt7WithoutTheIconFolder) {
    InstallWordPro();
    DeleteFileA((source_ + "\\" + kScript).c_str());
    Outcome o = Integrate();
    EXPECT_EQ(o.code, 7);
    EXPECT_EQ(o.report, "Ver=0009 Err=7-0,");
    EXPECT_FALSE(ListExists());
}

TEST_F(WordPro, AMissingIconFolderStopsAt8AfterTheCopy) {
    InstallWordPro();
    HKEY k;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, kInstalledPaths, &k), ERROR_SUCCESS);
    RegDeleteValueA(k, "LWPICONDIR");
    RegCloseKey(k);
    Outcome o = Integrate();
    EXPECT_EQ(o.code, 8);
    EXPECT_EQ(o.report, "Ver=0009 Err=8-0,");
    EXPECT_TRUE(ScriptCopied());
    EXPECT_FALSE(ListExists()) << "the list is untouched";
}

TEST_F(WordPro, AValueNameOf50CharactersStopsTheEnumerationAt10) {
    InstallWordPro();
    SetListText(std::string(50, 'v'), "C:\\other.sma");
    Outcome o = Integrate();
    EXPECT_EQ(o.code, 10);
    EXPECT_EQ(o.report, "Ver=0009" + kIconEntry + " Err=10-EA,");
    EXPECT_EQ(List().size(), 1u);
    // 49 characters fit.
    RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
    SetListText(std::string(49, 'v'), "C:\\other.sma");
    EXPECT_EQ(Integrate().code, 0);
    // Data past the 256 bytes of the buffer stops it too.
    RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
    SetListText("Big", std::string(300, 'd'));
    EXPECT_EQ(Integrate().report, "Ver=0009" + kIconEntry + " Err=10-EA,");
}

TEST_F(WordPro, TheNewEntryIsNumberedOneAboveTheGreatestAppl) {
    InstallWordPro();
    const std::string dword("\x09\0\0\0", 4);
    struct {
        const char *name;
        std::vector<std::pair<std::string, Value>> values;
        std::string expected;
    } cases[] = {
        {"Appl1 and Appl3", {{"Appl1", {REG_SZ, "a"}}, {"Appl3", {REG_SZ, "b"}}}, "Appl4"},
        {"upper case counts", {{"APPL7", {REG_SZ, "a"}}}, "Appl8"},
        {"a bare Appl counts 0", {{"Appl", {REG_SZ, "a"}}}, "Appl1"},
        {"Application counts 0", {{"Application", {REG_SZ, "a"}}}, "Appl1"},
        {"white space before the number", {{"Appl 12", {REG_SZ, "a"}}}, "Appl13"},
        {"a negative number", {{"Appl-5", {REG_SZ, "a"}}}, "Appl0"},
        {"not REG_SZ: passed over", {{"Appl9", {REG_DWORD, dword}}}, "Appl0"},
        {"passed over beside others", {{"Appl2", {REG_SZ, "a"}}, {"Appl9", {REG_DWORD, dword}}},
         "Appl3"},
        {"other names do not count", {{"Tool12", {REG_SZ, "a"}}}, "Appl0"},
        // A name that is taken, whatever its type, is never written over.
        {"REG_BINARY at the next number",
         {{"Appl4", {REG_SZ, "a"}}, {"Appl5", {REG_BINARY, "bin"}}}, "Appl6"},
        {"REG_DWORD and REG_BINARY at the next numbers",
         {{"Appl4", {REG_SZ, "a"}}, {"APPL5", {REG_DWORD, dword}}, {"Appl6", {REG_BINARY, "b"}}},
         "Appl7"},
        {"no list value of REG_SZ, Appl0 taken", {{"Appl0", {REG_DWORD, dword}}}, "Appl1"},
        // Numbers up to the last one are read whole.
        {"within ten of the last number", {{"Appl2147483640", {REG_SZ, "a"}}}, "Appl2147483641"},
        {"one below the last number", {{"Appl2147483646", {REG_SZ, "a"}}}, "Appl2147483647"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
        for (const auto &v : c.values)
            SetListValue(v.first, v.second.type,
                         v.second.type == REG_SZ ? v.second.data + '\0' : v.second.data);
        EXPECT_EQ(Integrate().code, 0);
        std::map<std::string, Value> list = List();
        EXPECT_EQ(list.size(), c.values.size() + 1);
        ASSERT_EQ(list.count(c.expected), 1u);
        EXPECT_EQ(list[c.expected].data, application_ + '\0');
        for (const auto &v : c.values) {
            const Value &kept = list[v.first];
            EXPECT_EQ(kept.type, v.second.type) << v.first;
            EXPECT_EQ(kept.data, v.second.type == REG_SZ ? v.second.data + '\0' : v.second.data)
                << v.first;
        }
    }
    // No number above the greatest one to take, or none free above it.
    RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
    SetListText("Appl2147483647", "a");
    EXPECT_EQ(Integrate().report, "Ver=0009" + kIconEntry + " Err=10-D,");
    RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
    SetListText("Appl2147483646", "a");
    SetListValue("Appl2147483647", REG_BINARY, "b");
    EXPECT_EQ(Integrate().report, "Ver=0009" + kIconEntry + " Err=10-D,");
    EXPECT_EQ(List()["Appl2147483647"].data, "b");
}

TEST_F(WordPro, AListOfThousandsOfValuesIsReadToTheEnd) {
    InstallWordPro();
    HKEY k;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, kAutoApplication, &k), ERROR_SUCCESS);
    for (int i = 0; i < 3000; i++) {
        std::string name = "Appl" + std::to_string(i), data = "C:\\tools\\t" + std::to_string(i);
        RegSetValueExA(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE *>(data.c_str()),
                       DWORD(data.size() + 1));
    }
    RegCloseKey(k);
    EXPECT_EQ(Integrate().code, 0);
    std::map<std::string, Value> list = List();
    EXPECT_EQ(list.size(), 3001u);
    EXPECT_EQ(list["Appl3000"].data, application_ + '\0');
}

TEST_F(WordPro, PathsAreJoinedByTheirOwnRules) {
    InstallWordPro();
    // A source folder with its backslash gets no second one.
    std::string with_backslash = source_ + "\\";
    EXPECT_EQ(Integrate(Fixture("ver_wordpro9.exe"), &with_backslash).code, 0);
    EXPECT_EQ(List()["Appl0"].data, application_ + '\0');

    // A scripts folder without one: the name is joined straight to it, so
    // the script lands beside the folder, its name prefixed by the folder's.
    ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR", scripts_),
              ERROR_SUCCESS);
    EXPECT_EQ(Integrate().code, 0);
    EXPECT_EQ(qor::ReadFileText(scripts_ + kScript), "the script");
}

TEST_F(WordPro, PathsPast255CharactersAreRefused) {
    InstallWordPro();
    // Source folder of 250: the script's and the application's paths pass 255.
    std::string long_source = qor::FolderOfLength(250);
    Outcome o = Integrate(Fixture("ver_wordpro9.exe"), &long_source);
    EXPECT_EQ(o.code, 7);
    EXPECT_EQ(o.report, "Ver=0009 Err=7-0,");
    // A scripts folder that takes the destination past 255.
    ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR",
                                   "C:\\" + std::string(245, 's') + "\\"),
              ERROR_SUCCESS);
    EXPECT_EQ(Integrate().code, 7);
}

TEST_F(WordPro, AnApplicationPathPast255CharactersStopsAt10) {
    InstallWordPro();
    std::string source = qor::FolderOfLength(250);
    std::string script = source + "\\s";
    std::ofstream(script) << "the script";
    BSTR result = nullptr;
    // A one-letter script fits (252), the application's path does not (261).
    EXPECT_EQ(integrate_(Fixture("ver_wordpro9.exe").c_str(), source.c_str(), kApplication, "s",
                         &result),
              10);
    EXPECT_EQ(qor::ResultBytes(result), "Ver=0009" + kIconEntry + " Err=10-CE,");
    SysFreeString(result);
    EXPECT_TRUE(List().empty());
    DeleteFileA(script.c_str());
    DeleteFileA((scripts_ + "\\s").c_str());
}

TEST_F(WordPro, AnIconFolderThatWouldCrowdTheReportIsLeftOut) {
    InstallWordPro();
    const std::string icons = "C:\\" + std::string(240, 'i');
    ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPICONDIR", icons),
              ERROR_SUCCESS);
    SetListText(std::string(50, 'v'), "C:\\other.sma");
    Outcome o = Integrate();
    EXPECT_EQ(o.code, 10);
    EXPECT_EQ(o.report, "Ver=0009 Err=10-EA,") << "whole entries only, the error kept";
}

TEST_F(WordPro, TheIconFolderEntryStandsWheneverTheReportHoldsIt) {
    // "Ver=0009" and " IconDir=" take 17 of the 255 characters. The entry
    // stands whenever it fits beside the error entry actually written
    // after it: up to 238 characters alone, 228 before " Err=10-5,", 227
    // before " Err=10-EA,". (Wine lets no key's creation be denied, so
    // step 9 cannot be made to fail here; a list nobody may read stands in.)
    enum Error { kNone, kListDenied, kLongName };
    const struct {
        size_t length;
        Error error;
        bool stands;
    } cases[] = {
        {221, kNone, true},        {222, kNone, true},        {238, kNone, true},
        {239, kNone, false},       {221, kListDenied, true},  {222, kListDenied, true},
        {227, kListDenied, true},  {228, kListDenied, true},  {229, kListDenied, false},
        {221, kLongName, true},    {222, kLongName, true},    {227, kLongName, true},
        {229, kLongName, false},
    };
    InstallWordPro();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " error " << c.error);
        const std::string icons = "C:\\" + std::string(c.length - 3, 'i');
        ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPICONDIR", icons),
                  ERROR_SUCCESS);
        RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
        if (c.error == kLongName) SetListText(std::string(50, 'v'), "C:\\other.sma");
        // A list that nobody may open.
        if (c.error == kListDenied) {
            SetListText("Other", "C:\\other.sma");
            ASSERT_EQ(qor::SetKeyDacl(HKEY_CURRENT_USER, kAutoApplication, "D:(D;;KA;;;WD)"),
                      ERROR_SUCCESS);
        }
        Outcome o = Integrate();
        if (c.error == kListDenied) {
            ASSERT_EQ(qor::SetKeyDacl(HKEY_CURRENT_USER, kAutoApplication, "D:(A;;KA;;;WD)"),
                      ERROR_SUCCESS);
        }
        const char *error = c.error == kNone ? "" : c.error == kListDenied ? " Err=10-5," : " Err=10-EA,";
        EXPECT_EQ(o.code, c.error == kNone ? QOR_OK : QOR_WORDPRO_NOT_ENTERED);
        const std::string entry = c.stands ? " IconDir=" + icons : "";
        EXPECT_EQ(o.report, "Ver=0009" + entry + error);
    }
}

// A scripts folder text names a folder only by the rule of every folder
// text (absolute, no control character, no blank at an end, no quotation
// mark): otherwise step 6, nothing copied, into the current folder or what
// a relative text names there least of all.
TEST_F(WordPro, AScriptsFolderTextThatNamesNoFolderStopsAt6) {
    InstallWordPro();
    const std::string current = temp_.MakeFolder("current");
    const std::string below_current = temp_.MakeFolder("current\\dst");
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"CR LF", scripts_ + "\\\r\n"},
        {"a tab", scripts_ + "\\\t"},
        {"the current folder", ".\\"},
        {"relative", "dst\\"},
        {"relative to the drive's current folder", "C:dst\\"},
        {"a trailing blank", scripts_ + "\\ "},
        {"a leading blank", " " + scripts_ + "\\"},
        {"in quotation marks", "\"" + scripts_ + "\\\""},
        {"a device path", "\\\\.\\" + scripts_ + "\\"},
    };
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR", c.text),
                  ERROR_SUCCESS);
        SetCurrentDirectoryA(current.c_str());
        Outcome o = Integrate();
        SetCurrentDirectoryA(before);
        EXPECT_EQ(o.code, QOR_WORDPRO_NO_SCRIPTS_FOLDER);
        EXPECT_EQ(o.report, "Ver=0009 Err=6-0,");
        EXPECT_FALSE(qor::FileExists(current + "\\" + kScript)) << "copied into the current folder";
        EXPECT_FALSE(qor::FileExists(below_current + "\\" + kScript)) << "below the current folder";
        EXPECT_FALSE(ScriptCopied());
        EXPECT_FALSE(ListExists());
    }
    // The long-path prefix before a drive is absolute.
    ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPSCRIPTSDIR",
                                   "\\\\?\\" + scripts_ + "\\"),
              ERROR_SUCCESS);
    EXPECT_EQ(Integrate().code, 0);
    EXPECT_TRUE(ScriptCopied());
}

// An icon folder text that names no folder counts as not read: step 8, and
// no report entry that a line break in it could forge.
TEST_F(WordPro, AnIconFolderTextThatNamesNoFolderStopsAt8) {
    InstallWordPro();
    for (const std::string &icons : {std::string("C:\\i\r\n Err=0-0,"), std::string("icons"),
                                     std::string(""), std::string(kIcons) + " "}) {
        SCOPED_TRACE(icons);
        ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kInstalledPaths, "LWPICONDIR", icons),
                  ERROR_SUCCESS);
        Outcome o = Integrate();
        EXPECT_EQ(o.code, QOR_WORDPRO_NO_ICON_FOLDER);
        EXPECT_EQ(o.report, "Ver=0009 Err=8-0,");
        EXPECT_TRUE(ScriptCopied());
        EXPECT_FALSE(ListExists()) << "the list is untouched";
    }
}

// Registrations of different applications at once, from threads of one
// process and from two other processes: every entry ends in the list, each
// once, under names of its own.
TEST_F(WordPro, ConcurrentRegistrationsAllEndInTheList) {
    InstallWordPro();
    const int kThreads = 8, kRounds = 5, kPerProcess = 12;
    auto script = [](const std::string &app) { return app + ".LSS"; };
    auto expect_each_once = [&](const std::vector<std::string> &apps) {
        std::map<std::string, int> seen;
        std::map<std::string, Value> list = List();
        for (const auto &value : list) seen[value.second.data]++;
        EXPECT_EQ(list.size(), apps.size());
        for (const std::string &app : apps)
            EXPECT_EQ(seen[source_ + "\\" + app + '\0'], 1) << app;
    };
    for (int round = 0; round < kRounds; round++) {
        SCOPED_TRACE(round);
        RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
        std::vector<std::string> apps;
        for (int t = 0; t < kThreads; t++) {
            apps.push_back("T" + std::to_string(t) + ".SMA");
            temp_.WriteFile("source\\" + script(apps.back()), "script");
        }
        HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::vector<LONG> codes(kThreads, -1);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; t++)
            threads.emplace_back([&, t] {
                WaitForSingleObject(start, INFINITE);
                BSTR result = nullptr;
                codes[t] = integrate_(Fixture("ver_wordpro9.exe").c_str(), source_.c_str(),
                                      apps[t].c_str(), script(apps[t]).c_str(), &result);
                SysFreeString(result);
            });
        SetEvent(start);
        for (std::thread &t : threads) t.join();
        CloseHandle(start);
        for (int t = 0; t < kThreads; t++) EXPECT_EQ(codes[t], 0) << t;
        expect_each_once(apps);
    }

    // Two processes of their own, each registering its applications one
    // after the other, while this one's threads do the same.
    RegDeleteTreeA(HKEY_CURRENT_USER, kAutoApplication);
    const std::string event = "QorKmu01Test.Start." + std::to_string(GetCurrentProcessId());
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    std::vector<std::string> apps;
    std::vector<PROCESS_INFORMATION> processes;
    for (const char *prefix : {"P", "Q"}) {
        std::string command = "\"" + qor::BesideProgram("word_pro_register.exe") + "\" " + event +
                              " \"" + Fixture("ver_wordpro9.exe") + "\" \"" + source_ + "\"";
        for (int i = 0; i < kPerProcess; i++) {
            apps.push_back(prefix + std::to_string(i) + ".SMA");
            temp_.WriteFile("source\\" + script(apps.back()), "script");
            command += " " + apps.back();
        }
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process))
            << command;
        processes.push_back(process);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; t++) {
        apps.push_back("R" + std::to_string(t) + ".SMA");
        temp_.WriteFile("source\\" + script(apps.back()), "script");
    }
    std::vector<LONG> codes(2, -1);
    for (int t = 0; t < 2; t++)
        threads.emplace_back([&, t] {
            const std::string &app = apps[2 * kPerProcess + t];
            WaitForSingleObject(start, INFINITE);
            for (int i = 0; i < 3; i++) {  // again: found, not entered twice
                BSTR result = nullptr;
                codes[t] = integrate_(Fixture("ver_wordpro9.exe").c_str(), source_.c_str(),
                                      app.c_str(), script(app).c_str(), &result);
                SysFreeString(result);
            }
        });
    SetEvent(start);
    for (std::thread &t : threads) t.join();
    for (PROCESS_INFORMATION &process : processes) {
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        DWORD failures = 1;
        GetExitCodeProcess(process.hProcess, &failures);
        EXPECT_EQ(failures, 0u) << "registrations of the other process that failed";
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(start);
    for (LONG code : codes) EXPECT_EQ(code, 0);
    expect_each_once(apps);
}

// While another registration holds the list past the wait, the call gives
// up at step 10 with WAIT_TIMEOUT and writes nothing.
TEST_F(WordPro, AListHeldPastTheWaitStopsAt10WithWaitTimeout) {
    InstallWordPro();
    HANDLE held = CreateMutexA(nullptr, TRUE, kListMutex);
    ASSERT_NE(held, nullptr);
    Outcome o;
    std::thread other([&] { o = Integrate(); });  // a thread that does not own it
    other.join();
    ReleaseMutex(held);
    CloseHandle(held);
    EXPECT_EQ(o.code, QOR_WORDPRO_NOT_ENTERED);
    EXPECT_EQ(o.report, "Ver=0009" + kIconEntry + " Err=10-102,");
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Integrate().code, 0) << "once it is free";
}

// Registrations one after the other from threads that stay alive, while
// another handle keeps the mutex in being: each takes the list at once and
// releases it when it is done, so the next takes it at once too, also
// after a holder that ended without releasing it (its thread gone: the
// mutex is abandoned). One that only closed its handle would leave a live
// owner, and the next would wait out the 5 s.
TEST_F(WordPro, EachRegistrationTakesTheListAtOnceAndReleasesItForTheNext) {
    for (bool abandoned : {true, false}) {
        SCOPED_TRACE(abandoned ? "after a holder that ended" : "a free list");
        InstallWordPro();
        HANDLE mutex = CreateMutexA(nullptr, FALSE, kListMutex);  // open, not owned
        ASSERT_NE(mutex, nullptr);
        if (abandoned) {
            DWORD taken = WAIT_FAILED;
            std::thread([&] { taken = WaitForSingleObject(mutex, 0); }).join();
            ASSERT_EQ(taken, WAIT_OBJECT_0);
        }
        {
            LiveThreads threads;
            for (const char *name : {"A.SMA", "B.SMA"}) {
                const std::string application = (abandoned ? "Abandoned" : "Free") +
                                                std::string(name);  // not listed yet
                SCOPED_TRACE(application);
                LONG code = -1;
                const DWORD elapsed = threads.Run([&] { code = Register(application); });
                EXPECT_EQ(code, 0);
                EXPECT_LT(elapsed, kPromptlyMilliseconds);
                EXPECT_TRUE(Entered(application));
            }
            EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0)
                << "held by a live registration, or still abandoned";
            ReleaseMutex(mutex);
        }
        CloseHandle(mutex);
    }
}

TEST_F(WordPro, AnEmptyProgramPathDoesNothing) {
    InstallWordPro();
    EXPECT_EQ(Integrate("").code, 1);
    EXPECT_EQ(Integrate("").report, "");
    BSTR result = nullptr;
    EXPECT_EQ(integrate_(nullptr, nullptr, nullptr, nullptr, &result), 1);
    SysFreeString(result);
    EXPECT_FALSE(ScriptCopied());
    EXPECT_FALSE(ListExists());
}

TEST_F(WordPro, AnEmptySourceFolderNamesFilesOfTheCurrentFolder) {
    InstallWordPro();
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    SetCurrentDirectoryA(source_.c_str());
    const std::string empty;
    Outcome o = Integrate(Fixture("ver_wordpro9.exe"), &empty);
    SetCurrentDirectoryA(current);
    EXPECT_EQ(o.code, 0);
    EXPECT_TRUE(ScriptCopied());
    EXPECT_EQ(List()["Appl0"].data, std::string(kApplication) + '\0');
}

}  // namespace
