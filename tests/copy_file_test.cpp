// One file copied between real folders, with the system's own error codes.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/attribute_cases.h"
#include "support/import_patch.h"
#include "support/library.h"
#include "support/temp_folder.h"

namespace {

using CopyFileFn = LONG(__stdcall *)(LPCSTR, LPCSTR, LPCSTR);

// The paths the DLL hands to the system copy.
std::vector<std::pair<std::string, std::string>> g_copies;
BOOL WINAPI RecordingCopy(LPCSTR from, LPCSTR to, BOOL fail_if_exists) {
    g_copies.emplace_back(from, to);
    return CopyFileA(from, to, fail_if_exists);
}

class FileCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        copy_ = qor::ExportAs<CopyFileFn>("QorCopyFile");
        ASSERT_NE(copy_, nullptr);
        source_ = temp_.MakeFolder("source");
        destination_ = temp_.MakeFolder("destination");
        temp_.WriteFile("source\\ADDIN.WLL", "new add-in");
        g_copies.clear();
    }
    qor::TempFolder temp_;
    std::string source_, destination_;
    CopyFileFn copy_ = nullptr;
    qor::ImportPatch record_{qor::Library(), "kernel32.dll", "CopyFileA",
                             reinterpret_cast<void *>(RecordingCopy)};
};

TEST_F(FileCopy, ReplacesAFileOfTheSameName) {
    temp_.WriteFile("destination\\ADDIN.WLL", "old add-in, longer than the new one");
    EXPECT_EQ(copy_("ADDIN.WLL", source_.c_str(), destination_.c_str()), 0);
    EXPECT_EQ(qor::ReadFileText(destination_ + "\\ADDIN.WLL"), "new add-in");
    ASSERT_EQ(g_copies.size(), 1u);
    EXPECT_EQ(g_copies[0].first, source_ + "\\ADDIN.WLL");
    EXPECT_EQ(g_copies[0].second, destination_ + "\\ADDIN.WLL");
}

TEST_F(FileCopy, AlwaysInsertsTheSeparator) {
    EXPECT_EQ(copy_("ADDIN.WLL", (source_ + "\\").c_str(), destination_.c_str()), 0);
    ASSERT_EQ(g_copies.size(), 1u);
    EXPECT_EQ(g_copies[0].first, source_ + "\\\\ADDIN.WLL") << "handed on as it is";
    EXPECT_TRUE(qor::FileExists(destination_ + "\\ADDIN.WLL"));
}

// The plain copy: a read-only or hidden source's attributes reach the copy
// as CopyFile carries them (the installers clear them on their own copies).
// Which ones it carries is the system's: Windows carries all of them, Wine
// 8 as well; Wine 10 was seen to leave hidden off the copy.
TEST_F(FileCopy, LeavesTheCopysAttributesAsCopyFileMakesThem) {
    const std::string source_file = source_ + "\\ADDIN.WLL";
    const std::string copy = destination_ + "\\ADDIN.WLL";
    const std::string by_system = temp_.MakeFolder("by CopyFile") + "\\ADDIN.WLL";
    for (const auto &c : qor::kRefusingAttributeCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetFileAttributesA(source_file.c_str(), FILE_ATTRIBUTE_ARCHIVE | c.attributes));
        ASSERT_TRUE(CopyFileA(source_file.c_str(), by_system.c_str(), FALSE));
        const DWORD made = GetFileAttributesA(by_system.c_str());
        ASSERT_NE(made, INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(copy_("ADDIN.WLL", source_.c_str(), destination_.c_str()), 0);
        EXPECT_EQ(GetFileAttributesA(copy.c_str()), made);
        for (const std::string &file : {copy, by_system}) {
            SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(file.c_str());
        }
    }
}

TEST_F(FileCopy, PassesTheSystemsErrorCodeThrough) {
    temp_.MakeFolder("destination\\FOLDER.WLL");
    temp_.WriteFile("source\\FOLDER.WLL", "x");
    temp_.WriteFile("source\\HELD.WLL", "x");
    std::string held = temp_.WriteFile("destination\\HELD.WLL", "held");
    auto open = std::make_unique<qor::HeldFile>(held);
    ASSERT_TRUE(open->ok());
    struct {
        const char *name, *file;
        std::string destination;
        LONG code;
    } cases[] = {
        {"missing source file", "NONE.WLL", destination_, ERROR_FILE_NOT_FOUND},
        {"missing destination folder", "ADDIN.WLL", destination_ + "\\none", ERROR_PATH_NOT_FOUND},
        {"destination open without sharing", "HELD.WLL", destination_, ERROR_SHARING_VIOLATION},
        {"destination is a folder", "FOLDER.WLL", destination_, ERROR_ACCESS_DENIED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(copy_(c.file, source_.c_str(), c.destination.c_str()), c.code);
    }
    open.reset();
    EXPECT_EQ(qor::ReadFileText(held), "held");
}

TEST_F(FileCopy, RefusesPathsPast255CharactersAndCopiesNothing) {
    // folder + "\" + name: 255 characters fit, 256 do not.
    std::string long_name = std::string(255 - destination_.size() - 1, 'n');
    temp_.WriteFile("source\\" + long_name, "x");
    EXPECT_EQ(copy_(long_name.c_str(), source_.c_str(), destination_.c_str()), 0);
    EXPECT_TRUE(qor::FileExists(destination_ + "\\" + long_name));

    g_copies.clear();
    std::string too_long = long_name + "x";
    EXPECT_EQ(copy_(too_long.c_str(), source_.c_str(), destination_.c_str()),
              ERROR_FILENAME_EXCED_RANGE);
    std::string huge(5000, 'h');
    EXPECT_EQ(copy_("ADDIN.WLL", huge.c_str(), destination_.c_str()), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(copy_("ADDIN.WLL", source_.c_str(), huge.c_str()), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_TRUE(g_copies.empty()) << "the system copy is never asked";
}

TEST_F(FileCopy, EmptyAndNullNamesReachTheSystemCopy) {
    // Both paths end in the separator; whatever the system says is the result.
    LONG code = copy_("", source_.c_str(), destination_.c_str());
    ASSERT_EQ(g_copies.size(), 1u);
    EXPECT_EQ(g_copies[0].first, source_ + "\\");
    SetLastError(0);
    BOOL direct = CopyFileA((source_ + "\\").c_str(), (destination_ + "\\").c_str(), FALSE);
    EXPECT_EQ(code, direct ? 0 : LONG(GetLastError()));
    EXPECT_NE(code, 0);
    EXPECT_EQ(copy_(nullptr, nullptr, nullptr), copy_("", "", ""));
}

}  // namespace
