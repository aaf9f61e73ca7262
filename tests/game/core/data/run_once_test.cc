/*
 * Checks that RunOnce prepares a file by the first table entry whose tag matches and does so only
 * once. The registered functions below stand in the table and log each call through Prepared, so
 * the tests can compare the log, the file's marker byte and the return values. SetUp clears the
 * log and rebuilds the table for each test, and TearDown releases the files that NewFile made.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/guest_test.h"

namespace {
struct Preparation {
  int function;
  uint32_t file;
  uint8_t marker_seen;
};
std::vector<Preparation> g_prepared;
// A call of preparation function `function`, which accepts the file unless told to refuse it.
void Prepared(int function, uint32_t file, bool accepted = true) {
  // The marker is read during the call, which lets a test tell whether RunOnce writes '!' before
  // or after the function runs.
  g_prepared.push_back({function, file, rex::Load<uint8_t>(file)});
  // Recording the file is how a function accepts it; without this RunOnce returns 0 and leaves the
  // marker alone.
  if (accepted) PreparedBlockRecord(file);
}
}  // namespace

void RunOnceTestPrepareShort(uint32_t file) { Prepared(1, file); }
REX_FUNC(RunOnceTestPrepareShort);
void RunOnceTestPrepareLong(uint32_t file) { Prepared(2, file); }
REX_FUNC(RunOnceTestPrepareLong);
void RunOnceTestPrepareOther(uint32_t file) { Prepared(3, file); }
REX_FUNC(RunOnceTestPrepareOther);
void RunOnceTestRefuse(uint32_t file) { Prepared(4, file, false); }
REX_FUNC(RunOnceTestRefuse);

namespace {

class RunOnceTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    g_prepared.clear();
    RunOnceTable& table = *gRunOnceTable;
    table = RunOnceTable{};
    // A count of -1 means not counted yet; the first lookup replaces it with the number of leading
    // entries.
    table.count = -1;
    // The order matters: "MD" is a prefix of "MDL" and stands first, so it also takes the files
    // tagged "MDL".
    Entry(0, rex::GuestAddressOfFunction<&RunOnceTestPrepareShort>(), "MD");
    Entry(1, rex::GuestAddressOfFunction<&RunOnceTestPrepareLong>(), "MDL");
    Entry(2, rex::GuestAddressOfFunction<&RunOnceTestPrepareOther>(), "CAM");
    Entry(3, rex::GuestAddressOfFunction<&RunOnceTestRefuse>(), "BAD");
    Entry(5, rex::GuestAddressOfFunction<&RunOnceTestPrepareOther>(), "HID");  // behind the empty entry 4
  }
  void TearDown() override {
    for (uint32_t file : files_) {
      // The record is dropped before the memory is freed, because a later allocation at the same
      // address could otherwise pass for a prepared file.
      PreparedBlocksForget(file, kFileBytes);
      sdk::crt::free(file);
    }
    GuestTest::TearDown();
  }
  // A zeroed file with its relocation marker and tag.
  uint32_t NewFile(const char* tag) {
    const uint32_t file = sdk::crt::calloc(1, kFileBytes);
    rex::Store<uint8_t>(file, '#');
    // The tag follows the marker byte without a terminator of its own; the zeroed memory behind it
    // ends the text.
    std::memcpy(rex::GuestPtr(file + 1), tag, std::strlen(tag));
    files_.push_back(file);
    return file;
  }
  static void Entry(int index, uint32_t function, const char* tag) {
    gRunOnceTable->entries[index].function = function;
    // Copies at most four bytes and pads with zeros, so a tag of up to three letters stays
    // terminated.
    std::strncpy(gRunOnceTable->entries[index].tag, tag, 4);
  }

  static constexpr uint32_t kFileBytes = 64;
  std::vector<uint32_t> files_;
};

TEST_F(RunOnceTest, PreparesEachFileOnceByTheFirstMatchingTag) {
  const uint32_t model = NewFile("MDL");
  const uint32_t camera = NewFile("CAM");
  rex::Store<uint8_t>(camera, 'x');  // any marker but '!' means not prepared

  EXPECT_EQ(RunOnce(model), 1u);
  EXPECT_EQ(RunOnce(camera), 1u);
  EXPECT_EQ(RunOnce(model), 0u);
  EXPECT_EQ(RunOnce(camera), 0u);

  ASSERT_EQ(g_prepared.size(), 2u);
  EXPECT_EQ(g_prepared[0].function, 1);       // "MD" stands before "MDL"
  EXPECT_EQ(g_prepared[0].marker_seen, '#');  // the marker is written after the function returns
  EXPECT_EQ(g_prepared[1].function, 3);
  EXPECT_EQ(rex::Load<uint8_t>(model), '!');
  EXPECT_EQ(rex::Load<uint8_t>(camera), '!');
}

TEST_F(RunOnceTest, OnlyTheRunsOwnPreparationMakesAFilePrepared) {
  struct Case {
    const char* what;
    const char* tag;
    uint8_t marker;
    size_t calls;  // of the preparation functions, over two RunOnce calls
  };
  const Case cases[] = {
      {"refused by its preparation function: unmarked and tried again", "BAD", '#', 2},
      {"marked '!' on arrival: refused untried", "MDL", '!', 0},
      {"a tag without an entry", "ZZZ", '#', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_prepared.clear();
    const uint32_t file = NewFile(c.tag);
    rex::Store<uint8_t>(file, c.marker);
    // RunOncePreparer only looks the function up. It adds nothing to the log, so the count checked
    // below comes from the two RunOnce calls alone.
    EXPECT_EQ(RunOncePreparer(file) != 0, c.calls != 0);
    // A refused file gives 0 just like an untried one; only the number of logged calls tells the
    // two apart.
    EXPECT_EQ(RunOnce(file), 0u);
    EXPECT_EQ(RunOnce(file), 0u);
    EXPECT_EQ(g_prepared.size(), c.calls);
    EXPECT_EQ(rex::Load<uint8_t>(file), c.marker);
    EXPECT_FALSE(PreparedBlockKnown(file));
  }
  const uint32_t model = NewFile("MDL");
  RunOnce(model);
  EXPECT_EQ(RunOncePreparer(model), 0u) << "prepared by this run";
}

TEST_F(RunOnceTest, CountsTheLeadingEntriesOnceAndHidesThoseBehindAnEmptyOne) {
  const uint32_t hidden = NewFile("HID");
  EXPECT_EQ(RunOnce(hidden), 0u);
  // Counting stops at the empty entry 4, so entries 0 to 3 count and "HID" at index 5 is out of
  // reach.
  EXPECT_EQ(gRunOnceTable->count, 4);
  EXPECT_TRUE(g_prepared.empty());
  EXPECT_EQ(rex::Load<uint8_t>(hidden), '#');  // an unknown tag leaves the file unprepared

  // Filling the gap after the first lookup does not bring a recount; a count of -1 would be needed
  // for that.
  Entry(4, rex::GuestAddressOfFunction<&RunOnceTestPrepareOther>(), "ZZZ");
  RunOnce(NewFile("ZZZ"));
  EXPECT_EQ(gRunOnceTable->count, 4);
}

}  // namespace
