/*
 * Reads and writes C strings directly through the host view of guest memory, so the pages they
 * touch must be committed.
 */
#include <algorithm>
#include <cstring>

#include "rex/memory/guest_access.h"

namespace rex {

size_t GuestStrlen(uint32_t address) { return std::strlen(reinterpret_cast<const char*>(GuestPtr(address))); }

// A string with no terminator within max_length is cut there, and no byte beyond the limit is
// read.
std::string ReadGuestString(uint32_t address, size_t max_length) {
  const char* text = reinterpret_cast<const char*>(GuestPtr(address));
  return std::string(text, strnlen(text, max_length));
}

void WriteGuestString(uint32_t address, std::string_view text, uint32_t capacity) {
  if (capacity == 0) return;
  // One byte is kept for the terminator: capacity 4 stores "abcdef" as "abc".
  const size_t length = std::min<size_t>(text.size(), capacity - 1);
  char* dest = reinterpret_cast<char*>(GuestPtr(address));
  std::memcpy(dest, text.data(), length);
  dest[length] = '\0';
}

uint32_t GuestStrncpy(uint32_t dest, uint32_t src, uint32_t count) {
  char* to = reinterpret_cast<char*>(GuestPtr(dest));
  const char* from = reinterpret_cast<const char*>(GuestPtr(src));
  const size_t length = strnlen(from, count);
  // memmove allows the two ranges to overlap.
  std::memmove(to, from, length);
  std::memset(to + length, 0, count - length);
  return dest;
}

}  // namespace rex
