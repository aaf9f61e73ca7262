/*
 * Works on guest strings in two ways. The plain byte functions turn guest addresses into host
 * pointers, mostly lean on the host C library, and turn any pointer they find back into a guest
 * address. The _s functions and wcslen instead go character by character through typed guest loads
 * and stores, so one template serves bytes and wide characters. BoundedCopy and BoundedAppend
 * settle the null, zero and unterminated cases, then leave the writing to BoundedWrite.
 */
#include "sdk/crt/text.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/registration_alias.h"

namespace sdk::crt {
namespace {

const char* Chars(uint32_t address) { return reinterpret_cast<const char*>(rex::GuestPtr(address)); }
char* MutableChars(uint32_t address) { return reinterpret_cast<char*>(rex::GuestPtr(address)); }

// Folds ASCII letters only. The unsigned parameter keeps bytes from 0x80 up positive, which
// decides the sign of a comparison.
int32_t Lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// One character unit of a guest string: a byte, or a big-endian 16-bit wide character.
template <typename Unit>
Unit UnitAt(uint32_t text, uint32_t index) {
  return rex::Load<Unit>(text + index * sizeof(Unit));
}
template <typename Unit>
void PutUnit(uint32_t text, uint32_t index, Unit value) {
  rex::Store<Unit>(text + index * sizeof(Unit), value);
}
// A result equal to limit means that no terminator was found among the first limit units. The
// limit is tested before the load, so nothing past it is read.
template <typename Unit>
uint32_t LengthUpTo(uint32_t text, uint64_t limit) {
  uint32_t length = 0;
  while (length < limit && UnitAt<Unit>(text, length) != 0) ++length;
  return length;
}

// The shared core of the bounded copies and appends: writes characters of src
// after the first `start` units of dest. `count` limits the characters taken
// from src; no count means all of src. With `truncate`, what does not fit is
// cut off (STRUNCATE); otherwise a string that does not fit empties dest (ERANGE).
template <typename Unit>
int32_t BoundedWrite(uint32_t dest, uint32_t capacity, uint32_t start, uint32_t src, std::optional<uint32_t> count,
                     bool truncate) {
  // Callers pass start below capacity, so room is at least 1 and room - 1 below cannot wrap.
  const uint32_t room = capacity - start;  // units left, terminator included
  const uint64_t wanted = count ? *count : UINT64_MAX;
  // Scanning stops at room, since that many characters already leave no place for the terminator.
  // With capacity 4 and source "abcdef", length is 4: a plain copy empties dest and returns 34,
  // while a truncating one writes "abc" and returns 80.
  uint32_t length = LengthUpTo<Unit>(src, std::min<uint64_t>(wanted, room));
  int32_t result = 0;
  if (length >= room) {
    if (!truncate) {
      // Index 0 rather than start: a failed append also discards the text dest held before.
      PutUnit<Unit>(dest, 0, 0);
      return kErange;
    }
    length = room - 1;
    result = kStruncate;
  }
  for (uint32_t i = 0; i < length; ++i) PutUnit<Unit>(dest, start + i, UnitAt<Unit>(src, i));
  PutUnit<Unit>(dest, start + length, 0);
  return result;
}

template <typename Unit>
int32_t BoundedCopy(uint32_t dest, uint32_t capacity, uint32_t src, std::optional<uint32_t> count) {
  if (dest == 0 || capacity == 0) return kEinval;
  if (src == 0) {
    PutUnit<Unit>(dest, 0, 0);
    // A null source is accepted only with an explicit count of 0. An absent count does not compare
    // equal to 0, so strcpy_s with a null source returns kEinval.
    return count == 0u ? 0 : kEinval;
  }
  // kTruncate selects a mode and is no length, so it is passed on as "no count" plus the flag.
  const bool truncate = count == kTruncate;
  return BoundedWrite<Unit>(dest, capacity, 0, src, truncate ? std::nullopt : count, truncate);
}

int32_t BoundedAppend(uint32_t dest, uint32_t capacity, uint32_t src, std::optional<uint32_t> count) {
  if (dest == 0 || capacity == 0) return kEinval;
  if (src == 0 && count != 0u) {
    PutUnit<uint8_t>(dest, 0, 0);
    return kEinval;
  }
  // The index of dest's terminator, which the first appended character overwrites.
  const uint32_t start = LengthUpTo<uint8_t>(dest, capacity);
  if (start == capacity) {  // dest is not terminated within its capacity
    PutUnit<uint8_t>(dest, 0, 0);
    return kEinval;
  }
  // Reached with a count of 0 only: dest keeps its text, but it has been checked for a terminator
  // first.
  if (src == 0) return 0;
  const bool truncate = count == kTruncate;
  return BoundedWrite<uint8_t>(dest, capacity, start, src, truncate ? std::nullopt : count, truncate);
}

}  // namespace

uint32_t strlen(uint32_t text) { return static_cast<uint32_t>(std::strlen(Chars(text))); }

// The leading :: picks the host function; the bare name would be this one.
uint32_t strnlen(uint32_t text, uint32_t limit) { return static_cast<uint32_t>(::strnlen(Chars(text), limit)); }

uint32_t strcpy(uint32_t dest, uint32_t src) {
  // The length is taken before any byte moves, and memmove allows the two strings to overlap. The
  // extra byte is the terminator.
  std::memmove(MutableChars(dest), Chars(src), strlen(src) + 1);
  return dest;
}

uint32_t strncpy(uint32_t dest, uint32_t src, uint32_t count) { return rex::GuestStrncpy(dest, src, count); }

uint32_t strcat(uint32_t dest, uint32_t src) {
  strcpy(dest + strlen(dest), src);
  return dest;
}

// A terminator is written even when src is cut, so dest needs room for up to count + 1 bytes from
// its old end: "ab" with "cdef" and count 2 becomes "abcd".
uint32_t strncat(uint32_t dest, uint32_t src, uint32_t count) {
  const uint32_t end = dest + strlen(dest);
  const uint32_t length = strnlen(src, count);
  std::memmove(MutableChars(end), Chars(src), length);
  MutableChars(end)[length] = '\0';
  return dest;
}

int32_t strcmp(uint32_t a, uint32_t b) {
  const int result = std::strcmp(Chars(a), Chars(b));
  // The host promises only the sign of its result, so it is reduced to -1, 0 or 1.
  return (result > 0) - (result < 0);
}

int32_t strncmp(uint32_t a, uint32_t b, uint32_t count) {
  if (count == 0) return 0;
  const int result = std::strncmp(Chars(a), Chars(b), count);
  return (result > 0) - (result < 0);
}

int32_t _strnicmp(uint32_t a, uint32_t b, uint32_t count) {
  const auto* left = reinterpret_cast<const uint8_t*>(Chars(a));
  const auto* right = reinterpret_cast<const uint8_t*>(Chars(b));
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t difference = Lower(left[i]) - Lower(right[i]);
    // Testing left alone is enough: with a difference of 0, right has ended at the same place.
    // "AB" against "ac" gives 'b' - 'c', which is -1.
    if (difference != 0 || left[i] == 0) return difference;
  }
  return 0;
}

// The maximum count stands for no limit; the terminator or a difference ends the loop.
int32_t _stricmp(uint32_t a, uint32_t b) { return _strnicmp(a, b, UINT32_MAX); }

// Only the low byte of character is compared. Searching for 0 finds the terminator and returns its
// address, not 0.
uint32_t strchr(uint32_t text, int32_t character) {
  const char* found = std::strchr(Chars(text), static_cast<char>(character));
  return found == nullptr ? 0 : rex::GuestAddressOf(found);
}

uint32_t strrchr(uint32_t text, int32_t character) {
  const char* found = std::strrchr(Chars(text), static_cast<char>(character));
  return found == nullptr ? 0 : rex::GuestAddressOf(found);
}

uint32_t strstr(uint32_t text, uint32_t pattern) {
  const char* found = std::strstr(Chars(text), Chars(pattern));
  return found == nullptr ? 0 : rex::GuestAddressOf(found);
}

// Values outside the letter range, negative ones included, come back unchanged.
int32_t tolower(int32_t character) { return (character >= 'A' && character <= 'Z') ? character + 32 : character; }

int32_t toupper(int32_t character) { return (character >= 'a' && character <= 'z') ? character - 32 : character; }

int32_t strcpy_s(uint32_t dest, uint32_t capacity, uint32_t src) {
  return BoundedCopy<uint8_t>(dest, capacity, src, std::nullopt);
}

int32_t strncpy_s(uint32_t dest, uint32_t capacity, uint32_t src, uint32_t count) {
  return BoundedCopy<uint8_t>(dest, capacity, src, count);
}

int32_t strcat_s(uint32_t dest, uint32_t capacity, uint32_t src) {
  return BoundedAppend(dest, capacity, src, std::nullopt);
}

int32_t strncat_s(uint32_t dest, uint32_t capacity, uint32_t src, uint32_t count) {
  return BoundedAppend(dest, capacity, src, count);
}

uint32_t wcslen(uint32_t text) { return LengthUpTo<uint16_t>(text, UINT32_MAX); }

// capacity counts 16-bit characters, not bytes, and includes the terminator.
int32_t wcscpy_s(uint32_t dest, uint32_t capacity, uint32_t src) {
  return BoundedCopy<uint16_t>(dest, capacity, src, std::nullopt);
}

}  // namespace sdk::crt

REX_FUNC_IN(sdk_crt, strlen);
REX_FUNC_IN(sdk_crt, strnlen);
REX_FUNC_IN(sdk_crt, strcpy);
REX_FUNC_IN(sdk_crt, strncpy);
REX_FUNC_IN(sdk_crt, strcat);
REX_FUNC_IN(sdk_crt, strncat);
REX_FUNC_IN(sdk_crt, strcmp);
REX_FUNC_IN(sdk_crt, strncmp);
REX_FUNC_IN(sdk_crt, _stricmp);
REX_FUNC_IN(sdk_crt, _strnicmp);
REX_FUNC_IN(sdk_crt, strchr);
REX_FUNC_IN(sdk_crt, strrchr);
REX_FUNC_IN(sdk_crt, strstr);
REX_FUNC_IN(sdk_crt, tolower);
REX_FUNC_IN(sdk_crt, toupper);
REX_FUNC_IN(sdk_crt, strcpy_s);
REX_FUNC_IN(sdk_crt, strncpy_s);
REX_FUNC_IN(sdk_crt, strcat_s);
REX_FUNC_IN(sdk_crt, strncat_s);
REX_FUNC_IN(sdk_crt, wcslen);
REX_FUNC_IN(sdk_crt, wcscpy_s);
