/*
 * Drives the C string functions on guest memory. The bounded copies and appends run from a table
 * that checks the return code, the text left behind and the bytes after the stated capacity;
 * separate tests cover wide text, padding, comparison, case folding and searching. Strings live in
 * GuestBuffer objects that pass as guest addresses, so search results are compared as a buffer's
 * address plus an offset, with 0 for not found.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sdk/crt/text.h"
#include "tests/sdk/guest_text.h"

namespace {

using qvr1::testing::GuestBuffer;
namespace crt = sdk::crt;

// A bounded operation on a destination that starts as `initial` (in a buffer
// larger than `capacity`, so writes past the capacity would show).
struct BoundedCase {
  const char* name;
  enum Op { kCopy, kCopyN, kAppend, kAppendN } op;
  const char* initial;
  // The size told to the function, terminator included; the real buffer is 16 bytes in each case.
  uint32_t capacity;
  const char* source;  // nullptr: a null guest pointer
  // Read by the two counted operations alone, where crt::kTruncate asks for as much as fits
  // instead of a fixed number.
  uint32_t count;
  int32_t result;
  const char* expected;
};

// Maps a table row to its call. The plain copy and append ignore the count.
int32_t RunBounded(const BoundedCase& c, uint32_t dest, uint32_t src) {
  switch (c.op) {
    case BoundedCase::kCopy:
      return crt::strcpy_s(dest, c.capacity, src);
    case BoundedCase::kCopyN:
      return crt::strncpy_s(dest, c.capacity, src, c.count);
    case BoundedCase::kAppend:
      return crt::strcat_s(dest, c.capacity, src);
    case BoundedCase::kAppendN:
      return crt::strncat_s(dest, c.capacity, src, c.count);
  }
  // Not reached for the four operations above; it gives the function a value on every path.
  return -1;
}

TEST(CrtText, BoundedFunctionsEmptyTheDestinationOnOverflowAndNeverWritePastIt) {
  // The terminator counts towards the capacity: "abc" fits in 4 and overflows 3. On overflow the
  // destination becomes empty, while kTruncate keeps the part that fits and reports kStruncate, or
  // 0 when nothing was cut. A destination with no terminator within its capacity is an invalid
  // argument, not an overflow. A null source is accepted when the count is 0.
  const BoundedCase cases[] = {
      {"copy fits exactly", BoundedCase::kCopy, "zz", 4, "abc", 0, 0, "abc"},
      {"copy one too long", BoundedCase::kCopy, "zz", 3, "abc", 0, crt::kErange, ""},
      {"copy from null", BoundedCase::kCopy, "zz", 4, nullptr, 0, crt::kEinval, ""},
      {"copy n takes count", BoundedCase::kCopyN, "zz", 4, "abcdef", 3, 0, "abc"},
      {"copy n count too long", BoundedCase::kCopyN, "zz", 3, "abcdef", 3, crt::kErange, ""},
      {"copy n short source", BoundedCase::kCopyN, "zz", 8, "ab", 5, 0, "ab"},
      {"copy n truncates", BoundedCase::kCopyN, "zz", 4, "abcdef", crt::kTruncate, crt::kStruncate, "abc"},
      {"copy n truncate fits", BoundedCase::kCopyN, "zz", 4, "abc", crt::kTruncate, 0, "abc"},
      {"copy n null zero count", BoundedCase::kCopyN, "zz", 4, nullptr, 0, 0, ""},
      {"append fits exactly", BoundedCase::kAppend, "ab", 5, "cd", 0, 0, "abcd"},
      {"append one too long", BoundedCase::kAppend, "ab", 4, "cd", 0, crt::kErange, ""},
      {"append to unterminated", BoundedCase::kAppend, "abcd", 4, "x", 0, crt::kEinval, ""},
      {"append null", BoundedCase::kAppend, "ab", 8, nullptr, 0, crt::kEinval, ""},
      {"append n takes count", BoundedCase::kAppendN, "ab", 5, "cdef", 2, 0, "abcd"},
      {"append n too long", BoundedCase::kAppendN, "ab", 4, "cdef", 2, crt::kErange, ""},
      {"append n truncates", BoundedCase::kAppendN, "ab", 5, "cdef", crt::kTruncate, crt::kStruncate, "abcd"},
  };
  for (const BoundedCase& c : cases) {
    SCOPED_TRACE(c.name);
    GuestBuffer dest(16);
    // Fills 15 of the 16 bytes. The last byte stays zero and ends the tail string that is read
    // back below.
    sdk::crt::memset(dest, '#', 15);
    // Laid over the filler, so "zz" gives two letters, a terminator and then '#' up to byte 14.
    rex::WriteGuestString(dest, c.initial, 16);
    std::optional<GuestBuffer> src;
    if (c.source != nullptr) src.emplace(c.source);
    // An empty optional stands for the null source and becomes guest address 0.
    EXPECT_EQ(RunBounded(c, dest, src ? src->address() : 0), c.result);
    EXPECT_EQ(dest.Text(), c.expected);
    // Nothing past the capacity changed.
    const std::string tail = rex::ReadGuestString(dest + c.capacity, 16 - c.capacity);
    // With "zz" and capacity 4 the tail is 15 - 4 = 11 filler characters. With "abcd" and capacity
    // 4 the initial text reaches the capacity, its terminator lies at offset 4, and the tail is
    // empty.
    const std::string before = std::string(c.initial).size() >= c.capacity ? std::string(c.initial).substr(c.capacity)
                                                                           : std::string(15 - c.capacity, '#');
    EXPECT_EQ(tail, before);
  }
}

TEST(CrtText, BoundedFunctionsRefuseANullOrEmptyDestination) {
  GuestBuffer src("abc");
  EXPECT_EQ(crt::strcpy_s(0, 4, src), crt::kEinval);
  EXPECT_EQ(crt::strncpy_s(0, 4, src, 2), crt::kEinval);
  EXPECT_EQ(crt::strcat_s(0, 4, src), crt::kEinval);
  GuestBuffer dest("keep");
  // A capacity of 0 has no room even for a terminator, so the call may not empty the text as it
  // does on overflow.
  EXPECT_EQ(crt::strcpy_s(dest, 0, src), crt::kEinval);
  EXPECT_EQ(dest.Text(), "keep");
}

TEST(CrtText, WideCopyIsBoundedInCharacters) {
  GuestBuffer src(16);
  const char16_t text[] = u"h\u00e9!";
  // Four units are stored, the fourth being the literal's terminator, each two bytes from the
  // last.
  for (uint32_t i = 0; i < 4; ++i) rex::Store<uint16_t>(src + 2 * i, text[i]);
  GuestBuffer dest(16);
  // Three characters and a terminator fill a capacity of 4, which is 8 bytes. A capacity of 3
  // fails below and leaves an empty string.
  EXPECT_EQ(crt::wcscpy_s(dest, 4, src), 0);
  EXPECT_EQ(crt::wcslen(dest), 3u);
  EXPECT_EQ(rex::Load<uint16_t>(dest + 2), 0x00E9);
  EXPECT_EQ(crt::wcscpy_s(dest, 3, src), crt::kErange);
  EXPECT_EQ(crt::wcslen(dest), 0u);
}

TEST(CrtText, StrncpyPadsAndLeavesLongSourcesUnterminated) {
  GuestBuffer dest(16);
  sdk::crt::memset(dest, '#', 15);
  GuestBuffer src("abc");
  // Three letters, then zeros at offsets 3 to 5; offset 6 lies past the count and keeps its
  // filler.
  crt::strncpy(dest, src, 6);
  EXPECT_EQ(rex::Load<uint8_t>(dest + 5), 0);
  EXPECT_EQ(rex::Load<uint8_t>(dest + 6), '#');
  GuestBuffer long_src("abcdefghijklmnopqrstuvwxyz");
  // All 15 bytes are letters and no terminator is written. The text ends there because byte 15 was
  // left zero.
  crt::strncpy(dest, long_src, 15);
  EXPECT_EQ(dest.Text(), "abcdefghijklmno");
}

TEST(CrtText, ComparisonsAndCaseFolding) {
  struct Case {
    const char* a;
    const char* b;
    uint32_t count;
    int expect_cmp;   // sign of strncmp
    int expect_icmp;  // sign of _strnicmp
  } cases[] = {
      {"abc", "abc", 8, 0, 0},    {"ABC", "abc", 8, -1, 0},  {"abd", "ABC", 8, 1, 1},
      {"abc", "abcd", 8, -1, -1}, {"abcX", "abcY", 3, 0, 0}, {"data_", "DATA_01", 5, 1, 0},
      {"\xE9", "a", 8, 1, 1},     {"a", "b", 0, 0, 0},       {"[", "a", 8, -1, -1},
  };
  // The size of a nonzero result is not compared here, just its direction.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  // Three rows pin down less obvious rules. "\xE9" sorts after "a" because bytes compare unsigned.
  // "[" (0x5B) sorts before "a" (0x61) even without case, so letters fold to lower case; folding
  // up to 'A' (0x41) would reverse it. "data_" and "DATA_01" match without case because the count
  // of 5 stops before the digits.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    GuestBuffer a(c.a), b(c.b);
    EXPECT_EQ(sign(crt::strncmp(a, b, c.count)), c.expect_cmp);
    EXPECT_EQ(sign(crt::_strnicmp(a, b, c.count)), c.expect_icmp);
  }
  GuestBuffer upper("GAME:\\Data"), lower("game:\\data");
  EXPECT_EQ(crt::_stricmp(upper, lower), 0);
  // This one checks the value itself: the difference of the first unequal folded characters, here
  // -1.
  EXPECT_EQ(crt::_stricmp(upper, GuestBuffer("game:\\datb")), 'a' - 'b');
  EXPECT_EQ(crt::tolower('Q'), 'q');
  EXPECT_EQ(crt::tolower(0xC9), 0xC9) << "only A-Z fold in the C locale";
  EXPECT_EQ(crt::toupper('z'), 'Z');
}

TEST(CrtText, SearchesReturnGuestAddresses) {
  GuestBuffer path("us\\data\\file.afs");
  EXPECT_EQ(crt::strrchr(path, '\\'), path + 7);
  EXPECT_EQ(crt::strchr(path, '\\'), path + 2);
  EXPECT_EQ(crt::strchr(path, 0), path + 16) << "the terminator can be found";
  EXPECT_EQ(crt::strchr(path, 'Z'), 0u);
  EXPECT_EQ(crt::strstr(path, GuestBuffer("file")), path + 8);
  GuestBuffer joined(32);
  crt::strcpy(joined, GuestBuffer("ab"));
  crt::strcat(joined, GuestBuffer("cd"));
  // Takes "ef" from the source and adds a terminator after it, although the count stopped short of
  // the source's own.
  crt::strncat(joined, GuestBuffer("efgh"), 2);
  EXPECT_EQ(joined.Text(), "abcdef");
  EXPECT_EQ(crt::strlen(joined), 6u);
}

}  // namespace
