// The programs that open ".doc" and ".lwp" files, as the shell associates
// them: real associations in the prefix's registry, pointing at fixture
// program files.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/import_patch.h"
#include "support/library.h"
#include "support/links.h"
#include "support/registry.h"
#include "support/temp_folder.h"
#include "support/wide_names.h"

namespace {

using LocateFn = LONG(__stdcall *)(BSTR *);

std::string Fixture(const char *name) {
    return qor::BesideProgram((std::string("fixtures\\") + name).c_str());
}

std::string TempFolder() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return temp;
}

// Probe files (or anything else of a probe's name) in folder, which ends in
// a backslash.
int ProbesIn(const std::string &folder) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "tmpqor*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 1;
    while (FindNextFileA(h, &found)) n++;
    FindClose(h);
    return n;
}

bool Exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The name a call on this thread gives its probe at an attempt: the
// process's and the thread's numbers in 7 base-32 digits each, the attempt
// in one.
std::string ProbeName(int attempt, const char *extension) {
    auto base32 = [](DWORD value, int digits) {
        std::string text(digits, '0');
        for (int i = digits - 1; i >= 0; i--, value >>= 5)
            text[i] = "0123456789abcdefghijklmnopqrstuv"[value & 31];
        return text;
    };
    return "tmpqor" + base32(GetCurrentProcessId(), 7) + base32(GetCurrentThreadId(), 7) +
           base32(DWORD(attempt), 1) + extension;
}

// Every name the probe was created under, as the DLL's CreateFileA got it
// (its reopening of the probe to delete it is not a creation).
std::vector<std::string> g_probe_paths;
HANDLE WINAPI RecordingCreateFileA(LPCSTR name, DWORD access, DWORD share,
                                   LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                   DWORD flags, HANDLE model) {
    if (disposition == CREATE_NEW) g_probe_paths.push_back(name);
    return CreateFileA(name, access, share, security, disposition, flags, model);
}

// The DLL's opens of an existing file (of the probe, to delete it),
// counted. A handle of the test's that holds the probe open is closed at
// the first refusal when g_let_go is set, as a scanner lets go.
int g_reopens = 0;
HANDLE g_held = INVALID_HANDLE_VALUE;
bool g_let_go = false;
HANDLE WINAPI ReopenCountingCreateFileA(LPCSTR name, DWORD access, DWORD share,
                                        LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                        DWORD flags, HANDLE model) {
    HANDLE file = CreateFileA(name, access, share, security, disposition, flags, model);
    if (disposition != OPEN_EXISTING) return file;
    const DWORD error = GetLastError();
    g_reopens++;
    if (file == INVALID_HANDLE_VALUE && error == ERROR_SHARING_VIOLATION && g_let_go &&
        g_held != INVALID_HANDLE_VALUE) {
        CloseHandle(g_held);
        g_held = INVALID_HANDLE_VALUE;
    }
    SetLastError(error);
    return file;
}

// The shell's look at the probe, made to wait for a step of the test's
// (another thread's open, a file put in the probe's place) that gets the
// probe's name; then the real FindExecutableW answers.
using FindExecutableFn = HINSTANCE(WINAPI *)(LPCWSTR, LPCWSTR, LPWSTR);
FindExecutableFn g_find_executable = nullptr;
std::function<void(const std::string &)> g_before_look;
HINSTANCE WINAPI WaitingFindExecutableW(LPCWSTR file, LPCWSTR folder, LPWSTR result) {
    if (g_before_look) g_before_look(qor::Ansi(file));
    return g_find_executable(file, folder, result);
}

// An auto-reset event of the test's.
class AutoEvent {
  public:
    AutoEvent() : handle_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~AutoEvent() { CloseHandle(handle_); }
    AutoEvent(const AutoEvent &) = delete;
    AutoEvent &operator=(const AutoEvent &) = delete;
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

class ScopedLook {
  public:
    explicit ScopedLook(std::function<void(const std::string &)> step)
        : patch_(qor::Library(), "shell32.dll", "FindExecutableW",
                 reinterpret_cast<void *>(WaitingFindExecutableW)) {
        g_find_executable = patch_.original<FindExecutableFn>();
        g_before_look = std::move(step);
    }
    ~ScopedLook() { g_before_look = nullptr; }
    bool ok() const { return patch_.ok(); }

  private:
    qor::ImportPatch patch_;
};

// Sets TMP and TEMP of this process (Wine reads them there, not from the
// shell that started it) and puts them back.
class ScopedTempFolder {
  public:
    explicit ScopedTempFolder(const std::string &folder) {
        for (int i = 0; i < 2; i++) {
            char value[MAX_PATH * 2] = "";
            had_[i] = GetEnvironmentVariableA(kNames[i], value, sizeof value) > 0;
            old_[i] = value;
            SetEnvironmentVariableA(kNames[i], folder.c_str());
        }
    }
    ~ScopedTempFolder() {
        for (int i = 0; i < 2; i++)
            SetEnvironmentVariableA(kNames[i], had_[i] ? old_[i].c_str() : nullptr);
    }

  private:
    static constexpr const char *kNames[2] = {"TMP", "TEMP"};
    bool had_[2];
    std::string old_[2];
};

class Location : public ::testing::Test {
  protected:
    void SetUp() override {
        locate_word_ = qor::ExportAs<LocateFn>("QorLocateWord");
        locate_word_pro_ = qor::ExportAs<LocateFn>("QorLocateLotusWordPro");
        ASSERT_TRUE(locate_word_ && locate_word_pro_);
        ASSERT_FALSE(doc_.existed_before() || lwp_.existed_before());
    }
    // Associates extension with program through HKEY_CLASSES_ROOT, where
    // Wine's shell looks (it does not read per-user classes).
    void Associate(const char *extension, const char *progid, const std::string &program) {
        ASSERT_EQ(qor::SetRegistryText(HKEY_CLASSES_ROOT, extension, "", progid), ERROR_SUCCESS);
        ASSERT_EQ(qor::SetRegistryText(HKEY_CLASSES_ROOT,
                                       std::string(progid) + "\\shell\\open\\command", "",
                                       "\"" + program + "\" \"%1\""),
                  ERROR_SUCCESS);
    }

    LocateFn locate_word_ = nullptr, locate_word_pro_ = nullptr;
    qor::ScopedKey doc_{HKEY_CLASSES_ROOT, ".doc"}, lwp_{HKEY_CLASSES_ROOT, ".lwp"};
    qor::ScopedKey doc_progid_{HKEY_CLASSES_ROOT, "QorKmu01Test.Doc"};
    qor::ScopedKey lwp_progid_{HKEY_CLASSES_ROOT, "QorKmu01Test.Lwp"};
};

TEST_F(Location, GivesTheFullPathOfEachAssociatedProgram) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    Associate(".lwp", "QorKmu01Test.Lwp", Fixture("ver_2002.exe"));
    EXPECT_EQ(qor::CallForResult(locate_word_, 0), Fixture("ver_10.exe"));
    EXPECT_EQ(qor::CallForResult(locate_word_pro_, 0), Fixture("ver_2002.exe"));
    EXPECT_EQ(ProbesIn(TempFolder()), 0) << "no probe file left behind";
}

TEST_F(Location, NoAssociationGives0AndAnEmptyString) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    EXPECT_EQ(qor::CallForResult(locate_word_pro_, 0), "");
    EXPECT_EQ(ProbesIn(TempFolder()), 0);
}

TEST_F(Location, AMissingTempFolderGives2AndCreatesNothing) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    const std::string missing = "C:\\qor_no_such_temp_folder\\";
    {
        ScopedTempFolder temp(missing);
        EXPECT_EQ(qor::CallForResult(locate_word_, 2), "");
        EXPECT_EQ(qor::CallForResult(locate_word_pro_, 2), "");
    }
    EXPECT_FALSE(Exists(missing));
    EXPECT_EQ(ProbesIn("C:\\"), 0);
    EXPECT_EQ(ProbesIn(TempFolder()), 0);
}

// A file, a link or a folder of someone else's at the old fixed name or at
// the name the call would pick is never opened, emptied or deleted: the
// call passes over it to the next name.
TEST_F(Location, WhatIsAtAProbesNameIsLeftAsItWas) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    const std::string temp = TempFolder(), victim = temp + "qor_victim.txt";
    const std::string kData = "someone's data";
    enum Kind { kHardLink, kSymbolicLink, kFolder };
    const struct {
        const char *what;
        Kind kind;
        std::string name;
        int attempt_used;  // the attempt whose name the probe gets
    } cases[] = {
        {"hard link at the old name", kHardLink, "tmpqor$$..doc", 0},
        {"symbolic link at the old name", kSymbolicLink, "tmpqor$$..doc", 0},
        {"folder at the old name", kFolder, "tmpqor$$..doc", 0},
        {"hard link at the first name", kHardLink, ProbeName(0, ".doc"), 1},
        {"symbolic link at the first name", kSymbolicLink, ProbeName(0, ".doc"), 1},
        {"folder at the first name", kFolder, ProbeName(0, ".doc"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string planted = temp + c.name;
        std::ofstream(victim) << kData;
        switch (c.kind) {
        case kHardLink:
            ASSERT_TRUE(CreateHardLinkA(planted.c_str(), victim.c_str(), nullptr));
            break;
        case kSymbolicLink:
            ASSERT_TRUE(qor::MakeSymbolicLink(planted, victim));
            break;
        case kFolder:
            ASSERT_TRUE(CreateDirectoryA(planted.c_str(), nullptr));
            std::ofstream(planted + "\\inside.txt") << kData;
            break;
        }
        g_probe_paths.clear();
        {
            qor::ImportPatch create(qor::Library(), "kernel32.dll", "CreateFileA",
                                    reinterpret_cast<void *>(RecordingCreateFileA));
            ASSERT_TRUE(create.ok());
            EXPECT_EQ(qor::CallForResult(locate_word_, 0), Fixture("ver_10.exe"));
        }
        ASSERT_FALSE(g_probe_paths.empty());
        EXPECT_EQ(g_probe_paths.back(), temp + ProbeName(c.attempt_used, ".doc"));
        EXPECT_EQ(qor::ReadFileText(victim), kData) << "the linked file is untouched";
        if (c.kind == kFolder) {
            EXPECT_TRUE(GetFileAttributesA(planted.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
            EXPECT_EQ(qor::ReadFileText(planted + "\\inside.txt"), kData);
            DeleteFileA((planted + "\\inside.txt").c_str());
            RemoveDirectoryA(planted.c_str());
        } else {
            EXPECT_EQ(qor::ReadFileText(planted), kData) << "the link is still there";
            if (c.kind == kSymbolicLink)
                EXPECT_TRUE(qor::RemoveLink(planted));
            else
                DeleteFileA(planted.c_str());
        }
        EXPECT_EQ(ProbesIn(temp), 0) << "only what was planted was there";
        DeleteFileA(victim.c_str());
    }
}

// With every name of the probe taken, the call gives up: 2, nothing changed.
TEST_F(Location, EveryProbeNameTakenGives2) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    const std::string temp = TempFolder();
    const int kNames = 32;
    for (int i = 0; i < kNames; i++)
        ASSERT_TRUE(CreateDirectoryA((temp + ProbeName(i, ".doc")).c_str(), nullptr));
    EXPECT_EQ(qor::CallForResult(locate_word_, 2), "");
    EXPECT_EQ(ProbesIn(temp), kNames);
    for (int i = 0; i < kNames; i++)
        EXPECT_TRUE(RemoveDirectoryA((temp + ProbeName(i, ".doc")).c_str())) << i;
    EXPECT_EQ(qor::CallForResult(locate_word_, 0), Fixture("ver_10.exe")) << "free again";
}

// A shell may open the file it is asked about, on a thread of its own and
// without sharing delete. A thread here does so at every probe it finds in
// the temp folder, while each of many calls asks the shell: never refused,
// since no handle of the call's is open then. (Only then: at the probe's
// creation and deletion the call's handle holds delete access for a
// moment, as a deletion must.)
TEST_F(Location, AShellThreadOpeningTheProbeWithoutSharingDeleteIsNeverRefused) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    const std::string temp = TempFolder(), word = Fixture("ver_10.exe");
    AutoEvent looking, looked;
    std::atomic<bool> stop(false);
    std::atomic<int> opened(0), refused(0), failed(0), unseen(0);
    std::string asked;  // the probe of the current look, set before looking
    ScopedLook look([&](const std::string &probe) {
        asked = probe;
        SetEvent(looking.get());
        WaitForSingleObject(looked.get(), 10000);
    });
    ASSERT_TRUE(look.ok());
    std::thread shell([&] {
        while (WaitForSingleObject(looking.get(), INFINITE) == WAIT_OBJECT_0 && !stop) {
            bool seen = false;
            WIN32_FIND_DATAA found;
            HANDLE h = FindFirstFileA((temp + "tmpqor*").c_str(), &found);
            for (bool more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileA(h, &found)) {
                const std::string path = temp + found.cFileName;
                seen = seen || path == asked;
                HANDLE file = CreateFileA(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
                if (file != INVALID_HANDLE_VALUE) {
                    opened++;
                    CloseHandle(file);
                } else if (GetLastError() == ERROR_SHARING_VIOLATION) {
                    refused++;
                } else {
                    failed++;
                }
            }
            if (h != INVALID_HANDLE_VALUE) FindClose(h);
            unseen += !seen;
            SetEvent(looked.get());
        }
    });
    const int kCalls = 300;
    int wrong = 0;
    for (int i = 0; i < kCalls; i++) {
        BSTR r = nullptr;
        wrong += locate_word_(&r) != 0 || qor::ResultBytes(r) != word;
        SysFreeString(r);
    }
    stop = true;
    SetEvent(looking.get());
    shell.join();
    EXPECT_EQ(refused, 0) << "sharing violations of " << opened + refused + failed << " opens";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(unseen, 0) << "looks whose probe was not in the temp folder";
    EXPECT_EQ(wrong, 0) << "answers that differed";
    EXPECT_EQ(ProbesIn(temp), 0);
}

// Once the call has let go of the probe, what stands at its name when the
// shell has looked is deleted only if it is still the file the call made: a
// file put in its place, a link to someone's file, is left as it is. A
// probe that another program holds open without sharing delete is waited
// for a moment, then left to it. The answer is the same every time.
TEST_F(Location, AfterTheLookOnlyTheFileTheCallMadeIsDeleted) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    const std::string temp = TempFolder(), victim = temp + "qor_victim.txt";
    const std::string side = temp + "qor_side.txt", kData = "someone's data";
    enum Step { kNothing, kFile, kHardLink, kSymbolicLink, kHeldOpen, kHeldUntilRefused };
    const struct {
        const char *what;
        Step step;
        bool deleted;  // nothing is at the probe's name afterwards
    } cases[] = {
        {"the probe as it was made", kNothing, true},
        {"another file put in its place", kFile, false},
        {"a hard link to someone's file in its place", kHardLink, false},
        {"a symbolic link to someone's file in its place", kSymbolicLink, false},
        {"held open without sharing delete", kHeldOpen, false},
        {"held open until the call is refused once", kHeldUntilRefused, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(victim) << kData;
        std::string probe;
        g_reopens = 0;
        g_let_go = c.step == kHeldUntilRefused;
        DWORD took = 0;
        {
            ScopedLook look([&](const std::string &name) {
                probe = name;
                switch (c.step) {
                case kNothing:
                    break;
                case kFile:
                    // Made before the probe goes, so that it cannot get the
                    // probe's file number back from the file system.
                    std::ofstream(side) << kData;
                    ASSERT_TRUE(MoveFileExA(side.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING));
                    break;
                case kHardLink:
                    ASSERT_TRUE(DeleteFileA(name.c_str()));
                    ASSERT_TRUE(CreateHardLinkA(name.c_str(), victim.c_str(), nullptr));
                    break;
                case kSymbolicLink:
                    ASSERT_TRUE(DeleteFileA(name.c_str()));
                    ASSERT_TRUE(qor::MakeSymbolicLink(name, victim));
                    break;
                case kHeldOpen:
                case kHeldUntilRefused:
                    g_held = CreateFileA(name.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
                    ASSERT_NE(g_held, INVALID_HANDLE_VALUE) << GetLastError();
                    break;
                }
            });
            qor::ImportPatch create(qor::Library(), "kernel32.dll", "CreateFileA",
                                    reinterpret_cast<void *>(ReopenCountingCreateFileA));
            ASSERT_TRUE(look.ok() && create.ok());
            const DWORD start = GetTickCount();
            EXPECT_EQ(qor::CallForResult(locate_word_, 0), Fixture("ver_10.exe"));
            took = GetTickCount() - start;
        }
        ASSERT_FALSE(probe.empty()) << "the shell was asked";
        EXPECT_EQ(Exists(probe), !c.deleted);
        EXPECT_EQ(qor::ReadFileText(victim), kData) << "someone's file is untouched";
        switch (c.step) {
        case kFile:
        case kHardLink:
            EXPECT_EQ(qor::ReadFileText(probe), kData);
            DeleteFileA(probe.c_str());
            break;
        case kSymbolicLink:
            EXPECT_EQ(qor::ReadFileText(probe), kData);
            EXPECT_TRUE(qor::RemoveLink(probe));
            break;
        case kHeldOpen:
            EXPECT_GT(g_reopens, 1) << "tried again";
            EXPECT_LT(took, 2000u) << "and gave up soon";
            CloseHandle(g_held);
            g_held = INVALID_HANDLE_VALUE;
            DeleteFileA(probe.c_str());
            break;
        case kHeldUntilRefused:
            EXPECT_EQ(g_reopens, 2) << "deleted at the second try";
            EXPECT_EQ(g_held, INVALID_HANDLE_VALUE) << "the test's handle was let go";
            break;
        case kNothing:
            EXPECT_EQ(g_reopens, 1);
            break;
        }
        EXPECT_EQ(ProbesIn(temp), 0);
        DeleteFileA(victim.c_str());
    }
}

// Calls that meet: this process's threads and other processes (on 64-bit
// Windows one of each bitness) call both exports in a loop at once. Each
// answer is the lone call's; the current folder never moves; no probe stays.
TEST_F(Location, OverlappingCallsInThreadsAndProcessesGetTheLoneAnswer) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    Associate(".lwp", "QorKmu01Test.Lwp", Fixture("ver_2002.exe"));
    const std::string doc = qor::CallForResult(locate_word_, 0);
    const std::string lwp = qor::CallForResult(locate_word_pro_, 0);
    ASSERT_EQ(doc, Fixture("ver_10.exe"));
    ASSERT_EQ(lwp, Fixture("ver_2002.exe"));
    const int kCalls = 400;

    const std::string go_name = "QorLocateGo" + std::to_string(GetCurrentProcessId());
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, go_name.c_str());
    ASSERT_NE(go, nullptr);
    struct Program {
        const char *what, *program, *dll;
    };
    std::vector<Program> programs = {{"same bitness", "locate_loop.exe", "QorKmu01.dll"}};
    if (qor::IsWindows64())
        programs.push_back({"other bitness", "peer\\locate_loop.exe", "peer\\QorKmu01.dll"});
    std::vector<PROCESS_INFORMATION> children;
    for (const Program &p : programs) {
        std::string command = "\"" + qor::BesideProgram(p.program) + "\" \"" +
                              qor::BesideProgram(p.dll) + "\" " + go_name + " " +
                              std::to_string(kCalls) + " \"" + doc + "\" \"" + lwp + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info;
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &info))
            << p.what;
        children.push_back(info);
    }

    // The current folder, as another thread of the caller sees it meanwhile.
    wchar_t start[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, start);
    std::atomic<bool> done(false);
    std::atomic<int> polls(0), moved(0);
    std::thread poller([&] {
        wchar_t now[MAX_PATH];
        while (!done) {
            GetCurrentDirectoryW(MAX_PATH, now);
            moved += wcscmp(now, start) != 0;
            polls++;
        }
    });
    std::atomic<int> differed(0);
    auto loop = [&] {
        for (int i = 0; i < kCalls; i++) {
            BSTR r = nullptr;
            differed += locate_word_(&r) != 0 || qor::ResultBytes(r) != doc;
            SysFreeString(r);
            r = nullptr;
            differed += locate_word_pro_(&r) != 0 || qor::ResultBytes(r) != lwp;
            SysFreeString(r);
        }
    };
    SetEvent(go);
    std::thread second(loop);
    loop();
    second.join();
    for (size_t i = 0; i < children.size(); i++) {
        SCOPED_TRACE(programs[i].what);
        EXPECT_EQ(WaitForSingleObject(children[i].hProcess, 90000), WAIT_OBJECT_0);
        DWORD code = 1000;
        GetExitCodeProcess(children[i].hProcess, &code);
        EXPECT_EQ(code, 0u) << "answers that differed in the other process";
        CloseHandle(children[i].hThread);
        CloseHandle(children[i].hProcess);
    }
    done = true;
    poller.join();
    CloseHandle(go);
    EXPECT_EQ(differed, 0) << "answers that differed in this process";
    EXPECT_GT(polls, 0);
    EXPECT_EQ(moved, 0) << "of " << polls << " looks at the current folder";
    EXPECT_EQ(ProbesIn(TempFolder()), 0);
}

TEST_F(Location, ATempFolderTooLongForItsBufferFallsBackToTheDriveRoot) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    {
        ScopedTempFolder temp("C:\\" + std::string(240, 'p'));
        char reported[MAX_PATH];
        ASSERT_GT(GetTempPathA(230, reported), 230u) << "the temp path must not fit";
        EXPECT_EQ(qor::CallForResult(locate_word_, 0), Fixture("ver_10.exe"));
    }
    EXPECT_EQ(ProbesIn("C:\\"), 0);
}

TEST_F(Location, AProgramPathLongerThan255IsNotHandedBackCut) {
    // The shell reports an associated program whether or not it exists.
    // (Wine's FindExecutableA itself crashes on one of 258 characters or
    // more, so the longest case here is 257.)
    const std::string fits = "C:\\" + std::string(240, 'd') + "\\winword.exe";  // 255
    const std::string over = "C:\\" + std::string(242, 'd') + "\\winword.exe";  // 257
    ASSERT_EQ(fits.size(), 255u);
    Associate(".doc", "QorKmu01Test.Doc", fits);
    EXPECT_EQ(qor::CallForResult(locate_word_, 0), fits);
    Associate(".doc", "QorKmu01Test.Doc", over);
    EXPECT_EQ(qor::CallForResult(locate_word_, 0), "");
    EXPECT_EQ(ProbesIn(TempFolder()), 0);
}

// The prefix's ANSI code page is 1252: a program below a folder named in
// Cyrillic comes back by its short name, which names the same file; one
// whose name 1252 spells comes back as it is; one without a short name
// (here: no such file) gives 1113 and an empty text, never "?".
TEST_F(Location, AProgramTheCodePageCannotSpellComesBackByItsShortName) {
    const std::wstring fixture = std::wstring(L"fixtures\\ver_word97.exe");
    wchar_t here[MAX_PATH];
    GetModuleFileNameW(nullptr, here, MAX_PATH);
    std::wstring source = here;
    source = source.substr(0, source.find_last_of(L'\\') + 1) + fixture;
    const struct {
        const char *what;
        const wchar_t *name;
        bool spelled;
    } cases[] = {
        {"Cyrillic", qor::kCyrillicName, false},
        {"spelled only by best fit", qor::kBestFitName, false},
        {"Latin with an accent", qor::kLatinName, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring program = qor::MakeWideFolder(c.name) + L"\\WINWORD.EXE";
        ASSERT_TRUE(CopyFileW(source.c_str(), program.c_str(), FALSE));
        ASSERT_EQ(qor::SetRegistryText(HKEY_CLASSES_ROOT, ".doc", "", "QorTest.Doc"), ERROR_SUCCESS);
        ASSERT_EQ(qor::SetRegistryWide(HKEY_CLASSES_ROOT, L"QorTest.Doc\\shell\\open\\command",
                                       nullptr, L"\"" + program + L"\" \"%1\""),
                  ERROR_SUCCESS);
        const std::string got = qor::CallForResult(locate_word_, 0);
        EXPECT_EQ(got, c.spelled ? qor::Ansi(program) : qor::ShortAnsi(program));
        EXPECT_EQ(got.find('?'), std::string::npos) << got;
        EXPECT_EQ(qor::ExportAs<LONG(__stdcall *)(LPCSTR)>("QorGetTrueVersion")(got.c_str()), 8)
            << "the path names the program";
        DeleteFileW(program.c_str());
    }
    ASSERT_EQ(qor::SetRegistryWide(HKEY_CLASSES_ROOT, L"QorTest.Doc\\shell\\open\\command", nullptr,
                                   L"\"" + qor::MakeWideFolder(qor::kCyrillicName) +
                                       L"\\MISSING.EXE\" \"%1\""),
              ERROR_SUCCESS);
    EXPECT_EQ(qor::CallForResult(locate_word_, ERROR_NO_UNICODE_TRANSLATION), "");
}

// A temp folder named in Chinese, or one that code page 1252 spells only by
// best fit, holds the probe by its short name, and the location answers.
TEST_F(Location, ATempFolderTheCodePageCannotSpellHoldsTheProbeByItsShortName) {
    for (const wchar_t *name : {qor::kChineseName, qor::kBestFitName}) {
        const std::wstring temp = qor::MakeWideFolder(name) + L"\\";
        SCOPED_TRACE(qor::ShortAnsi(temp));
        wchar_t old_tmp[MAX_PATH * 2] = L"", old_temp[MAX_PATH * 2] = L"";
        const bool had_tmp = GetEnvironmentVariableW(L"TMP", old_tmp, MAX_PATH * 2) > 0;
        const bool had_temp = GetEnvironmentVariableW(L"TEMP", old_temp, MAX_PATH * 2) > 0;
        SetEnvironmentVariableW(L"TMP", temp.c_str());
        SetEnvironmentVariableW(L"TEMP", temp.c_str());
        const std::string word = Fixture("ver_word97.exe");
        Associate(".doc", "QorTest.Doc", word);
        std::string got;
        g_probe_paths.clear();
        {
            qor::ImportPatch create(qor::Library(), "kernel32.dll", "CreateFileA",
                                    reinterpret_cast<void *>(RecordingCreateFileA));
            ASSERT_TRUE(create.ok());
            got = qor::CallForResult(locate_word_, 0);
        }
        SetEnvironmentVariableW(L"TMP", had_tmp ? old_tmp : nullptr);
        SetEnvironmentVariableW(L"TEMP", had_temp ? old_temp : nullptr);
        EXPECT_EQ(got, word);
        ASSERT_EQ(g_probe_paths.size(), 1u);
        EXPECT_EQ(g_probe_paths[0], qor::ShortAnsi(temp) + ProbeName(0, ".doc"));
        WIN32_FIND_DATAW found;
        HANDLE left = FindFirstFileW((temp + L"tmpqor*").c_str(), &found);
        EXPECT_EQ(left, INVALID_HANDLE_VALUE) << "a probe was left";
        if (left != INVALID_HANDLE_VALUE) FindClose(left);
    }
}

}  // namespace
