// The flow's own services beside its screen: the fighter unlock check, which
// starts a reward's platform operation for a complete set of fighters, and
// the language record that picks the archive of the console's language.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/platform/platform_ops.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_screen/archives.h"
#include "game/scene/flow_screen/unlock_check.h"
#include "game/services/save/save_services.h"
#include "rex/cvar/runtime_flags.h"
#include "tests/game/scene/scene_fixture.h"

namespace {

using qvr1::testing::Platform;
using Strings = std::vector<std::string>;

// Holds the availability bytes that the unlock cases hand to the check, one byte for each fighter,
// indexed by fighter number.
class FlowScreenTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // A running game whose save operations start.
    gPeriodicBlock->state = 4;
    gSaveState->active_user = 0;
    gGameState->save_user = kNoSaveUser;
    available_ = Block(kFighterCount);
  }
  // Clears every byte before setting the listed ones, so no fighter stays available from an
  // earlier case. The numbers are not range checked here, so each must be below kFighterCount.
  void MakeAvailable(std::initializer_list<int> fighters) {
    uint8_t* bytes = rex::GuestPtr<uint8_t>(available_);
    std::fill_n(bytes, kFighterCount, uint8_t{0});
    for (int fighter : fighters) bytes[fighter] = 1;
  }

  uint32_t available_ = 0;
};

TEST_F(FlowScreenTest, ACompleteSetOfTheNewFightersGroupStartsItsReward) {
  // The cases that name this list copy only a view of its elements, so it has to live until the
  // loop below has ended.
  const std::initializer_list<int> everyone = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                               13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  struct Case {
    const char* what;
    std::initializer_list<int> available;
    int32_t fighter;
    Strings started;
  };
  // A reward needs the whole group, the new fighter included: with 3 and 5 available, fighter 2
  // starts nothing, while 2, 3 and 5 together start "run 14". Fighter 4 starts nothing even with
  // everyone available.
  const Case cases[] = {
      {"the first group complete", {2, 3, 5}, 2, {"run 14"}},
      {"the second group, by its last member", {8, 9, 10, 11, 12, 13}, 13, {"run 15"}},
      {"the third group, whose members are not all in a row", everyone, 24, {"run 16"}},
      {"a group missing one fighter", {2, 3}, 3, {}},
      {"the new fighter not available", {3, 5}, 2, {}},
      {"a fighter of no group", everyone, 4, {}},
      {"fighter 25", everyone, 25, {}},
      {"fighter -1", everyone, -1, {}},
  };
  for (const Case& c : cases) {
    // The list of calls is compared whole, so an empty expectation means that no platform call was
    // made.
    Platform().calls.clear();
    MakeAvailable(c.available);
    FlowCheckUnlockSet(c.fighter, available_);
    EXPECT_EQ(Platform().calls, c.started) << c.what;
  }
}

TEST_F(FlowScreenTest, TheConsoleLanguagePicksItsArchiveOrTheEnglishOne) {
  // The language flag outlives this test, so its value is kept here and put back at the end.
  const uint32_t saved = FLAGS_user_language_storage_();
  struct Case {
    uint32_t language;
    uint32_t record;
    const char* path;
  };
  const Case cases[] = {
      {1, 1, "dvd:\\us\\data_us.afs"},  {3, 3, "dvd:\\us\\data_ge.afs"},
      {6, 6, "dvd:\\us\\data_it.afs"},  {2, 1, "dvd:\\us\\data_us.afs"},  // a language without an archive of its own
      {12, 1, "dvd:\\us\\data_us.afs"},
  };
  for (const Case& c : cases) {
    FLAGS_user_language_storage_() = c.language;
    const uint32_t record = FlowLanguageRecord();
    // The result is the guest address of a table entry, not an index: language 2 must give the
    // address of record 1.
    EXPECT_EQ(record, rex::GuestAddressOf(&gLanguageTable->records[c.record])) << c.language;
    EXPECT_EQ(rex::ReadGuestString(rex::GuestPtr<LanguageRecord>(record)->path.address(), kArchivePathBytes), c.path);
  }
  // A failed EXPECT does not leave the test, so this line is reached even then; an ASSERT in the
  // loop would skip it.
  FLAGS_user_language_storage_() = saved;
}

}  // namespace
