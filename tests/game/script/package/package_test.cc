// Event resource packages through the real loader: the package commands park
// the thread on the package wait; a package is distributed five entries per
// poll with one reference per entry's record, kind 2 going to the picture
// table or to the model slot's extra data; a later entry replaces an earlier
// one of the same slot; entries of an unknown kind or whose data lies outside
// the package are skipped with their reference released; packages whose
// header or entry table does not fit keep nothing; a stored chunk is prepared
// in place, its relocation bounded by the package; a package is registered
// for the registry's release only when that release stays inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/render/resources/relocators.h"
#include "game/render/work/system_work.h"
#include "game/script/engine/constants.h"
#include "game/script/loading/release_commands.h"
#include "game/script/package/package_commands.h"
#include "game/script/resources/slot_tables.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/game/script/loading/loading_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kTableOffset = 32;
constexpr uint32_t kChunkBytes = 16;
constexpr uint32_t kWaitPackage = 0x82153C48;
constexpr uint32_t kPackageStep = 0x8214FCF0;

struct Entry {
  uint32_t kind;
  int16_t slot;
  int16_t detail = 0;
  std::optional<uint32_t> data_offset = std::nullopt;  // the entry's own chunk when empty
  const FileBytes* file = nullptr;                     // the chunk's bytes; a 16-byte prepared chunk when null
};

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Header (count at +16, table at +20 = 32), the entry table, then each
// entry's chunk: its file, or a prepared 16-byte chunk.
std::vector<uint8_t> MakePackage(const std::vector<Entry>& entries, std::optional<int32_t> count = std::nullopt,
                                 uint32_t table = kTableOffset) {
  std::vector<uint8_t> bytes(kTableOffset + 16 * entries.size(), 0);
  PutWord(bytes, 16, static_cast<uint32_t>(count.value_or(static_cast<int32_t>(entries.size()))));
  PutWord(bytes, 20, table);
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t at = kTableOffset + 16 * i;
    const auto chunk = static_cast<uint32_t>(bytes.size());
    PutWord(bytes, at, entries[i].data_offset.value_or(chunk));
    PutWord(bytes, at + 8, entries[i].kind);
    PutWord(bytes, at + 12,
            (static_cast<uint32_t>(static_cast<uint16_t>(entries[i].slot)) << 16) |
                static_cast<uint16_t>(entries[i].detail));
    if (entries[i].file != nullptr) {
      bytes.insert(bytes.end(), entries[i].file->bytes().begin(), entries[i].file->bytes().end());
    } else {
      bytes.resize(bytes.size() + kChunkBytes);
      std::memcpy(bytes.data() + chunk, "!PKG", 4);
    }
  }
  return bytes;
}

std::vector<uint8_t> MarkedPrepared(std::vector<uint8_t> package) {
  package[0] = '!';
  return package;
}

bool ListCHolds(uint32_t value) {
  const GuestVector& list = SystemWorkAt(*gSystemWork).lists.c;
  for (uint32_t at = list.begin; at < list.end; at += 4) {
    if (rex::Load<uint32_t>(at) == value) return true;
  }
  return false;
}

class PackageTest : public LoadingTest {
 protected:
  static constexpr uint32_t kPathOffset = 0x20;
  static constexpr int32_t kEarlierFile = 0;

  void SetUp() override {
    LoadingTest::SetUp();
    OpenFiles({PreparedFile("OLD")});
  }
  // Starts the package command on the package (by file id 0 of a new archive,
  // or by a path in the script's data), then runs the loader until it is in.
  // The request the work area held before is closed.
  void LoadPackage(const std::vector<uint8_t>& package, bool by_id = false) {
    Work().counter = 99;
    Work().pending_request = LoaderRequest(kEarlierFile, 0, 1);
    if (by_id) {
      loader_.OpenArchive(1, "package.afs", {package});
      SetWords({1 << 16});
      ASSERT_EQ(Run(EventCmdLoadPackage), kScriptWaitResume);
    } else {
      const std::string name = "event\\pack" + std::to_string(++packages_) + ".bin";
      WriteFile("event/pack" + std::to_string(packages_) + ".bin", package);
      PutPath(kPathOffset, name);
      SetWords({kPathOffset});
      ASSERT_EQ(Run(EventCmdLoadPackageNamed), kScriptWaitResume);
    }
    EXPECT_EQ(Work().pre_hook_b, kWaitPackage);
    EXPECT_EQ(Work().counter, 0);
    EXPECT_EQ(RequestsTaken(), 1) << "the earlier request is closed";
    const uint32_t request = Work().pending_request;
    LoadUntilIn(request);
    EXPECT_EQ(Work().pre_hook_b, kWaitPackage) << "the loaded package waits for the poll";
    handle_ = LoadRequestAt(request).handle;
    data_at_ = LoadedDataAt(handle_).data;
  }
  // Chunk i of a package whose chunks before it are prepared 16-byte ones.
  uint32_t Chunk(size_t entries, size_t i) const {
    return data_at_ + kTableOffset + 16 * static_cast<uint32_t>(entries) + kChunkBytes * static_cast<uint32_t>(i);
  }
  uint32_t handle_ = 0;
  uint32_t data_at_ = 0;
  int packages_ = 0;
};

TEST_F(PackageTest, TwelveEntriesAreSetUpFiveAPollAndEachRecordHoldsOneReference) {
  std::vector<Entry> entries;
  for (int16_t s = 0; s < 12; ++s) entries.push_back({2, s, 1});
  LoadPackage(MakePackage(entries), true);
  const struct {
    uint32_t result;
    int32_t done;
  } polls[] = {{kScriptWaitResume, 5}, {kScriptWaitResume, 10}, {kScriptContinue, 12}};
  for (const auto& poll : polls) {
    EXPECT_EQ(Poll(), poll.result) << poll.done;
    EXPECT_EQ(Work().counter, poll.done);
    for (int32_t s = 0; s < 12; ++s) {
      EXPECT_EQ((*gPictureRecords)[slot_][s].handle, s < poll.done ? handle_ : 0u) << s << " after " << poll.done;
    }
    EXPECT_EQ(Work().pre_hook_b, poll.done < 12 ? kPackageStep : 0u);
  }
  EXPECT_EQ((*gPictureRecords)[slot_][7].image, Chunk(12, 7));
  EXPECT_EQ(LoadedDataAt(handle_).count, 12);
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_TRUE(ListCHolds(data_at_)) << "the finished package is registered with work list C";
  for (int32_t s = 0; s < 12; ++s) {
    SetWords({s});
    Run(EventCmdPictureRelease);
  }
  EXPECT_EQ(HandlesTaken(), 0) << "the last slot's release frees the package";
}

TEST_F(PackageTest, ALaterEntryReplacesAnEarlierOneAndSkippedEntriesGiveTheirReferenceBack) {
  LogCapture log;
  LoadPackage(MakePackage({
      {7, 0},                 // data slot 0, replaced by entry 1
      {7, 0},                 // data slot 0
      {5, 1},                 // camera 1
      {2, 3, 0},              // model slot 3's extra data
      {9, 2},                 // unknown kind
      {7, 2, 0, 0x7FFFFFF0},  // data outside the package
  }));
  EXPECT_EQ(Poll(), kScriptWaitResume);
  EXPECT_EQ(Poll(), kScriptContinue);
  EXPECT_EQ((*gEventDataSlots)[slot_][0].data, Chunk(6, 1));
  EXPECT_EQ((*gEventCameraSlots)[slot_][1].track, Chunk(6, 2));
  EXPECT_EQ((*gEventModelSlots)[slot_][3].extra_handle, handle_);
  EXPECT_EQ((*gEventModelSlots)[slot_][3].extra_data, Chunk(6, 3));
  EXPECT_EQ((*gPictureRecords)[slot_][3].handle, 0u) << "kind 2 with +14 = 0 is not a picture";
  EXPECT_EQ((*gEventDataSlots)[slot_][2].handle, 0u);
  EXPECT_EQ(LoadedDataAt(handle_).count, 3) << "data 0, camera 1 and the extra data hold the package";
  EXPECT_TRUE(LogHas(log, "kind 9 is unknown"));
  EXPECT_TRUE(LogHas(log, "lies outside the package"));
  EXPECT_FALSE(ListCHolds(data_at_)) << "the registry's release would follow the entry outside the package";
  for (auto release : {EventCmdDataSlotRelease, EventCmdCameraSlotRelease}) {
    SetWords({-1});
    Run(release);
  }
  EventModelSlotRelease(rex::GuestAddressOf(&(*gEventModelSlots)[slot_][3]));
  EXPECT_EQ(HandlesTaken(), 0);
}

TEST_F(PackageTest, AStoredChunkIsPreparedInPlaceBoundedByThePackage) {
  RunOnceTable& table = *gRunOnceTable;
  table.count = -1;
  table.entries[0].function = rex::GuestAddressOfFunction<&RelocEntryOffsets>();
  std::copy_n("ENT", 3, table.entries[0].tag);
  const FileBytes inside = EntryFile();
  // The loader hands out whole sectors: a table a sector past the chunk lies past the package's loaded bytes.
  const auto past_the_end = static_cast<uint32_t>(kLoaderSectorBytes);
  const FileBytes outside = EntryFile().Word(kRelocEntryTable, past_the_end);
  const struct {
    const char* what;
    const FileBytes& file;
    bool prepared;
  } cases[] = {{"its entry table inside", inside, true}, {"its entry table past the package's end", outside, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    LoadPackage(MakePackage({{7, 0, 0, std::nullopt, &c.file}}));
    EXPECT_EQ(Poll(), kScriptContinue);
    const uint32_t chunk = Chunk(1, 0);
    EXPECT_EQ((*gEventDataSlots)[slot_][0].data, chunk);
    EXPECT_EQ(PreparedBlockKnown(chunk), c.prepared);
    const uint32_t table_word = rex::Load<uint32_t>(chunk + kRelocEntryTable);
    EXPECT_EQ(table_word, c.prepared ? chunk + 0x40 : past_the_end) << "the chunk's entry table word";
    EXPECT_EQ(LogHas(log, "is refused"), !c.prepared);
    SetWords({-1});
    Run(EventCmdDataSlotRelease);
    EXPECT_EQ(HandlesTaken(), 0);
  }
}

TEST_F(PackageTest, APackageThatKeepsNoEntryIsDroppedAndNothingIsRegistered) {
  struct Case {
    const char* what;
    std::vector<uint8_t> package;
    const char* logged;  // empty: nothing to report
  };
  const Case cases[] = {
      {"no entries", MakePackage({}), ""},
      {"a negative count", MakePackage({{7, 0}}, -1), "do not fit"},
      {"a table past the end", MakePackage({{7, 0}}, 200), "do not fit"},
      {"a table offset that wraps", MakePackage({{7, 0}}, 1, 0xFFFFFFF8), "do not fit"},
      {"only unknown kinds", MakePackage({{8, 0}, {0xFFFFFFFF, 1}}), "is unknown"},
      // Each gives its reference back, the set-up's being the package's last.
      {"an unknown kind, then a set-up that refuses its slot", MakePackage({{8, 0}, {7, 99}}), "does not exist"},
      // Its table and data words would be read as addresses, here outside the package.
      {"marked prepared by no one", MarkedPrepared(MakePackage({{7, 1}})), "arrives marked as prepared"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    LoadPackage(c.package);
    EXPECT_EQ(Poll(), kScriptContinue) << c.what;
    EXPECT_EQ(Work().pre_hook_b, 0u) << c.what;
    EXPECT_EQ(RequestsTaken(), 0) << c.what;
    EXPECT_EQ(HandlesTaken(), 0) << c.what << ": the package's data is dropped";
    EXPECT_FALSE(ListCHolds(data_at_)) << c.what;
    EXPECT_EQ((*gEventDataSlots)[slot_][0].handle, 0u) << c.what;
    if (c.logged[0] != '\0') {
      EXPECT_TRUE(LogHas(log, c.logged)) << c.what;
    }
    if (c.logged[0] == '\0') {
      EXPECT_FALSE(LogHas(log, "event package")) << c.what << ": an empty package is no fault";
    }
  }
}

TEST_F(PackageTest, APackageThatFailsToLoadEndsTheWaitAndTheScriptGoesOn) {
  LogCapture log;
  PutPath(kPathOffset, "event\\missing.bin");
  SetWords({kPathOffset});
  ASSERT_EQ(Run(EventCmdLoadPackageNamed), kScriptWaitResume);
  const uint32_t request = Work().pending_request;
  LoadUntilOver(request);
  ASSERT_EQ(LoadRequestAt(request).state, kLoadFailed);
  EXPECT_EQ(Poll(), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ(Work().pending_request, 0u);
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_EQ(HandlesTaken(), 0);
  EXPECT_TRUE(LogHas(log, "EventWaitPackage: the package did not load; the script goes on without it"));
}

TEST_F(PackageTest, ARefusedPathParksNothing) {
  LogCapture log;
  PutPath(kPathOffset, "..\\pack.bin");
  SetWords({kPathOffset});
  EXPECT_EQ(Run(EventCmdLoadPackageNamed), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ(Work().pending_request, 0u);
  EXPECT_TRUE(LogHas(log, "EventCmdLoadPackageNamed: \"..\\pack.bin\" leaves the game data"));
}

}  // namespace
}  // namespace qvr1::testing
