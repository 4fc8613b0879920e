/* ParseClassPath over any text: commas, bytes above 127, tens of thousands
   of characters. Input: a flag byte (bit 0: two descendant levels; bit 7
   with nothing behind it: a null text), then the text up to its first zero
   byte, copied to the heap with exactly its terminator. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "QorKmu01.h"
#include "fuzz_check.h"
#include "windows/class_path.h"

using qor::ClassPath;
using qor::ClassPathLevels;
using qor::kClassNameCapacity;

constexpr size_t kCut = kClassNameCapacity - 1;
constexpr uint8_t kUntouched = 0xA5;

static size_t Min(size_t a, size_t b) { return a < b ? a : b; }

/* name is a terminated text within its capacity, equal to n bytes of want. */
static void CheckName(const char *name, const char *want, size_t n)
{
    CHECK(memchr(name, 0, kClassNameCapacity) != NULL);
    CHECK(strlen(name) == n);
    CHECK(memcmp(name, want, n) == 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ClassPathLevels levels;
    size_t length;
    char *text = NULL;
    const char *comma;
    ClassPath *path;
    LONG code;

    if (size < 1)
        return 0;
    levels = (data[0] & 1) ? ClassPathLevels::kTwoDescendants : ClassPathLevels::kOneDescendant;
    length = strnlen((const char *)data + 1, size - 1);
    if (!(size == 1 && (data[0] & 0x80))) {
        text = static_cast<char *>(malloc(length + 1));
        memcpy(text, data + 1, length);
        text[length] = '\0';
    }
    path = static_cast<ClassPath *>(malloc(sizeof *path));
    memset(path, kUntouched, sizeof *path);

    code = qor::ParseClassPath(text, levels, *path);
    CHECK(code == ((length == 0 || text[0] == ',') ? QOR_BAD_CLASS_PATH : QOR_OK));
    if (code == QOR_OK) {
        comma = static_cast<const char *>(memchr(text, ',', length));
        CheckName(path->top, text, Min(comma != NULL ? (size_t)(comma - text) : length, kCut));
        if (comma == NULL) {
            CheckName(path->first, "", 0);
            CheckName(path->second, "", 0);
        } else {
            /* All after the first comma, cut to 99; with two levels it
               splits at its own first comma. */
            const char *after = comma + 1;
            size_t cut = Min(strlen(after), kCut);
            const char *inner = levels == ClassPathLevels::kTwoDescendants
                                    ? static_cast<const char *>(memchr(after, ',', cut))
                                    : NULL;
            if (inner == NULL) {
                CheckName(path->first, after, cut);
                CheckName(path->second, "", 0);
            } else {
                CheckName(path->first, after, (size_t)(inner - after));
                CheckName(path->second, inner + 1, cut - (size_t)(inner - after) - 1);
            }
        }
    }
    free(path);
    free(text);
    return 0;
}
