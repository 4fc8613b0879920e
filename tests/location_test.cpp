// The programs that open ".doc" and ".lwp" files, as the shell associates
// them: real associations in the prefix's registry, pointing at fixture
// program files.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/library.h"
#include "support/registry.h"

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

}  // namespace
