#include "class_path.h"

#include "QorKmu01.h"

static const char *FindComma(const char *text)
{
    while (*text != '\0' && *text != ',')
        text++;
    return *text == ',' ? text : NULL;
}

int ParseClassPath(const char *text, int levels, ClassPath *path)
{
    const char *comma;
    int top_count;

    if (text == NULL || text[0] == '\0')
        return QOR_BAD_CLASS_PATH;
    comma = FindComma(text);
    if (comma == text)
        return QOR_BAD_CLASS_PATH;

    path->second[0] = '\0';
    if (comma != NULL) {
        CopyBounded(path->first, comma + 1, sizeof path->first,
                    TextLength(comma + 1));
        top_count = (int)(comma - text);
        if (levels == kTwoDescendants) {
            /* The second split happens inside the cut first name, so both
               names come from the 99 characters after the first comma. */
            char *inner = (char *)FindComma(path->first);
            if (inner != NULL) {
                *inner = '\0';
                CopyBounded(path->second, inner + 1, sizeof path->second,
                            TextLength(inner + 1));
            }
        }
    } else {
        path->first[0] = '\0';
        top_count = TextLength(text);
    }
    CopyBounded(path->top, text, sizeof path->top, top_count);
    return QOR_OK;
}
