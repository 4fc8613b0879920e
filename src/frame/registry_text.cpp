#include "frame/registry_text.h"

namespace qor {

LONG TerminateRegistryText(TextBuffer buffer, DWORD size)
{
    char *data = buffer.data();
    const size_t capacity = buffer.capacity();
    const size_t kept = size < capacity ? size : capacity;

    for (size_t i = 0; i < kept; i++)
        if (data[i] == '\0')
            return 0;
    if (kept < capacity) {
        data[kept] = '\0';
        return 0;
    }
    data[0] = '\0';
    return ERROR_MORE_DATA;
}

}  // namespace qor
