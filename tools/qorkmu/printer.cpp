// The one printer of qorkmu's output.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "qorkmu.h"

namespace qorkmu {

std::string Printable(const std::string &text) {
    std::string shown;
    for (unsigned char c : text) {
        if (c >= 0x20) {
            shown += char(c);
            continue;
        }
        char code[8];
        std::snprintf(code, sizeof code, "{%02X}", c);
        shown += code;
    }
    return shown;
}

void Say(const char *format, ...) {
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> line(length > 0 ? size_t(length) + 1 : 1, '\0');
    if (length > 0) std::vsnprintf(line.data(), line.size(), format, again);
    va_end(again);
    std::printf("%s\n", Printable(line.data()).c_str());
}

void SayBlank() { std::printf("\n"); }

}  // namespace qorkmu
