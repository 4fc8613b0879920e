// The major version number of a program file, from its version resource.
#include "QorKmu01.h"

#include "environment/version_library.h"
#include "frame/bounded_text.h"
#include "frame/capacities.h"
#include "frame/resources.h"
#include "frame/text_compare.h"

namespace qor {
namespace {

constexpr int kTranslationNameCapacity = 9;  // eight hexadecimal digits
constexpr UINT kTranslationEntryBytes = 4;   // language word, code page word

// Tried after the file's own translation: United States English, 1252.
constexpr char kFixedTranslation[] = "040904E4";
constexpr const char *kVersionValueNames[] = {"ProductVersion", "FileVersion"};

// The first version text found under translation, ProductVersion before
// FileVersion; a value of zero length counts as missing.
const char *QueryVersionText(const VersionLibrary &version, const void *block,
                             const char *translation)
{
    char path[kTextCapacity];

    for (const char *name : kVersionValueNames) {
        if (FormatBounded(path, "\\StringFileInfo\\%s\\%s", translation, name))
            continue;
        void *value;
        UINT length;
        if (version.QueryValue(block, path, &value, &length) && length > 0)
            return static_cast<const char *>(value);
    }
    return nullptr;
}

LONG ReadMajorVersion(const VersionLibrary &version, const void *block)
{
    void *value;
    UINT length;

    // Without a Translation value the fixed name is not tried either; a
    // value too short to hold one entry counts as missing.
    if (!version.QueryValue(block, "\\VarFileInfo\\Translation", &value, &length)
        || length < kTranslationEntryBytes)
        return 0;
    const WORD *entry = static_cast<const WORD *>(value);  // only the first is used
    char translation[kTranslationNameCapacity];
    FormatBounded(translation, "%04X%04X", entry[0], entry[1]);

    const char *text = QueryVersionText(version, block, translation);
    if (text == nullptr)
        text = QueryVersionText(version, block, kFixedTranslation);
    // The leading number only: "9.0.2720" is 9, "V9" is 0. One past the
    // range saturates: it must not wrap to a version that is installed.
    return text != nullptr ? LeadingNumber(text) : 0;
}

}  // namespace
}  // namespace qor

using namespace qor;

LONG __stdcall QorGetTrueVersion(LPCSTR fileName)
{
    DWORD handle = 0;

    // No file has a longer name; the system's own conversion of one is not
    // to be trusted (Wine's reads an uninitialised pointer on x64).
    if (fileName == nullptr || TextLength(fileName) > kLongestSystemPath)
        return 0;
    const VersionLibrary version;
    if (!version.loaded())
        return 0;
    const DWORD size = version.InfoSize(fileName, &handle);
    if (size == 0)
        return 0;
    // The whole size, not its low 16 bits: the system reports room for
    // converting the resource, which passes 64 KiB for one above 32 KiB,
    // and the read must never be told more than the block holds.
    HeapBlock block(HeapAlloc(GetProcessHeap(), 0, size));
    if (!block.held())
        return 0;
    if (!version.Info(fileName, handle, size, block.get()))
        return 0;
    return ReadMajorVersion(version, block.get());
}
