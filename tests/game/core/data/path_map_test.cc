/*
 * Builds extension maps and paths in guest memory, runs PathMapExtensionIn on them and compares
 * the rewritten path, then checks two string comparison functions. Text hands out space in
 * region_, and Map and Rewrite both take theirs from it, so strings, maps and buffers made in one
 * test never overlap. Rewrite also guards the byte behind the buffer on each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/core/data/path_map.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

class PathMapTest : public qvr1::testing::GuestTest {
 protected:
  uint32_t Text(const std::string& text) {
    const uint32_t at = region_.address() + next_;
    rex::WriteGuestString(at, text, static_cast<uint32_t>(text.size() + 1));
    // Steps over the text and its terminator, rounded up to 16 bytes: 3 characters take 16 bytes,
    // 15 still take 16, and 16 take 32.
    next_ += static_cast<uint32_t>(text.size() + 16) & ~15u;
    return at;
  }
  // A map in guest memory with the given (from, to) entries.
  uint32_t Map(const std::vector<std::pair<std::string, std::string>>& rules) {
    // The header and entries are reserved as one filler string before the entry texts are placed.
    // The two header words then hold the start and end of the entries, so two rules end at map +
    // 24 and an empty map has both equal.
    const uint32_t map = Text(std::string(8 + rules.size() * 8, 'm'));
    rex::Store<uint32_t>(map, map + 8);
    rex::Store<uint32_t>(map + 4, map + 8 + static_cast<uint32_t>(rules.size()) * 8);
    for (size_t i = 0; i < rules.size(); ++i) {
      rex::Store<uint32_t>(map + 8 + i * 8, Text(rules[i].first));
      rex::Store<uint32_t>(map + 12 + i * 8, Text(rules[i].second));
    }
    return map;
  }
  std::string Rewrite(uint32_t map, const std::string& path, uint32_t capacity = 64) {
    const uint32_t buffer = Text(std::string(capacity + 8, '\0'));
    rex::WriteGuestString(buffer, path, capacity);
    rex::Store<uint8_t>(buffer + capacity, 0x5A);  // just past the caller's buffer
    PathMapExtensionIn(map, buffer, capacity);
    EXPECT_EQ(rex::Load<uint8_t>(buffer + capacity), 0x5A);
    return rex::ReadGuestString(buffer);
  }

  qvr1::testing::GuestRegion region_{0x4000};
  uint32_t next_ = 0;
};

TEST_F(PathMapTest, RewritesTheTextAfterTheLastDotByTheFirstMatchingEntry) {
  const uint32_t abc = Map({{"abc", "xyz"}});
  const uint32_t ordered = Map({{"ab", "p"}, {"abc", "q"}});
  const uint32_t shorter = Map({{"abc", "x"}, {"bak", "dat"}, {"", "any"}});
  const uint32_t empty = Map({});
  struct Case {
    uint32_t map;
    const char* path;
    const char* expected;
  };
  // An entry matches when its text is a prefix of the extension, ignoring case, so "abc" takes
  // "abcd" and an empty entry takes anything. The whole rest after the last dot is replaced, even
  // a slash: "save.bak/file" becomes "save.dat".
  for (const Case& c :
       {Case{abc, "DATA/FILE.ABC", "DATA/FILE.xyz"}, Case{abc, "f.abcd", "f.xyz"}, Case{abc, "nodot", "nodot"},
        Case{abc, "f.txt", "f.txt"}, Case{empty, "f.abc", "f.abc"}, Case{ordered, "f.abc", "f.p"},
        Case{shorter, "f.ab", "f.any"}, Case{shorter, "save.bak/file", "save.dat"}, Case{abc, "f.", "f."},
        Case{shorter, "f.", "f.any"}}) {
    EXPECT_EQ(Rewrite(c.map, c.path), c.expected) << c.path;
  }
}

TEST_F(PathMapTest, ARewriteThatWouldNotFitTheBufferIsRefused) {
  const uint32_t longer = Map({{"a", "abcdefgh"}});
  EXPECT_EQ(Rewrite(longer, "file.a", 16), "file.abcdefgh");  // 14 bytes with the terminator
  EXPECT_EQ(Rewrite(longer, "file.a", 14), "file.abcdefgh");
  // One byte short leaves the path as it was instead of cutting the new extension.
  EXPECT_EQ(Rewrite(longer, "file.a", 13), "file.a");
}

TEST_F(PathMapTest, StringCompares) {
  EXPECT_EQ(StrCompareNoCase(Text("ABC"), Text("abd"), 2), 0);
  EXPECT_EQ(StrCompareNoCase(Text("ABC"), Text("abd"), 3), -1);
  // The second string ends inside the compared length, which gives 99 and not a difference of one.
  EXPECT_EQ(StrCompareNoCase(Text("abc"), Text("ab"), 3), 99);
  EXPECT_EQ(StrCompareNoCase(Text("x"), Text("y"), 0), 0);
  EXPECT_LT(StrCompareNoCase(Text("\x80"), Text("a"), 1), 0);  // high bytes order below ASCII
  EXPECT_EQ(StrEqual(Text("abc"), Text("abc")), 1u);
  EXPECT_EQ(StrEqual(Text(""), Text("")), 1u);
  EXPECT_EQ(StrEqual(Text("abc"), Text("abcd")), 0u);
  EXPECT_EQ(StrEqual(Text("abcd"), Text("abc")), 0u);
  EXPECT_EQ(StrEqual(Text("A"), Text("a")), 0u);
}

}  // namespace
