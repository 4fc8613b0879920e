#pragma once

namespace qor {

// Replaces the session's clipboard with text (CF_TEXT); false if it is busy.
bool PutTextOnClipboard(const char *text);

}  // namespace qor
