#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/data/run_once.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest_test.h"

namespace {
struct Preparation {
  int function;
  uint32_t file;
  uint8_t marker_seen;
};
std::vector<Preparation> g_prepared;
void Prepared(int function, uint32_t file) { g_prepared.push_back({function, file, rex::Load<uint8_t>(file)}); }
}  // namespace

void RunOnceTestPrepareShort(uint32_t file) { Prepared(1, file); }
REX_FUNC(RunOnceTestPrepareShort);
void RunOnceTestPrepareLong(uint32_t file) { Prepared(2, file); }
REX_FUNC(RunOnceTestPrepareLong);
void RunOnceTestPrepareOther(uint32_t file) { Prepared(3, file); }
REX_FUNC(RunOnceTestPrepareOther);

namespace {

class RunOnceTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    g_prepared.clear();
    RunOnceTable& table = *gRunOnceTable;
    table = RunOnceTable{};
    table.count = -1;
    Entry(0, rex::GuestAddressOfFunction<&RunOnceTestPrepareShort>(), "MD");
    Entry(1, rex::GuestAddressOfFunction<&RunOnceTestPrepareLong>(), "MDL");
    Entry(2, rex::GuestAddressOfFunction<&RunOnceTestPrepareOther>(), "CAM");
    Entry(4, rex::GuestAddressOfFunction<&RunOnceTestPrepareOther>(), "HID");  // behind the empty entry 3
  }
  void TearDown() override {
    for (uint32_t file : files_) sdk::crt::free(file);
    GuestTest::TearDown();
  }
  // A zeroed file of `size` bytes with its relocation marker and tag.
  uint32_t NewFile(uint32_t size, const char* tag) {
    const uint32_t file = sdk::crt::calloc(1, size);
    rex::Store<uint8_t>(file, '#');
    std::memcpy(rex::GuestPtr(file + 1), tag, std::strlen(tag));
    files_.push_back(file);
    return file;
  }
  static void Entry(int index, uint32_t function, const char* tag) {
    gRunOnceTable->entries[index].function = function;
    std::strncpy(gRunOnceTable->entries[index].tag, tag, 4);
  }

  std::vector<uint32_t> files_;
};

TEST_F(RunOnceTest, PreparesEachFileOnceByTheFirstMatchingTag) {
  const uint32_t model = NewFile(64, "MDL");
  const uint32_t camera = NewFile(64, "CAM");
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

TEST_F(RunOnceTest, CountsTheLeadingEntriesOnceAndHidesThoseBehindAnEmptyOne) {
  const uint32_t hidden = NewFile(64, "HID");
  EXPECT_EQ(RunOnce(hidden), 0u);
  EXPECT_EQ(gRunOnceTable->count, 3);
  EXPECT_TRUE(g_prepared.empty());
  EXPECT_EQ(rex::Load<uint8_t>(hidden), '#');  // an unknown tag leaves the file unprepared

  Entry(3, rex::GuestAddressOfFunction<&RunOnceTestPrepareOther>(), "ZZZ");
  RunOnce(NewFile(64, "ZZZ"));
  EXPECT_EQ(gRunOnceTable->count, 3);
}

}  // namespace
