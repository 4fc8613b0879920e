// The version resources of the two images that the kit ships, QorKmu01.dll
// and qorkmu.exe, as Windows' file properties show them: the company and
// the copyright that LICENSE states (QOR_LICENSE_COPYRIGHT, its copyright
// line as CMake read it), the product and its version, each image's name.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QorKmu01.h"
#include "support/paths.h"
#include "support/version_block.h"

namespace {

struct Image {
    const char *file;
    DWORD type;
    const char *description;
    const char *internal_name;
};

const Image kImages[] = {
    {"QorKmu01.dll", VFT_DLL, "QorKmu01", "QorKmu01"},
    {"qorkmu.exe", VFT_APP, "QorKmu01 support tool", "qorkmu"},
};

TEST(VersionResource, NamesTheLicensesHolderAndTheHeadersVersion) {
    const std::string copyright = QOR_LICENSE_COPYRIGHT;
    // "Copyright (c) 2026 The QorKmu01 developers": the holder follows the year.
    const std::string prefix = "Copyright (c) 2026 ";
    ASSERT_EQ(copyright.compare(0, prefix.size(), prefix), 0) << copyright;
    const std::string holder = copyright.substr(prefix.size());
    ASSERT_EQ(holder, "The QorKmu01 developers");

    for (const Image &image : kImages) {
        SCOPED_TRACE(image.file);
        const std::string path = qor::BesideProgram(image.file);
        const std::vector<BYTE> block = qor::ReadVersionBlock(path);
        ASSERT_FALSE(block.empty()) << "error " << GetLastError();

        EXPECT_EQ(qor::VersionText(block, "CompanyName"), holder);
        EXPECT_EQ(qor::VersionText(block, "LegalCopyright"), copyright);
        EXPECT_EQ(qor::VersionText(block, "ProductName"), "QorKmu01");
        EXPECT_EQ(qor::VersionText(block, "FileDescription"), image.description);
        EXPECT_EQ(qor::VersionText(block, "InternalName"), image.internal_name);
        EXPECT_EQ(qor::VersionText(block, "OriginalFilename"), image.file);
        EXPECT_EQ(qor::VersionText(block, "FileVersion"), QORKMU01_VERSION_TEXT);
        EXPECT_EQ(qor::VersionText(block, "ProductVersion"), QORKMU01_VERSION_TEXT);

        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
        EXPECT_EQ(fixed->dwFileType, image.type);
        EXPECT_EQ(fixed->dwFileVersionMS, DWORD(MAKELONG(QORKMU01_VERSION_MINOR, QORKMU01_VERSION_MAJOR)));
        EXPECT_EQ(fixed->dwFileVersionLS,
                  DWORD(MAKELONG(QORKMU01_VERSION_REVISION, QORKMU01_VERSION_BUILD)));
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    }
}

}  // namespace
