// The programs that open ".doc" and ".lwp" files, as the shell associates
// them: real associations in the prefix's registry, pointing at fixture
// program files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/import_patch.h"
#include "support/library.h"
#include "support/registry.h"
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

// Probe files left in folder (which ends in a backslash).
int ProbesIn(const std::string &folder) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder + "tmpqor$$*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 1;
    while (FindNextFileA(h, &found)) n++;
    FindClose(h);
    return n;
}

bool Exists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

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

TEST_F(Location, AFileOfTheProbesNameIsEmptiedAndDeleted) {
    Associate(".doc", "QorKmu01Test.Doc", Fixture("ver_10.exe"));
    const std::string probe = TempFolder() + "tmpqor$$..doc";
    HANDLE f = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written;
    WriteFile(f, "old", 3, &written, nullptr);
    CloseHandle(f);
    EXPECT_EQ(qor::CallForResult(locate_word_, 0), Fixture("ver_10.exe"));
    EXPECT_FALSE(Exists(probe));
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

// The probe's own name as CreateFileA received it.
std::string g_probe_path;
HANDLE WINAPI RecordingCreateFileA(LPCSTR name, DWORD access, DWORD share,
                                   LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                   DWORD flags, HANDLE model) {
    g_probe_path = name;
    return CreateFileA(name, access, share, security, disposition, flags, model);
}

// A temp folder named in Chinese holds the probe by its short name.
TEST_F(Location, ATempFolderTheCodePageCannotSpellHoldsTheProbeByItsShortName) {
    const std::wstring temp = qor::MakeWideFolder(qor::kChineseName) + L"\\";
    wchar_t old_tmp[MAX_PATH * 2] = L"", old_temp[MAX_PATH * 2] = L"";
    const bool had_tmp = GetEnvironmentVariableW(L"TMP", old_tmp, MAX_PATH * 2) > 0;
    const bool had_temp = GetEnvironmentVariableW(L"TEMP", old_temp, MAX_PATH * 2) > 0;
    SetEnvironmentVariableW(L"TMP", temp.c_str());
    SetEnvironmentVariableW(L"TEMP", temp.c_str());
    const std::string word = Fixture("ver_word97.exe");
    Associate(".doc", "QorTest.Doc", word);
    std::string got;
    {
        qor::ImportPatch create(qor::Library(), "kernel32.dll", "CreateFileA",
                                reinterpret_cast<void *>(RecordingCreateFileA));
        ASSERT_TRUE(create.ok());
        got = qor::CallForResult(locate_word_, 0);
    }
    SetEnvironmentVariableW(L"TMP", had_tmp ? old_tmp : nullptr);
    SetEnvironmentVariableW(L"TEMP", had_temp ? old_temp : nullptr);
    EXPECT_EQ(got, word);
    EXPECT_EQ(g_probe_path, qor::ShortAnsi(temp) + "tmpqor$$..doc");
    WIN32_FIND_DATAW found;
    HANDLE left = FindFirstFileW((temp + L"tmpqor$$*").c_str(), &found);
    EXPECT_EQ(left, INVALID_HANDLE_VALUE) << "a probe was left";
    if (left != INVALID_HANDLE_VALUE) FindClose(left);
}

}  // namespace
