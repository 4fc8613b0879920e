/* The major version number of a program file, from its version resource. */
#include "QorKmu01.h"

#include <stdlib.h>

#include "frame/frame.h"

enum {
    kTranslationNameCapacity = 9,  /* eight hexadecimal digits */
    kTranslationEntryBytes = 4     /* language word, code page word */
};

/* Tried after the file's own translation: United States English, 1252. */
static const char kFixedTranslation[] = "040904E4";

/* The first version text found under translation, ProductVersion before
   FileVersion; a value of zero length counts as missing. */
static const char *QueryVersionText(const void *block, const char *translation)
{
    static const char *const kValueNames[] = { "ProductVersion", "FileVersion" };
    char path[kTextCapacity];
    void *value;
    UINT length;
    size_t i;

    for (i = 0; i < sizeof kValueNames / sizeof kValueNames[0]; i++) {
        if (FormatBounded(path, sizeof path, "\\StringFileInfo\\%s\\%s", translation,
                          kValueNames[i]))
            continue;
        if (VerQueryValueA(block, path, &value, &length) && length > 0)
            return (const char *)value;
    }
    return NULL;
}

static LONG ReadMajorVersion(const void *block)
{
    char translation[kTranslationNameCapacity];
    const WORD *entry;
    const char *text;
    void *value;
    UINT length;

    /* Without a Translation value the fixed name is not tried either; a
       value too short to hold one entry counts as missing. */
    if (!VerQueryValueA(block, "\\VarFileInfo\\Translation", &value, &length)
        || length < kTranslationEntryBytes)
        return 0;
    entry = (const WORD *)value;  /* only the first entry is used */
    FormatBounded(translation, sizeof translation, "%04X%04X", entry[0], entry[1]);

    text = QueryVersionText(block, translation);
    if (text == NULL)
        text = QueryVersionText(block, kFixedTranslation);
    /* The leading number only: "9.0.2720" is 9, "V9" is 0. */
    return text != NULL ? atol(text) : 0;
}

LONG __stdcall QorGetTrueVersion(LPCSTR fileName)
{
    DWORD handle = 0;
    DWORD size;
    void *block;
    LONG version = 0;

    if (fileName == NULL)
        return 0;
    size = GetFileVersionInfoSizeA(fileName, &handle);
    if (size == 0)
        return 0;
    /* The whole size, not its low 16 bits: the system reports room for
       converting the resource, which passes 64 KiB for one above 32 KiB,
       and the read must never be told more than the block holds. */
    block = HeapAlloc(GetProcessHeap(), 0, size);
    if (block == NULL)
        return 0;
    if (GetFileVersionInfoA(fileName, handle, size, block))
        version = ReadMajorVersion(block);
    HeapFree(GetProcessHeap(), 0, block);
    return version;
}
