// Eight threads calling the window queries, the version number, the user
// folders, the language and the file copy at once get the answers one
// thread gets; installations and copies of one file at once leave it whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/library.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/window_tree.h"

namespace {

struct Answers {
    LONG class_a_code;
    std::string class_a_text;
    LONG class_code;
    std::string class_text;
    LONG title_code, missing_code;
    LONG versions[3];
    LONG data_code;
    std::string data_path, data_path_a;
    LONG copy_code, failed_copy_code;
    LONG language_code;
    std::string language;

    // The names of the answers that differ from o's.
    std::string Differences(const Answers &o) const {
        std::string d;
        auto note = [&](bool same, const char *name) { if (!same) d += std::string(" ") + name; };
        note(class_a_code == o.class_a_code && class_a_text == o.class_a_text, "QorQueryClassA");
        note(class_code == o.class_code && class_text == o.class_text, "QorQueryClass");
        note(title_code == o.title_code, "QorQueryTitleClass");
        note(missing_code == o.missing_code, "QorQueryClass(missing)");
        note(versions[0] == o.versions[0] && versions[1] == o.versions[1] &&
                 versions[2] == o.versions[2], "QorGetTrueVersion");
        note(data_code == o.data_code && data_path == o.data_path, "QorGetUserDataPath");
        note(data_path_a == o.data_path_a, "QorGetUserDataPathA");
        note(copy_code == o.copy_code, ("QorCopyFile=" + std::to_string(copy_code)).c_str());
        note(failed_copy_code == o.failed_copy_code,
             ("QorCopyFile(missing)=" + std::to_string(failed_copy_code)).c_str());
        note(language_code == o.language_code && language == o.language, "QorGetWindowsLanguage");
        return d;
    }

    bool operator==(const Answers &o) const {
        return class_a_code == o.class_a_code && class_a_text == o.class_a_text &&
               class_code == o.class_code && class_text == o.class_text &&
               title_code == o.title_code && missing_code == o.missing_code &&
               versions[0] == o.versions[0] && versions[1] == o.versions[1] &&
               versions[2] == o.versions[2] && data_code == o.data_code &&
               data_path == o.data_path && data_path_a == o.data_path_a &&
               copy_code == o.copy_code && failed_copy_code == o.failed_copy_code &&
               language_code == o.language_code && language == o.language;
    }
};

TEST(Concurrency, EightThreadsGetTheAnswersOfOne) {
    const std::string top = "QkCon" + std::to_string(GetCurrentProcessId());
    qor::WindowTree tree({{top, -1, "top"},
                          {top + "Pane", 0, "pane"},
                          {top + "Edit", 1, std::string(300, 'e')},
                          {top + "Pane", 0, "pane 2"}});
    ASSERT_TRUE(tree.ok());
    qor::TempFolder temp;
    std::string source = temp.MakeFolder("source");
    temp.WriteFile("source\\ADDIN.WLL", "add-in");
    const std::string deep = top + "," + top + "Pane," + top + "Edit";
    const std::string files[3] = {
        qor::BesideProgram("fixtures\\ver_word97.exe"), qor::BesideProgram("fixtures\\ver_large.exe"),
        qor::BesideProgram("fixtures\\ver_none.exe")};

    auto query_a = qor::ExportAs<qor::QueryClassAFn>("QorQueryClassA");
    auto query = qor::ExportAs<qor::QueryClassFn>("QorQueryClass");
    auto title = qor::ExportAs<qor::QueryTitleClassFn>("QorQueryTitleClass");
    auto version = qor::ExportAs<LONG(__stdcall *)(LPCSTR)>("QorGetTrueVersion");
    auto data = qor::ExportAs<qor::ResultOnlyFn>("QorGetUserDataPath");
    auto language = qor::ExportAs<qor::ResultOnlyFn>("QorGetWindowsLanguage");
    auto data_a = qor::ExportAs<LONG(__stdcall *)(LPSTR, LONG)>("QorGetUserDataPathA");
    auto copy = qor::ExportAs<LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR)>("QorCopyFile");

    // Each thread copies into a folder of its own: the answers, not the
    // files, are shared.
    auto ask = [&](const std::string &target) {
        Answers a;
        char buffer[64];
        a.class_a_code = query_a(deep.c_str(), buffer, sizeof buffer);
        a.class_a_text = buffer;
        BSTR s = nullptr;
        a.class_code = query(deep.c_str(), &s);
        a.class_text = qor::ResultBytes(s);
        a.title_code = title("top", (top + "," + top + "Edit").c_str());
        a.missing_code = query((top + ",None").c_str(), &s);
        for (int i = 0; i < 3; i++) a.versions[i] = version(files[i].c_str());
        a.data_code = data(&s);
        a.data_path = qor::ResultBytes(s);
        a.language_code = language(&s);
        a.language = qor::ResultBytes(s);
        SysFreeString(s);
        char path[300];
        data_a(path, sizeof path);
        a.data_path_a = path;
        a.copy_code = copy("ADDIN.WLL", source.c_str(), target.c_str());
        a.failed_copy_code = copy("NONE.WLL", source.c_str(), target.c_str());
        return a;
    };
    const Answers one = ask(temp.MakeFolder("single"));
    ASSERT_EQ(one.class_a_text, std::string(63, 'e'));
    ASSERT_EQ(one.versions[0], 8);
    ASSERT_EQ(one.copy_code, 0);
    ASSERT_EQ(one.language_code, 0);
    ASSERT_FALSE(one.language.empty());

    const int kThreads = 8, kRounds = 300;
    std::atomic<int> differing{0}, rounds{0};
    std::string first_difference;
    CRITICAL_SECTION lock;
    InitializeCriticalSection(&lock);
    std::vector<std::string> targets;
    for (int t = 0; t < kThreads; t++) targets.push_back(temp.MakeFolder("t" + std::to_string(t)));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; i++) {
                Answers a = ask(targets[t]);
                if (!(a == one)) {
                    EnterCriticalSection(&lock);
                    if (differing++ == 0) first_difference = a.Differences(one);
                    LeaveCriticalSection(&lock);
                }
                rounds++;
            }
        });
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(rounds.load(), kThreads * kRounds);
    DeleteCriticalSection(&lock);
    EXPECT_EQ(differing.load(), 0) << "rounds whose answers differ from one thread's; first:"
                                   << first_difference;
}

// Installations of one add-in for one Word at once, from two other
// processes (qorkmu) and four threads of this one, with plain copies of the
// same file among them: the copies take no turns, so each call succeeds or
// meets another's open copy (32, "InUse20"); the copy ends whole, and the
// settings file holds the one record beside the application's own key.
TEST(Concurrency, InstallationsAtOnceLeaveOneWholeCopyAndOneRecord) {
    qor::TempFolder temp;
    const std::string source = temp.MakeFolder("source");
    const std::string add_in(1 << 20, 'a');  // a copy long enough to overlap
    temp.WriteFile("source\\ADDIN.WLL", add_in);
    temp.WriteFile("source\\KM40.INI", "[Application]\r\nOwn=kept\r\n");
    const std::string app_data = temp.MakeFolder("appdata");
    const std::string startup = temp.MakeFolder("appdata\\Microsoft\\Word\\STARTUP");
    qor::ScopedKey office(HKEY_CURRENT_USER, "Software\\Microsoft\\Office\\9.0");
    ASSERT_FALSE(office.existed_before());
    ASSERT_EQ(qor::SetRegistryText(HKEY_CURRENT_USER,
                                   "Software\\Microsoft\\Office\\9.0\\Common\\General", "Startup",
                                   "STARTUP"),
              ERROR_SUCCESS);
    qor::SavedValue saved(HKEY_CURRENT_USER, qor::kUserShellFolders, "AppData");
    ASSERT_EQ(saved.Set(REG_EXPAND_SZ, app_data.c_str(), DWORD(app_data.size() + 1)),
              ERROR_SUCCESS);
    const std::string word = qor::BesideProgram("fixtures\\ver_word2000.exe");
    auto integrate =
        qor::ExportAs<LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR, BSTR *)>("QorIntegrateWord");
    auto copy = qor::ExportAs<LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR)>("QorCopyFile");

    std::atomic<int> calls{0}, refused{0};
    std::string unexpected;
    CRITICAL_SECTION lock;
    InitializeCriticalSection(&lock);
    auto note = [&](bool ok, bool in_use, const std::string &what) {
        calls++;
        refused += in_use;
        if (ok || in_use) return;
        EnterCriticalSection(&lock);
        unexpected += " [" + what + "]";
        LeaveCriticalSection(&lock);
    };
    std::vector<std::thread> threads;
    for (int p = 0; p < 2; p++)
        threads.emplace_back([&] {
            for (int i = 0; i < 6; i++) {
                qor::ChildResult r =
                    qor::RunChild("qorkmu.exe", {"integrate-word", word, source, "ADDIN.WLL"});
                note(r.exit_code == 0, r.out.find("Install=InUse20,") != std::string::npos,
                     "qorkmu: " + r.out);
            }
        });
    for (int t = 0; t < 4; t++)
        threads.emplace_back([&] {
            for (int i = 0; i < 15; i++) {
                BSTR s = nullptr;
                const LONG code = integrate(word.c_str(), source.c_str(), "ADDIN.WLL", &s);
                const std::string report = qor::ResultBytes(s);
                SysFreeString(s);
                note(code == 0 && report == "Ver=0009 v9:Install=OK,",
                     code == ERROR_SHARING_VIOLATION && report == "Ver=0009 v9:Install=InUse20,",
                     report);
                const LONG copied = copy("ADDIN.WLL", source.c_str(), startup.c_str());
                note(copied == 0, copied == ERROR_SHARING_VIOLATION,
                     "QorCopyFile " + std::to_string(copied));
            }
        });
    for (std::thread &t : threads) t.join();
    DeleteCriticalSection(&lock);
    EXPECT_EQ(calls.load(), 2 * 6 + 4 * 15 * 2);
    EXPECT_EQ(unexpected, "") << "calls that neither succeeded nor met another's copy";
    EXPECT_LT(refused.load(), calls.load()) << "some call copied";
    EXPECT_TRUE(qor::ReadFileText(startup + "\\ADDIN.WLL") == add_in) << "the copy is not whole";
    const std::string settings = source + "\\KM40.INI";
    char text[1024];
    GetPrivateProfileStringA("Application", "Own", "", text, sizeof text, settings.c_str());
    EXPECT_STREQ(text, "kept");
    const DWORD length =
        GetPrivateProfileSectionA("Microsoft Word", text, sizeof text, settings.c_str());
    EXPECT_EQ(std::string(text, length), "WllDest=" + startup + '\0') << "the one record";
}

}  // namespace
