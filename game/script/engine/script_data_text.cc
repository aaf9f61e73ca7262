/*
 * Copies a zero-terminated text out of a thread's data range.
 */
#include "game/script/engine/script_data_text.h"

#include <cstring>

#include "rex/memory/guest_access.h"

std::optional<std::string> ScriptDataText(const ScriptThread& thread, int32_t offset) {
  const uint32_t start = thread.v[kRegDataStart];
  const uint32_t end = thread.data_end;
  // Testing end <= start first keeps end - start from wrapping; an offset equal to the size is
  // rejected too.
  if (offset < 0 || end <= start || static_cast<uint32_t>(offset) >= end - start) return std::nullopt;
  const char* text = rex::GuestPtr<char>(start + static_cast<uint32_t>(offset));
  const size_t room = end - start - static_cast<uint32_t>(offset);
  const void* terminator = std::memchr(text, 0, room);
  if (terminator == nullptr) return std::nullopt;
  return std::string(text, static_cast<const char*>(terminator) - text);
}
