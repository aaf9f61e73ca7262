// String and character functions of the C runtime over guest strings. All
// pointers are guest addresses; wide characters are 16-bit big-endian.
#pragma once

#include <cstdint>

namespace sdk::crt {

// Error numbers of the bounded (_s) functions.
inline constexpr int32_t kEinval = 22;
inline constexpr int32_t kErange = 34;
inline constexpr int32_t kStruncate = 80;
// The count that asks strncpy_s and strncat_s to truncate instead of failing.
inline constexpr uint32_t kTruncate = 0xFFFFFFFF;

uint32_t strlen(uint32_t text);
uint32_t strnlen(uint32_t text, uint32_t limit);
uint32_t strcpy(uint32_t dest, uint32_t src);
// Copies at most count bytes and pads with zeros; no terminator when src has count bytes or more.
uint32_t strncpy(uint32_t dest, uint32_t src, uint32_t count);
uint32_t strcat(uint32_t dest, uint32_t src);
uint32_t strncat(uint32_t dest, uint32_t src, uint32_t count);
int32_t strcmp(uint32_t a, uint32_t b);
int32_t strncmp(uint32_t a, uint32_t b, uint32_t count);
// Compare as if both strings were lower case; the result is the difference of the first differing pair.
int32_t _stricmp(uint32_t a, uint32_t b);
int32_t _strnicmp(uint32_t a, uint32_t b, uint32_t count);
uint32_t strchr(uint32_t text, int32_t character);
uint32_t strrchr(uint32_t text, int32_t character);
uint32_t strstr(uint32_t text, uint32_t pattern);
int32_t tolower(int32_t character);
int32_t toupper(int32_t character);

// The bounded forms. On any failure the destination (when there is one) is
// left as an empty string and the error number is returned; nothing aborts.
int32_t strcpy_s(uint32_t dest, uint32_t capacity, uint32_t src);
int32_t strncpy_s(uint32_t dest, uint32_t capacity, uint32_t src, uint32_t count);
int32_t strcat_s(uint32_t dest, uint32_t capacity, uint32_t src);
int32_t strncat_s(uint32_t dest, uint32_t capacity, uint32_t src, uint32_t count);

uint32_t wcslen(uint32_t text);
int32_t wcscpy_s(uint32_t dest, uint32_t capacity, uint32_t src);

}  // namespace sdk::crt
