// Registry data made a text: the registry hands back bytes, not a text.
#ifndef QOR_FRAME_REGISTRY_TEXT_H
#define QOR_FRAME_REGISTRY_TEXT_H

#include <windows.h>

#include "frame/text_buffer.h"

namespace qor {

// Makes the size bytes that a registry read left in buffer a terminated
// text: it ends at the first zero byte among them, or behind the last of
// them when there is room for a terminator. Data that fills the whole
// buffer with no zero is no text that fits: the buffer is emptied and
// ERROR_MORE_DATA returned. Returns 0 otherwise.
LONG TerminateRegistryText(TextBuffer buffer, DWORD size);

}  // namespace qor

#endif
