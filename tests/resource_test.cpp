// Ten thousand calls of each export leave the process's handles and heap
// where they were, and leave no file or registry key behind that the export
// should not.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/library.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/window_tree.h"

namespace {

constexpr int kCalls = 10000;
// What a leak of one small block per call (8 bytes and up) leaves far behind,
// per call of a round: the heap may move by a few bytes (freed strings kept
// for reuse).
constexpr long long kSlackPerCall = 2;
// The system's caches grow with the first calls and then stop (Wine 10's
// shell caches about 7 bytes per folder look-up for its first 10,000); a
// leak grows the heap in every round. So a round of calls that grows the
// heap is followed by another, up to this many in all.
constexpr int kMaxRounds = 4;

long long ProcessHeapBytes() {
    HANDLE heap = GetProcessHeap();
    PROCESS_HEAP_ENTRY entry = {};
    long long busy = 0;
    HeapLock(heap);
    while (HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    HeapUnlock(heap);
    return busy;
}

// What rounds of calls left behind: the last round's growth, and how many
// rounds ran until one left the handles and the heap where they were.
struct ResourcesLeft {
    bool any = true;
    int rounds = 0;
    long handles = 0;
    long long heap = 0;
    std::string growth;  // each round's heap growth, for the message
};

// Runs call a few times to warm what the system keeps, then rounds of calls
// times each, until a round leaves no handle and no more heap than the
// slack, or kMaxRounds have run.
ResourcesLeft MeasureResourcesLeft(const std::function<void(int)> &call, int calls) {
    for (int i = 0; i < 50; i++) call(i);
    ResourcesLeft left;
    while (left.any && left.rounds < kMaxRounds) {
        const DWORD handles = qor::HandleCount();
        const long long heap = ProcessHeapBytes();
        for (int i = 0; i < calls; i++) call(i);
        left.handles = long(qor::HandleCount()) - long(handles);
        left.heap = ProcessHeapBytes() - heap;
        left.any = left.handles != 0 || left.heap > calls * kSlackPerCall;
        left.growth += (left.rounds++ ? ", " : "") + std::to_string(left.heap);
    }
    return left;
}

void ExpectNoResourcesLeft(const char *name, const std::function<void(int)> &call,
                           int calls = kCalls) {
    SCOPED_TRACE(name);
    const ResourcesLeft left = MeasureResourcesLeft(call, calls);
    EXPECT_FALSE(left.any) << "after " << left.rounds << " rounds of " << calls
                           << " calls, the last left " << left.handles << " handles; heap growth "
                           << "by round: " << left.growth << " bytes";
}

std::string Fixture(const char *name) {
    return qor::BesideProgram((std::string("fixtures\\") + name).c_str());
}

// The result-string exports, each with a slot that the caller frees.
void WithSlot(const std::function<void(BSTR *)> &call) {
    BSTR slot = nullptr;
    call(&slot);
    SysFreeString(slot);
}

class Resources : public ::testing::Test {
  protected:
    void SetUp() override { qor::WarmHandleCaches(temp_.path()); }
    qor::TempFolder temp_;
};

TEST_F(Resources, WindowQueriesAndPasteWithoutATarget) {
    const std::string top = "QkRes" + std::to_string(GetCurrentProcessId());
    qor::WindowTree tree({{top, -1, "top"}, {top + "Pane", 0, "pane"}, {top + "Edit", 1, "e"}});
    ASSERT_TRUE(tree.ok());
    auto a = qor::ExportAs<qor::QueryClassAFn>("QorQueryClassA");
    auto q = qor::ExportAs<qor::QueryClassFn>("QorQueryClass");
    auto t = qor::ExportAs<qor::QueryTitleClassFn>("QorQueryTitleClass");
    auto p = qor::ExportAs<LONG(__stdcall *)(LPCSTR)>("QorSendPasteToClass");
    const std::string paths[] = {top + "," + top + "Pane," + top + "Edit", top + ",None", "None"};
    char buffer[64];
    ExpectNoResourcesLeft("QorQueryClassA",
                          [&](int i) { a(paths[i % 3].c_str(), buffer, sizeof buffer); });
    ExpectNoResourcesLeft("QorQueryClass",
                          [&](int i) { WithSlot([&](BSTR *s) { q(paths[i % 3].c_str(), s); }); });
    ExpectNoResourcesLeft("QorQueryTitleClass", [&](int i) { t("top", paths[i % 3].c_str()); });
    ExpectNoResourcesLeft("QorSendPasteToClass", [&](int i) { p(i % 2 ? "None,Edit" : ""); });
}

TEST_F(Resources, Version) {
    auto v = qor::ExportAs<LONG(__stdcall *)(LPCSTR)>("QorGetTrueVersion");
    const std::string files[] = {Fixture("ver_word97.exe"), Fixture("ver_none.exe"),
                                 Fixture("ver_large.exe"), Fixture("ver_no_translation.exe"),
                                 Fixture("missing.exe")};
    ExpectNoResourcesLeft("QorGetTrueVersion", [&](int i) { v(files[i % 5].c_str()); });
}

TEST_F(Resources, FoldersAndLanguage) {
    auto d = qor::ExportAs<qor::ResultOnlyFn>("QorGetUserDataPath");
    auto da = qor::ExportAs<LONG(__stdcall *)(LPSTR, LONG)>("QorGetUserDataPathA");
    auto l = qor::ExportAs<qor::ResultOnlyFn>("QorGetWindowsLanguage");
    char buffer[300];
    ExpectNoResourcesLeft("QorGetUserDataPath", [&](int) { WithSlot(d); });
    ExpectNoResourcesLeft("QorGetUserDataPathA", [&](int i) { da(buffer, i % 2 ? 300 : 100); });
    ExpectNoResourcesLeft("QorGetWindowsLanguage", [&](int) { WithSlot(l); });
}

// The check itself finds a leak of one small block per call, planted beside
// a quick call.
TEST(ResourceCheck, FindsALeakOfOneSmallBlockPerCall) {
    auto a = qor::ExportAs<qor::QueryClassAFn>("QorQueryClassA");
    char buffer[64];
    std::vector<void *> blocks;
    blocks.reserve(50 + kMaxRounds * kCalls);
    const ResourcesLeft left = MeasureResourcesLeft(
        [&](int) {
            a("QkResNone", buffer, sizeof buffer);
            blocks.push_back(HeapAlloc(GetProcessHeap(), 0, 8));
        },
        kCalls);
    for (void *block : blocks) HeapFree(GetProcessHeap(), 0, block);
    EXPECT_TRUE(left.any) << "heap growth by round: " << left.growth;
    EXPECT_EQ(left.rounds, kMaxRounds);
}

// The language from the registry, which is read only when the profile
// entry is empty (the entry redirected to a key of the test's that holds
// it empty): a value, none, and one too long for the buffer, the last two
// the failure paths of the read.
TEST_F(Resources, LanguageFromTheRegistryInEachState) {
    const char kInternational[] = "Control Panel\\International";
    const char kRedirected[] = "Software\\QorKmu01Test\\Intl";
    qor::ScopedKey test_key(HKEY_CURRENT_USER, "Software\\QorKmu01Test");
    ASSERT_FALSE(test_key.existed_before());
    // The system reads the mapping in the registry's native view.
    qor::SavedValue mapping(HKEY_LOCAL_MACHINE,
                            "Software\\Microsoft\\Windows NT\\CurrentVersion\\IniFileMapping\\win.ini",
                            "intl", KEY_WOW64_64KEY);
    qor::SavedValue value(HKEY_CURRENT_USER, kInternational, "sLanguage");
    ASSERT_EQ(mapping.SetText(std::string("USR:") + kRedirected), ERROR_SUCCESS);
    ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER, kRedirected, "sLanguage", ""), ERROR_SUCCESS);
    auto l = qor::ExportAs<qor::ResultOnlyFn>("QorGetWindowsLanguage");
    const struct {
        const char *name;
        bool present;
        std::string text;
        LONG code;
    } states[] = {
        {"a value", true, "fra", 0},
        {"no value", false, "", ERROR_FILE_NOT_FOUND},
        {"a value too long", true, std::string(50, 'x'), ERROR_MORE_DATA},
    };
    for (const auto &state : states) {
        SCOPED_TRACE(state.name);
        if (state.present)
            ASSERT_EQ(value.SetText(state.text), ERROR_SUCCESS);
        else
            value.Delete();
        BSTR slot = nullptr;
        ASSERT_EQ(l(&slot), state.code) << "the state is not the one meant";
        SysFreeString(slot);
        // A key left open per call shows in far fewer calls than the heap
        // checks need; three states of them stay within seconds.
        ExpectNoResourcesLeft("QorGetWindowsLanguage", [&](int) { WithSlot(l); }, 2000);
    }
}

TEST_F(Resources, LocationLeavesNoProbe) {
    qor::ScopedKey doc(HKEY_CLASSES_ROOT, ".doc"), progid(HKEY_CLASSES_ROOT, "QorRes.Doc");
    ASSERT_FALSE(doc.existed_before());
    qor::SetRegistryText(HKEY_CLASSES_ROOT, ".doc", "", "QorRes.Doc");
    qor::SetRegistryText(HKEY_CLASSES_ROOT, "QorRes.Doc\\shell\\open\\command", "",
                         "\"C:\\word\\winword.exe\" \"%1\"");
    auto w = qor::ExportAs<qor::ResultOnlyFn>("QorLocateWord");
    auto p = qor::ExportAs<qor::ResultOnlyFn>("QorLocateLotusWordPro");
    ExpectNoResourcesLeft("QorLocateWord", [&](int) { WithSlot(w); });
    ExpectNoResourcesLeft("QorLocateLotusWordPro", [&](int) { WithSlot(p); });
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((std::string(temp) + "tmpqor*").c_str(), &found);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "a probe file was left: " << found.cFileName;
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
}

// Files in folder, the subfolders not counted.
int FilesIn(const std::string &folder) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
    int n = 0;
    if (h == INVALID_HANDLE_VALUE) return 0;
    do n += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (FindNextFileA(h, &found));
    FindClose(h);
    return n;
}

class Installs : public Resources {
  protected:
    void SetUp() override {
        Resources::SetUp();
        source_ = temp_.MakeFolder("source");
        temp_.WriteFile("source\\ADDIN.WLL", "add-in");
        temp_.WriteFile("source\\S.LSS", "script");
    }
    std::string source_;
};

TEST_F(Installs, CopyLeavesOnlyTheCopy) {
    std::string target = temp_.MakeFolder("target");
    auto c = qor::ExportAs<LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR)>("QorCopyFile");
    ExpectNoResourcesLeft("QorCopyFile", [&](int i) {
        c(i % 2 ? "ADDIN.WLL" : "NONE.WLL", source_.c_str(), target.c_str());
    });
    EXPECT_EQ(FilesIn(target), 1);
}

TEST_F(Installs, WordLeavesTheAddInAndItsRecord) {
    std::string source = source_, startup = temp_.MakeFolder("startup");
    qor::ScopedKey office(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0");
    ASSERT_FALSE(office.existed_before());
    qor::SetRegistryText(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\8.0\\Word\\Options",
                         "STARTUP-PATH", startup);
    auto word = qor::ExportAs<LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, BSTR *)>("QorIntegrateWord");
    const std::string word97 = Fixture("ver_word97.exe");
    ExpectNoResourcesLeft("QorIntegrateWord", [&](int) {
        WithSlot([&](BSTR *s) { word(word97.c_str(), source.c_str(), "ADDIN.WLL", s); });
    });
    EXPECT_EQ(FilesIn(startup), 1);
    EXPECT_EQ(FilesIn(source), 3) << "the add-in, the script and KM40.INI";
}

TEST_F(Installs, WordProLeavesTheScriptAndOneEntry) {
    std::string source = source_, scripts = temp_.MakeFolder("scripts");
    qor::ScopedKey lotus(HKEY_CURRENT_USER, "Software\\Lotus");
    ASSERT_FALSE(lotus.existed_before());
    const char kPaths[] = "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\InstalledPaths";
    qor::SetRegistryText(HKEY_CURRENT_USER, kPaths, "LWPSCRIPTSDIR", scripts + "\\");
    qor::SetRegistryText(HKEY_CURRENT_USER, kPaths, "LWPICONDIR", "C:\\icons");
    auto pro = qor::ExportAs<LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, LPCSTR, BSTR *)>(
        "QorIntegrateLotusWordPro");
    const std::string wordpro = Fixture("ver_wordpro9.exe");
    ExpectNoResourcesLeft("QorIntegrateLotusWordPro", [&](int) {
        WithSlot([&](BSTR *s) { pro(wordpro.c_str(), source.c_str(), "APP.SMA", "S.LSS", s); });
    });
    EXPECT_EQ(FilesIn(scripts), 1);
    HKEY list;
    ASSERT_EQ(RegOpenKeyA(HKEY_CURRENT_USER,
                          "Software\\Lotus\\WordPro\\97.0\\lwpuser.ini\\AutoApplication", &list),
              ERROR_SUCCESS);
    DWORD values = 0;
    RegQueryInfoKeyA(list, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(list);
    EXPECT_EQ(values, 1u) << "one entry, however often the add-in is integrated";
}

}  // namespace
