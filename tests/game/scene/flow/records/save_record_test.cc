// The save record: made from a game state and applied back, with the bytes it
// does not define written as zero; and records a player edited, applied with
// every count and index kept within the range the game uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/game_state_defaults.h"
#include "game/scene/flow/records/save_record.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// Takes a game state through the save record and back, and then applies records with single fields
// changed. FlowRandomRecordA packs the state into the record and FlowApplySaveRecord unpacks it
// into a state block, with no seal in between. Some fields come back exactly, others in the
// narrower form the record keeps, and the archive mode is not applied at all. Counts, indexes and
// the fighter mask are brought into range while applying, and each such correction is logged.
class SaveRecordTest : public qvr1::testing::SceneTest {
 protected:
  // A record made from a freshly reset game state, in a buffer that held other bytes.
  uint32_t RecordOfResetState() {
    FlowResetGameData(gGameState.address());
    GameSettingsWriteDefaults(gGameState.address(), true);
    const uint32_t record = Block(kSaveRecordSize);
    // Fills the buffer with 0xEE before the record is made, so a byte that the packing fails to
    // write shows up as nonzero.
    std::memset(rex::GuestPtr(record), 0xEE, kSaveRecordSize);
    FlowRandomRecordA(record, gGameState.address());
    return record;
  }
};

TEST_F(SaveRecordTest, MakingThenApplyingGivesBackEverySavedField) {
  FlowResetGameData(gGameState.address());
  GameSettingsWriteDefaults(gGameState.address(), true);
  GameState& s = *gGameState;
  for (uint32_t i = 0; i < kIdentityBytes; ++i) s.identity[i] = static_cast<uint8_t>(i + 1);
  s.settings.values[1] = -3;
  s.settings.byte_setting = 200;
  s.settings.pad_maps[1][9] = 7;
  s.settings.words[5] = -123456;
  s.settings.output_mode = 4;
  s.settings.volumes[0] = 0.7f;
  // The record keeps the level as 30, so 0.33 returns as 0.3, while 0.7 is already a multiple of a
  // tenth and returns unchanged.
  s.settings.volumes[1] = 0.33f;
  s.settings.archive_mode = 4;
  s.settings.rules_switch = 2;
  s.short_list_highest = 2;
  s.ring_extra_item = -7;
  // Needs more than 16 bits on purpose: the record keeps the low half, so 0x12345 comes back as
  // 0x2345.
  s.params_saved.words[3] = 0x12345;
  // Only the saved progress is set to 5; the state's own stage_count still has the 3 of the reset.
  // Both fields read 5 after the apply, so the record takes the value from the saved progress and
  // fills both from it.
  s.params_saved.stage_count = 5;
  s.unused_256 = 9;
  s.params_saved.points = -100000;
  std::fill(std::begin(s.params_saved.fighters), std::end(s.params_saved.fighters), 0);
  // The flags are set to 7 to show that the record keeps one bit per fighter: any nonzero flag
  // sets its bit, and the bit comes back as 1.
  for (uint32_t f : {0u, 3u, 9u, 24u}) s.params_saved.fighters[f] = 7;
  s.variants_enabled = 1;
  s.save_index = 12;
  for (uint32_t i = 0; i < kProgressExtraBytes; ++i) s.progress_extra[i] = static_cast<uint8_t>(i);
  for (uint32_t i = 0; i < kProgressRawBytes; ++i) s.params_saved.progress[i] = static_cast<uint8_t>(255 - i);
  const uint32_t record = Block(kSaveRecordSize);
  FlowRandomRecordA(record, gGameState.address());
  EXPECT_EQ(SaveRecordAt(record).fighter_mask, (1u << 0) | (1u << 3) | (1u << 9) | (1u << 24));
  EXPECT_EQ(SaveRecordAt(record).volumes[1], 30) << "a level is saved as a multiple of 10";

  const uint32_t block = Block(sizeof(GameState));
  // Gives the target another archive mode than the 4 in the source state, so that the 1 found
  // afterwards proves the field was left alone.
  GameStateAt(block).settings.archive_mode = 1;
  FlowApplySaveRecord(block, record);
  const GameState& a = GameStateAt(block);
  EXPECT_EQ(std::memcmp(a.identity, s.identity, kIdentityBytes), 0);
  // The first and third values were not changed by the test, so the 1 and -1 are the defaults
  // written at the start, carried through the record.
  EXPECT_EQ(a.settings.values[0], 1);
  EXPECT_EQ(a.settings.values[1], -3);
  EXPECT_EQ(a.settings.values[2], -1);
  EXPECT_EQ(a.settings.byte_setting, 200) << "kept as an unsigned byte";
  EXPECT_EQ(std::memcmp(a.settings.pad_maps, s.settings.pad_maps, sizeof(a.settings.pad_maps)), 0);
  EXPECT_EQ(a.settings.words[5], -123456);
  EXPECT_EQ(a.settings.output_mode, 4);
  EXPECT_EQ(a.settings.volumes[0], 0.7f);
  EXPECT_FLOAT_EQ(a.settings.volumes[1], 0.3f) << "comes back quantised";
  EXPECT_EQ(a.settings.volumes[2], 1.0f);
  EXPECT_EQ(a.settings.archive_mode, 1) << "the archive mode is not applied";
  EXPECT_EQ(a.settings.rules_switch, 2);
  EXPECT_EQ(a.short_list_highest, 2);
  EXPECT_EQ(a.ring_extra_item, -7);
  EXPECT_EQ(a.params_saved.words[3], 0x2345) << "the low half, zero-extended";
  EXPECT_EQ(a.stage_count, 5);
  EXPECT_EQ(a.params_saved.stage_count, 5);
  EXPECT_EQ(a.unused_256, 9);
  EXPECT_EQ(a.params_saved.points, -100000);
  for (uint32_t f = 0; f < kFighterCount; ++f) {
    EXPECT_EQ(a.params_saved.fighters[f], (f == 0 || f == 3 || f == 9 || f == 24) ? 1 : 0) << f;
  }
  EXPECT_EQ(a.variants_enabled, 1);
  EXPECT_EQ(a.save_index, 12);
  EXPECT_EQ(std::memcmp(a.progress_extra, s.progress_extra, kProgressExtraBytes), 0);
  EXPECT_EQ(std::memcmp(a.params_saved.progress, s.params_saved.progress, kProgressRawBytes), 0);
}

TEST_F(SaveRecordTest, BytesTheRecordDoesNotDefineAreZero) {
  const uint32_t record = RecordOfResetState();
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(record);
  for (uint32_t at = 8; at < 48; ++at) EXPECT_EQ(bytes[at], 0) << "+" << at << ": the seal's until sealed";
  for (uint32_t at : {161u, 182u, 183u}) EXPECT_EQ(bytes[at], 0) << "+" << at;
  for (uint32_t at = 518; at < 530; ++at) EXPECT_EQ(bytes[at], 0) << "+" << at;
  for (uint32_t at = 810; at < kSaveRecordSize; ++at) EXPECT_EQ(bytes[at], 0) << "+" << at;
  // Byte 5 of the raw progress is one of those a reset sets to 1. Finding it at +535 fixes where
  // the copy starts; an offset wrong by one would show a 0 here.
  EXPECT_EQ(bytes[530 + 5], 1) << "the raw copy starts at +530, after a zero run of 12 bytes";
}

TEST_F(SaveRecordTest, EditedRecordsApplyWithinTheGamesRanges) {
  // Lists the available fighters in ascending order, so a whole selection can be compared at once
  // with the defaults or a short list.
  const auto fighters_of = [](const GameState& state) {
    std::vector<uint32_t> fighters;
    for (uint32_t f = 0; f < kFighterCount; ++f) {
      if (state.params_saved.fighters[f] != 0) fighters.push_back(f);
    }
    return fighters;
  };
  const std::vector<uint32_t> defaults(kDefaultFighters.begin(), kDefaultFighters.end());
  const std::string no_fighters = "leaves fewer than 2 fighters to choose; the default fighters are applied";
  // Each case changes a field of a valid record, checks the state after the apply and names the
  // one message expected.
  struct Case {
    const char* name;
    std::function<void(SaveRecord&)> edit;
    std::function<void(const GameState&)> check;
    std::string logged;  // empty: nothing logged
  };
  // Numbers out of range go to the nearer end, such as 12 stages to 9. A fighter mask is judged by
  // the fighters that can be chosen together: 1, 2 and 24 are linked and count as one, so
  // 0x01000006 falls short and the defaults replace it. In 0xFEC00020 only bit 5 counts. Fighters
  // 2 and 8 make two, so that mask is applied as it stands and nothing is logged.
  const Case cases[] = {
      {"stage count 0", [](SaveRecord& r) { r.stage_count = 0; },
       [](const GameState& s) {
         EXPECT_EQ(s.stage_count, 1);
         EXPECT_EQ(s.params_saved.stage_count, 1);
       },
       "save record: stage count 0 lies outside 1 to 9; 1 is applied"},
      {"stage count 12", [](SaveRecord& r) { r.stage_count = 12; },
       [](const GameState& s) {
         EXPECT_EQ(s.stage_count, 9);
         EXPECT_EQ(s.params_saved.stage_count, 9);
       },
       "save record: stage count 12 lies outside 1 to 9; 9 is applied"},
      {"no fighters", [](SaveRecord& r) { r.fighter_mask = 0; },
       [&](const GameState& s) { EXPECT_EQ(fighters_of(s), defaults); },
       "save record: fighter mask 0x00000000 " + no_fighters},
      {"only the linked fighters", [](SaveRecord& r) { r.fighter_mask = (1u << 1) | (1u << 2) | (1u << 24); },
       [&](const GameState& s) { EXPECT_EQ(fighters_of(s), defaults); },
       "save record: fighter mask 0x01000006 " + no_fighters},
      {"one fighter and the never chosen ones", [](SaveRecord& r) { r.fighter_mask = 0xFEC00020; },
       [&](const GameState& s) { EXPECT_EQ(fighters_of(s), defaults); },
       "save record: fighter mask 0xFEC00020 " + no_fighters},
      {"a linked fighter and one other", [](SaveRecord& r) { r.fighter_mask = (1u << 2) | (1u << 8); },
       [&](const GameState& s) {
         EXPECT_EQ(fighters_of(s), (std::vector<uint32_t>{2, 8}));
       },
       ""},
      {"save index -3", [](SaveRecord& r) { r.save_index = -3; },
       [](const GameState& s) { EXPECT_EQ(s.save_index, 0); },
       "save record: save index -3 lies outside 0 to 28; 0 is applied"},
      {"save index 29", [](SaveRecord& r) { r.save_index = 29; },
       [](const GameState& s) { EXPECT_EQ(s.save_index, 28); },
       "save record: save index 29 lies outside 0 to 28; 28 is applied"},
      {"text-menu entry 3", [](SaveRecord& r) { r.short_list_highest = 3; },
       [](const GameState& s) { EXPECT_EQ(s.short_list_highest, 2); },
       "save record: text-menu entry 3 lies outside 0 to 2; 2 is applied"},
      {"text-menu entry -1", [](SaveRecord& r) { r.short_list_highest = -1; },
       [](const GameState& s) { EXPECT_EQ(s.short_list_highest, 0); },
       "save record: text-menu entry -1 lies outside 0 to 2; 0 is applied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes a new record for each case and also resets the game state, so neither an edit nor an
    // applied value carries over to the next case.
    const uint32_t record = RecordOfResetState();
    c.edit(SaveRecordAt(record));
    // Starts after the record is made, so the list holds only messages from the apply. It is
    // compared as a whole, which means that a second message would fail the case too.
    qvr1::testing::LogCapture log;
    FlowApplySaveRecord(gGameState.address(), record);
    c.check(*gGameState);
    if (c.logged.empty()) {
      EXPECT_EQ(log.messages(), std::vector<std::string>{});
    } else {
      EXPECT_EQ(log.messages(), std::vector<std::string>{c.logged});
    }
  }
}

}  // namespace
