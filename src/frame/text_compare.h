// Comparing and reading texts without locale rules.
#ifndef QOR_FRAME_TEXT_COMPARE_H
#define QOR_FRAME_TEXT_COMPARE_H

namespace qor {

// Whether two texts are equal, the letters A to Z matching a to z and
// nothing else folded.
bool EqualsIgnoringCase(const char *a, const char *b);

// Whether text begins with prefix, compared as EqualsIgnoringCase does.
bool StartsWithIgnoringCase(const char *text, const char *prefix);

// The whole number at the start of text as atol reads it: white space
// skipped, one optional sign, then decimal digits up to the first other
// character; 0 without digits. Saturates at LONG_MIN and LONG_MAX instead
// of overflowing.
long LeadingNumber(const char *text);

}  // namespace qor

#endif
