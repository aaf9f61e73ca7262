/*
 * Checks three helpers that work on guest path text alone: prefix matching, splitting into parts
 * and find patterns. The prefix and pattern tests walk tables of cases and print the failing pair,
 * while splitting is compared with whole lists of parts.
 */
#include <gtest/gtest.h>

#include "rex/filesystem/guest_path.h"

namespace {

using namespace rex::filesystem;

// A prefix matches only if the path ends with it or goes on with a separator, which is why
// Partition1 does not match Partition10. An empty prefix matches nothing.
TEST(GuestPath, PrefixesEndAtSeparatorsAndIgnoreCase) {
  struct Case {
    const char* path;
    const char* prefix;
    bool expected;
  } cases[] = {
      {"\\Device\\Harddisk0\\Partition1\\us\\a.afs", "\\device\\HARDDISK0\\partition1", true},
      {"\\Device\\Harddisk0\\Partition10\\a", "\\Device\\Harddisk0\\Partition1", false},
      {"\\Device\\Harddisk0\\Partition1", "\\Device\\Harddisk0\\Partition1", true},
      {"game:\\default.xex", "GAME:", true},
      {"gamed:\\x", "game:", false},
      {"x", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasPathPrefix(c.path, c.prefix), c.expected) << c.path << " / " << c.prefix;
}

TEST(GuestPath, SplittingDropsEmptyPartsAndRefusesParentSteps) {
  EXPECT_EQ(SplitRelativePath("\\us\\\\data/./a.afs"), (std::vector<std::string>{"us", "data", "a.afs"}));
  EXPECT_EQ(SplitRelativePath(""), std::vector<std::string>{});
  // A refused path gives nullopt, which callers can tell from the empty list that an empty path
  // gives.
  EXPECT_EQ(SplitRelativePath("\\us\\..\\..\\etc"), std::nullopt);
  EXPECT_EQ(SplitRelativePath("/.."), std::nullopt);
  EXPECT_EQ(SplitRelativePath("a\\..b"), (std::vector<std::string>{"a", "..b"})) << "only a whole '..' part climbs";
}

TEST(GuestPath, FindPatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool expected;
  } cases[] = {
      {"data_01.afs", "*.afs", true},
      {"DATA_01.AFS", "data_??.afs", true},
      {"data_1.afs", "data_??.afs", false},
      {"readme", "*.*", true},
      {"readme", "*", true},
      {"a.afsx", "*.afs", false},
      {"adx_bgm.afs", "adx_*", true},
      {"", "*", true},
      {"x", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.expected) << c.name << " / " << c.pattern;
}

}  // namespace
