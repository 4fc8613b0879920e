// The environment routines that no export exposes whole: Word's user
// startup folder and the extension cut of the location probe.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "QorKmu01.h"
#include "environment/program_location.h"
#include "environment/user_folders.h"
#include "support/paths.h"
#include "support/registry.h"

namespace {

using qor::kTextCapacity;


// Checks how the user's Word startup path is built from the AppData value of the registry, and how
// a program is found from a file extension. The startup tests point AppData at a folder of their
// choosing and call the routine directly, looking at its return code and at the caller's buffer.
// The extension test lays out its own association chain, from extension to progid to open command,
// and then probes it with extensions of several lengths.
class WordStartup : public ::testing::Test {
  protected:
    // The size counts the terminating zero. A failed ASSERT here ends only this helper, and the
    // calling test goes on with the old value.
    void UseAppData(const std::string &folder) {
        ASSERT_EQ(app_data_.Set(REG_EXPAND_SZ, folder.c_str(), DWORD(folder.size() + 1)),
                  ERROR_SUCCESS);
    }
    qor::SavedValue app_data_{HKEY_CURRENT_USER, qor::kUserShellFolders, "AppData"};
};

TEST_F(WordStartup, IsTheAppDataFolderWithWordsStartupBelowIt) {
    char buffer[kTextCapacity];
    EXPECT_EQ(qor::GetWordUserStartupPath(nullptr, buffer), 0);
    EXPECT_EQ(std::string(buffer), qor::AppDataFolder() + "\\Microsoft\\Word\\Startup");
}

TEST_F(WordStartup, AFailureLeavesAnEmptyTextWhereTheOldOneStood) {
    UseAppData("C:\\qor_no_such_app_data");
    // The buffer is filled beforehand so that an empty result proves the routine cleared it, and
    // not that it was never touched.
    char buffer[kTextCapacity] = "an earlier text";
    LONG code = qor::GetWordUserStartupPath(nullptr, buffer);
    EXPECT_LT(code, 0) << "the lookup's HRESULT";
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(WordStartup, APathTooLongForTheBufferIsRefused) {
    const std::string tail = "\\Microsoft\\Word\\Startup";  // 23 characters
    // 232 characters and the tail's 23 make 255, which with the terminating zero fill the 256-byte
    // buffer exactly. One character more, as in the next line, needs 257.
    std::string fits = qor::FolderOfLength(kTextCapacity - 1 - tail.size());  // 232
    std::string over = qor::FolderOfLength(kTextCapacity - tail.size());     // 233
    // Two char arrays need no padding between them, so the first byte written past buffer lands in
    // after.
    struct {
        char buffer[kTextCapacity];
        char after[16];
    } area;
    memset(&area, 0x5A, sizeof area);
    UseAppData(fits);
    EXPECT_EQ(qor::GetWordUserStartupPath(nullptr, area.buffer), 0);
    EXPECT_EQ(std::string(area.buffer), fits + tail);
    UseAppData(over);
    EXPECT_EQ(qor::GetWordUserStartupPath(nullptr, area.buffer), QOR_E_PATH_TOO_LONG);
    // The buffer still held the accepted path from the call before, so the refusal must have
    // emptied it.
    EXPECT_EQ(area.buffer[0], '\0');
    // Runs after both calls and so covers the exact fit as well as the refusal.
    for (size_t i = 0; i < sizeof area.after; i++)
        EXPECT_EQ(area.after[i], 0x5A) << "written past the buffer at " << i;
}

TEST(LocateAssociatedProgram, UsesAtMostFourCharactersOfTheExtension) {
    qor::ScopedKey extension(HKEY_CLASSES_ROOT, ".doc"), progid(HKEY_CLASSES_ROOT, "QorCut.Doc");
    // The test writes its own .doc association, so it stops before the first write if the machine
    // already has one.
    ASSERT_FALSE(extension.existed_before());
    const std::string program = "C:\\qorcut\\word.exe";
    ASSERT_EQ(qor::SetRegistryText(HKEY_CLASSES_ROOT, ".doc", "", "QorCut.Doc"), ERROR_SUCCESS);
    ASSERT_EQ(qor::SetRegistryText(HKEY_CLASSES_ROOT, "QorCut.Doc\\shell\\open\\command", "",
                                   "\"" + program + "\" \"%1\""),
              ERROR_SUCCESS);
    char result[kTextCapacity];
    // The dot counts among the four characters: ".docx" is cut to ".doc", the only extension
    // registered here.
    EXPECT_EQ(qor::LocateAssociatedProgram(".docx", result), 0);
    EXPECT_EQ(std::string(result), program) << "probed as .doc";
    EXPECT_EQ(qor::LocateAssociatedProgram(".docxxxxxxxxxxxxxxxxxxx", result), 0);
    EXPECT_EQ(std::string(result), program);
    // Three characters are left uncut, so this does not reach .doc. A missing association is no
    // error: the code is 0 and the earlier path in result is replaced by an empty text.
    EXPECT_EQ(qor::LocateAssociatedProgram(".do", result), 0);
    EXPECT_EQ(std::string(result), "") << ".do has no association";
}

}  // namespace
