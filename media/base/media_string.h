// The media library's only way to the C runtime's string functions: bounded
// copies and appends, and formatted prints. Strings and buffers are guest
// addresses; a capacity counts bytes including the terminator.
#pragma once

#include <cstdint>

// strcpy_s / strncpy_s / strncat_s / strcat_s; the error code is dropped and the
// destination returned (a source that does not fit leaves it empty).
uint32_t MediaStrCopy(uint32_t destination, uint32_t capacity, uint32_t source);
uint32_t MediaStrCopyN(uint32_t destination, uint32_t capacity, uint32_t source, uint32_t count);
uint32_t MediaStrAppendN(uint32_t destination, uint32_t capacity, uint32_t source, uint32_t count);
uint32_t MediaStrAppend(uint32_t destination, uint32_t capacity, uint32_t source);

// _vsnprintf over up to five argument words, and over a guest argument list.
// The result is the runtime's (-1 when the text did not fit); unlike the bare
// runtime call, a truncated text is still terminated in the buffer's last byte.
int32_t MediaSnprintf(uint32_t buffer, uint32_t count, uint32_t format, uint32_t a0, uint32_t a1, uint32_t a2,
                      uint32_t a3, uint32_t a4);
int32_t MediaVsnprintf(uint32_t buffer, uint32_t count, uint32_t format, uint32_t list);
