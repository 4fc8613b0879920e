// Eight threads calling the window queries, the version number, the user
// folders and the file copy at once get the answers one thread gets.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/library.h"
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
        return d;
    }

    bool operator==(const Answers &o) const {
        return class_a_code == o.class_a_code && class_a_text == o.class_a_text &&
               class_code == o.class_code && class_text == o.class_text &&
               title_code == o.title_code && missing_code == o.missing_code &&
               versions[0] == o.versions[0] && versions[1] == o.versions[1] &&
               versions[2] == o.versions[2] && data_code == o.data_code &&
               data_path == o.data_path && data_path_a == o.data_path_a &&
               copy_code == o.copy_code && failed_copy_code == o.failed_copy_code;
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

}  // namespace
