#include "windows/class_path.h"

#include "QorKmu01.h"
#include "frame/bounded_text.h"

namespace qor {
namespace {

const char *FindComma(const char *text)
{
    while (*text != '\0' && *text != ',')
        text++;
    return *text == ',' ? text : nullptr;
}

}  // namespace

LONG ParseClassPath(const char *text, ClassPathLevels levels, ClassPath &path)
{
    if (text == nullptr || text[0] == '\0')
        return QOR_BAD_CLASS_PATH;
    const char *comma = FindComma(text);
    if (comma == text)
        return QOR_BAD_CLASS_PATH;

    int top_count;
    path.second[0] = '\0';
    if (comma != nullptr) {
        CopyBounded(path.first, comma + 1, TextLength(comma + 1));
        top_count = int(comma - text);
        if (levels == ClassPathLevels::kTwoDescendants) {
            // The second split happens inside the cut first name, so both
            // names come from the 99 characters after the first comma.
            char *inner = const_cast<char *>(FindComma(path.first));
            if (inner != nullptr) {
                *inner = '\0';
                CopyBounded(path.second, inner + 1, TextLength(inner + 1));
            }
        }
    } else {
        path.first[0] = '\0';
        top_count = TextLength(text);
    }
    CopyBounded(path.top, text, top_count);
    return QOR_OK;
}

}  // namespace qor
