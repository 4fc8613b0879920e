// Comparing and reading texts without locale rules.
#ifndef QOR_FRAME_TEXT_COMPARE_H
#define QOR_FRAME_TEXT_COMPARE_H

namespace qor {

// Whether a byte begins a two-byte character in the code page of the texts
// compared (IsAnsiLeadByte for the ANSI code page).
using LeadByteTest = bool (*)(unsigned char byte);

// Whether two texts are equal, character by character: a two-byte
// character (a lead byte, as lead tells, and the byte after it) matches only
// the same two bytes, and of the single-byte characters only the letters A
// to Z match a to z. A lead byte at the very end stands alone. So a trail
// byte that equals a letter's byte is never folded ("イ" 0x83 0x43 is not
// "ツ" 0x83 0x63 in code page 932).
bool EqualsIgnoringCase(const char *a, const char *b, LeadByteTest lead);

// Whether text begins with prefix, a text of ASCII letters and digits, the
// letters A to Z matching a to z. A byte of prefix never matches a trail
// byte: the byte before one is a lead byte, above 0x80.
bool StartsWithIgnoringCase(const char *text, const char *prefix);

// The whole number at the start of text as atol reads it: white space
// skipped, one optional sign, then decimal digits up to the first other
// character; 0 without digits. Saturates at LONG_MIN and LONG_MAX instead
// of overflowing.
long LeadingNumber(const char *text);

}  // namespace qor

#endif
