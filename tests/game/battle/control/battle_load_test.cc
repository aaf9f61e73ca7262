// The battle entry: the parameter block of every game mode from the game
// state, the battle work it builds with the fighters' identity words and file
// requests, and the round state of each battle kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game/battle/control/battle_load.h"
#include "game/battle/effect/constants.h"
#include "game/battle/hud/constants.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/constants.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

// The loader's stand-in answers a request of file id with id + kRequestBase.
constexpr uint32_t kRequestBase = 0x10000;
// Short name for the tables below. ModeZeroBlockBytes shows this controller value as the byte
// 0xFF.
constexpr uint8_t kFf = kComputerController;

// Fixture whose battle work pointer is zero before and after each test, so a nonzero gBattleWork
// inside a test means that the test's own calls, or the test itself, set it.
class BattleLoadTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    *gBattleWork = 0;
    // The answer is derived from the file id, so a test can turn a stored request word back into
    // the file it came from. File 411 gives 0x1019B, and file 0 gives 0x10000, which still differs
    // from an empty word.
    recorder_.stand_ins.IfAsked("LoaderRequest") = [](qvr1::testing::StepArguments arguments) {
      return std::optional<StepValue>(static_cast<uint32_t>(std::get<int32_t>(arguments[0])) + kRequestBase);
    };
  }
  void TearDown() override {
    *gBattleWork = 0;
    SceneTest::TearDown();
  }
  // Zeroes the block itself and leaves the pointer gBattleWork alone, so a test that needs the
  // pointer must set it separately.
  static void ClearWork() { std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork)); }
  // The files requested into a word, as the stand-in numbered them; -1 for an empty word.
  static int32_t FileOf(uint32_t word) { return word == 0 ? -1 : static_cast<int32_t>(word - kRequestBase); }

  // Must stay declared before the two members below: they are built with a reference to it, and
  // members are destroyed in reverse order, so the recorder outlives both.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

// One row of the parameter test: the inputs first, then the expected results. Rows are filled by
// position, so a reordered field would silently shift values of compatible types.
struct LoadCase {
  const char* what;
  int32_t mode;
  int32_t argument;
  // Runs on a freshly reset game state after the mode has been set, so it writes just the fields
  // its row depends on.
  std::function<void(GameState&)> state;
  uint8_t controllers[2];
  uint8_t battle_kind;
  // In modes 2 and 3 the limit comes from settings.values[2], and a positive number of seconds is
  // multiplied by 60: 90 becomes 5400. Zero and negative settings pass through unscaled.
  int32_t time_limit;
  uint8_t battle_id;
  uint8_t characters[2];
};

TEST_F(BattleLoadTest, BuildsTheParametersOfEveryGameMode) {
  // Returns a setter for the pad number. Modes 1, 4 and 5 give that pad to fighter 0, while mode 3
  // gives it to the side that player_selector names. The inner lambda copies pad because it
  // outlives the outer call.
  const auto human_pad = [](int32_t pad) { return [pad](GameState& s) { s.screen_param = pad; }; };
  // In mode 1 the arguments -3 and -4 select rows 0 and 1 of the second presets and give the ids
  // 33 and 34, that is 30 minus the argument. An argument past the first table, 99, keeps its id
  // but falls back to characters 0 and 1. In mode 2 the layouts 1, 2 and 3 hand fighter 1, fighter
  // 0 or both to the computer, and layout 7 leaves both on their pads.
  const LoadCase cases[] = {
      {"mode 0", 0, 0, [](GameState& s) { s.fighters[0] = 3, s.fighters[1] = 4; }, {kFf, kFf}, 5, -1, 0, {3, 4}},
      {"mode 1 first presets", 1, 2, human_pad(2), {2, kFf}, kPresetKindA, -2, 2, {2, 3}},
      {"mode 1 -3: second presets row 0", 1, -3, human_pad(1), {1, kFf}, kPresetKindB, -2, 33, {0, 1}},
      {"mode 1 -4: second presets row 1", 1, -4, human_pad(1), {1, kFf}, kPresetKindB, -2, 34, {1, 2}},
      {"mode 1 row past the table", 1, 99, human_pad(0), {0, kFf}, kPresetKindA, -2, 99, {0, 1}},
      {"mode 2 layout 1, 90 s",
       2,
       5,
       [](GameState& s) { s.controller_layout = 1, s.settings.values[2] = 90; },
       {0, kFf},
       1,
       5400,
       5,
       {0, 0}},
      {"mode 2 layout 2", 2, 0, [](GameState& s) { s.controller_layout = 2; }, {kFf, 1}, 1, 0, 0, {0, 0}},
      {"mode 2 layout 3", 2, 0, [](GameState& s) { s.controller_layout = 3; }, {kFf, kFf}, 1, 0, 0, {0, 0}},
      {"mode 2 layout 7 keeps 0 and 1, 0 s stays 0",
       2,
       0,
       [](GameState& s) { s.controller_layout = 7; },
       {0, 1},
       1,
       0,
       0,
       {0, 0}},
      {"mode 3 side 1, -5 s stays -5",
       3,
       0,
       [](GameState& s) { s.player_selector = 1, s.screen_param = 2, s.settings.values[2] = -5; },
       {kFf, 2},
       2,
       -5,
       0,
       {0, 0}},
      {"mode 3 side 5 is side 0",
       3,
       0,
       [](GameState& s) { s.player_selector = 5, s.screen_param = 3; },
       {3, kFf},
       2,
       0,
       0,
       {0, 0}},
      {"mode 4", 4, 0, human_pad(3), {3, kFf}, 4, -1, 0, {0, 0}},
      {"mode 5 third presets, points battles", 5, 1, human_pad(2), {2, kFf}, 3, kPresetTimeLimit, 1, {1, 2}},
      {"mode 6, 90 s", 6, 0, [](GameState& s) { s.settings.values[2] = 90; }, {0, 1}, 1, 5400, 0, {0, 0}},
      {"character past the table is 0", 0, 0, [](GameState& s) { s.fighters[1] = 40; }, {kFf, kFf}, 5, -1, 0, {0, 0}},
  };
  for (const LoadCase& c : cases) {
    *gGameState = GameState{};
    gGameState->game_mode = c.mode;
    c.state(*gGameState);
    BattleParams params{};
    // The battle id is the return value and is not read from the block; everything else the rows
    // expect is written into params.
    const uint8_t id = BattleParamsBuild(c.argument, params);
    EXPECT_EQ(params.fighter_params[0].controller, c.controllers[0]) << c.what;
    EXPECT_EQ(params.fighter_params[1].controller, c.controllers[1]) << c.what;
    EXPECT_EQ(params.battle_kind, c.battle_kind) << c.what;
    EXPECT_EQ(params.time_limit, c.time_limit) << c.what;
    EXPECT_EQ(id, c.battle_id) << c.what;
    EXPECT_EQ(params.fighter_params[0].character, c.characters[0]) << c.what;
    EXPECT_EQ(params.fighter_params[1].character, c.characters[1]) << c.what;
  }
}

// The fighters of the preset battles (game modes 1 and 5) fight with their characters' default skills, as the
// demo battle's do: the pause menu's command list names their commands.
TEST_F(BattleLoadTest, ThePresetBattlesFightersHaveTheirCharactersDefaultSkills) {
  // The three arguments reach the three preset tables: row 2 of the first, row 0 of the second and
  // row 1 of the third.
  const struct {
    int32_t mode;
    int32_t argument;
  } cases[] = {{1, 2}, {1, -3}, {5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", argument " << c.argument);
    *gGameState = GameState{};
    gGameState->game_mode = c.mode;
    BattleParams params{};
    BattleParamsBuild(c.argument, params);
    for (const FighterParams& fighter : params.fighter_params) {
      const CharacterRow& row = *CharacterRowOf(fighter.character);
      // Guards the comparisons below: with an empty row, a builder that filled in no skills at all
      // would pass them.
      ASSERT_GT(row.skill_count, 0);
      EXPECT_EQ(fighter.skill_count, row.skill_count);
      // Walks every slot, not just the first skill_count ones, so the slots past the count must
      // match the character's row too.
      for (int32_t k = 0; k < kSkillSlots; ++k) EXPECT_EQ(fighter.skill_ids[k], row.skill_ids[k]) << "slot " << k;
    }
  }
}

TEST_F(BattleLoadTest, ModeZeroBlockBytes) {
  gGameState->game_mode = 0;
  gGameState->fighters[0] = 3;
  gGameState->variants[0] = 2;
  // Wider than the byte that holds the stage in the block: 0x107 keeps its low byte and arrives as
  // 7.
  gGameState->stage_id = 0x107;
  BattleParams params{};
  BattleParamsBuild(0, params);
  // Reads the block as raw big-endian bytes. Fighter records start at offset 16 and take 48 bytes
  // each, the first 16 being the start position, so the tail begins at 16 + 2 x 48 = 112. In the
  // expected bytes 3000 is 0B B8 and 300 is 01 2C. Moving or resizing a field breaks this test
  // even when access by name still works.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&params);
  // Player 0: character 3, variant 2, form 0, computer, bytes 0, 0, count 1; then -1, 3000, 300, 3 skills 1, 2, 3.
  const std::vector<uint8_t> fighter0(bytes + 16 + 16, bytes + 16 + 48);
  EXPECT_EQ(fighter0, (std::vector<uint8_t>{3, 2, 0, 0xFF, 0, 0, 1, 0, 0xFF, 0xFF, 0x0B, 0xB8, 0x01, 0x2C, 0, 3,
                                            0, 1, 0, 2,    0, 3, 0, 0, 0,    0,    0,    0,    0,    0,    0, 0}));
  // Kind 5, stage 7, no music, option 0, time limit -1.
  const std::vector<uint8_t> tail(bytes + 112, bytes + 120);
  EXPECT_EQ(tail, (std::vector<uint8_t>{5, 7, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(params.fighter_params[1].start_position.x, kStartSideX[1]);
  EXPECT_EQ(params.fighter_params[1].start_position.w, 1.0f);
}

TEST_F(BattleLoadTest, SelectionsGiveTheSkillsAndCountsAboveSevenAreCut) {
  gGameState->game_mode = 2;
  // Two more than there are slots, so an uncut count would lead later readers past the end of
  // skill_ids. The ids run from 10, which puts 16 in the last slot, index 6.
  gSkillSelection->player[0].skill_count = 9;
  for (int32_t k = 0; k < kSkillSlots; ++k) gSkillSelection->player[0].skill_ids[k] = static_cast<int16_t>(10 + k);
  gSkillSelection->player[1].skill_count = 2;
  gSkillSelection->player[1].skill_ids[0] = -4;
  BattleParams params{};
  BattleParamsBuild(0, params);
  EXPECT_EQ(params.fighter_params[0].skill_count, kSkillSlots);
  EXPECT_EQ(params.fighter_params[0].skill_ids[6], 16);
  EXPECT_EQ(params.fighter_params[1].skill_count, 2);
  // Negative ids stay as they are in the parameters. It is the player record built by the load
  // that shows them as 0.
  EXPECT_EQ(params.fighter_params[1].skill_ids[0], -4);
}

TEST_F(BattleLoadTest, LoadBuildsTheWorkAndQueuesTheFiles) {
  gGameState->game_mode = 2;
  // Character 23 with variant 3 takes its sound files from another character's row, so fighter 0
  // covers that substitution while fighter 1, character 5, covers the ordinary path.
  gGameState->fighters[0] = 23;
  gGameState->variants[0] = 3;
  gGameState->fighters[1] = 5;
  gGameState->variants[1] = 1;
  gGameState->default_pad_maps[1][1] = 0xFE;  // player 1's layout value
  gGameState->default_pad_maps[1][2] = 0x44;  // its first button
  gSkillSelection->player[1].skill_count = 1;
  gSkillSelection->player[1].skill_ids[0] = -7;
  BattleLoad(4);
  ASSERT_EQ(*gBattleWork, gBattleWorkBlock.address());
  // The services' set-ups in their order, the effect files before the computer opponent's.
  const qvr1::testing::Steps services = {"BattleInterfaceInit", "CameraFileRequest", "SceneBattleLoad",
                                         "FxLoadFighterEffectFiles", "ComAiInit"};
  // Keeps just the listed services, in the order they were heard, so file requests and other steps
  // in between do not matter. A service called twice would appear twice and fail the comparison.
  qvr1::testing::Steps heard;
  for (const std::string& name : recorder_.Names()) {
    if (std::find(services.begin(), services.end(), name) != services.end()) heard.push_back(name);
  }
  EXPECT_EQ(heard, services);
  const BattleWork& work = *gBattleWorkBlock;
  EXPECT_EQ(work.battle_id, 4);
  EXPECT_EQ(work.params.battle_kind, 1);
  // The layout byte is read as signed, so 0xFE becomes -2. The buttons follow it in the pad map,
  // which is why entry 2 of the map lands at index 0 of button_layouts.
  EXPECT_EQ(work.layout_values[1], -2);
  EXPECT_EQ(work.button_layouts[1][0], 0x44);
  EXPECT_EQ(work.player_records[1].skills[0].skill_id, 0) << "ids of 0 and below are shown as 0";
  EXPECT_EQ(work.player_records[1].character, 5);
  EXPECT_EQ(gGameState->fighters[1], 5);

  const FighterWork& f0 = work.fighters[0];
  const FighterWork& f1 = work.fighters[1];
  // The links between fighters, parameters and rows are stored as guest addresses, so the host
  // pointers have to be converted before they can be compared.
  EXPECT_EQ(f0.opponent, rex::GuestAddressOf(&f1));
  EXPECT_EQ(f1.opponent, rex::GuestAddressOf(&f0));
  EXPECT_EQ(f1.player_index, 1);
  EXPECT_EQ(f1.params, rex::GuestAddressOf(&work.params.fighter_params[1]));
  EXPECT_EQ(f1.character_row, rex::GuestAddressOf(CharacterRowOf(5)));
  // Variant 1 of two model slots: files 2 and 3 of the row's lists; then the four further files (the motion banks).
  const CharacterRow& row5 = *CharacterRowOf(5);
  // A slot's file index is variant x 2 + slot: 1 x 2 + 0 = 2 here and 1 x 2 + 1 = 3 on the next
  // line. The third slot has no file for this character and stays 0.
  EXPECT_EQ(FileOf(f1.slot_files_a[0]), row5.model_files_a[2]);
  EXPECT_EQ(FileOf(f1.slot_files_b[1]), row5.model_files_b[3]);
  EXPECT_EQ(f1.slot_files_a[2], 0u);
  EXPECT_EQ(FileOf(f1.extra_files[3]), row5.extra_files[3]);
  EXPECT_EQ(FileOf(f1.file_a), row5.file_a);
  EXPECT_EQ(FileOf(f1.file_c), row5.file_c);
  // The common bank, and fighter 0 (character 23, variant 3) banking on character 20's row.
  EXPECT_EQ(FileOf(work.sound_bank_sets[1].files[2]), 411);
  EXPECT_EQ(work.sound_bank_sets[1].cue.slot, 2);
  EXPECT_EQ(FileOf(work.sound_bank_sets[2].files[0]), CharacterRowOf(20)->sound_files[0]);
  EXPECT_EQ(work.sound_bank_sets[3].cue2_slot, 4);
  EXPECT_EQ(FileOf(work.sound_bank_sets[3].files[1]), row5.sound_files[1]);
  // The sets are filled up to fighter 1's third sound file, and last_request must end on that same
  // request.
  EXPECT_EQ(work.last_request, work.sound_bank_sets[3].files[2]);
}

// Each character's files lie in its own range of the archive, none named
// twice (the HUD's per-character files and the battle's common files in the
// characters' ranges included), and every row names the four motion banks that
// a fighter's models bind to their motion slots 0 to 3.
TEST_F(BattleLoadTest, EveryCharacterRowNamesItsOwnFilesAndItsMotionBanks) {
  // Lives outside the loop, so a file shared by two characters is caught as well as one repeated
  // within a row. The two common files are put in first and so count as already taken.
  std::set<int32_t> named = {qvr1::fx::kCommonEffectFile, hud_constants::kHudCommonDataFile};
  for (int32_t c = 0; c < kCharacterCount; ++c) {
    SCOPED_TRACE(c);
    const CharacterRow& row = *CharacterRowOf(c);
    const int32_t base = kCharacterFirstFile[c];
    // The three HUD files are not in the row; their ids are fixed offsets from the character's
    // first file.
    std::vector<int32_t> ids = {row.file_a,
                                row.file_b,
                                row.file_c,
                                base + hud_constants::kStatusImageFileOf,
                                base + hud_constants::kPortraitFileOf,
                                base + hud_constants::kCommandListFileOf};
    // Spans let four arrays of possibly different lengths go through one loop.
    for (const auto& list :
         {std::span<const rex::be<int32_t>>(row.model_files_a), std::span<const rex::be<int32_t>>(row.model_files_b),
          std::span<const rex::be<int32_t>>(row.extra_files), std::span<const rex::be<int32_t>>(row.sound_files)}) {
      for (const int32_t id : list) ids.push_back(id);
    }
    // Checked on its own because the loop below skips kNoCharacterFile, and a missing motion bank
    // would pass there unnoticed.
    for (const int32_t bank : row.extra_files) EXPECT_NE(bank, kNoCharacterFile) << "a motion bank";
    for (const int32_t id : ids) {
      if (id == kNoCharacterFile) continue;
      // The insertion reports false when the id is already in the set, which is what detects a
      // duplicate.
      EXPECT_TRUE(named.insert(id).second) << "file " << id << " is named twice";
      EXPECT_GE(id, base) << id;
      EXPECT_LT(id, base + kCharacterFileSpan) << id;
    }
  }
}

TEST_F(BattleLoadTest, AFighterOutsideTheCharacterTableQueuesNoFiles) {
  // BattleWorkSetup takes the parameters by guest address, so they have to lie in guest memory.
  // Calling it directly also matters: BattleParamsBuild would have turned character 40 into 0
  // before the setup saw it.
  rex::GuestLocal<BattleParams> params;
  *params = BattleParamsDefaults();
  params->fighter_params[0].character = 40;
  BattleWorkSetup(params.address(), 3);
  const BattleWork& work = *gBattleWorkBlock;
  EXPECT_EQ(work.fighters[0].character, 40);
  // The number 40 is kept in the fighter, but its row address stays 0. Code that uses
  // character_row must allow for that.
  EXPECT_EQ(work.fighters[0].character_row, 0u);
  EXPECT_EQ(work.fighters[0].file_a, 0u);
  EXPECT_EQ(work.sound_bank_sets[2].files[0], 0u);
  EXPECT_NE(work.sound_bank_sets[3].files[0], 0u) << "the other fighter's files are queued";
}

// Not every negative argument means no battle: in mode 1, -3 and -4 select presets.
TEST_F(BattleLoadTest, MinusOneAndMinusTwoBuildNoWork) {
  for (const int32_t argument : {-1, -2}) {
    BattleLoad(argument);
    EXPECT_EQ(*gBattleWork, 0u) << argument;
  }
}

struct RoundStateCase {
  uint8_t kind;
  int32_t again;
  uint8_t phase;
  uint8_t hud_mode;
  int16_t time_left_shown;
  int32_t time_elapsed_shown;
  int16_t goal_a;
  int16_t goal_b;
  uint8_t com_level;
};

TEST_F(BattleLoadTest, RoundStateOfEveryBattleKind) {
  // The levels seeded below all differ, so com_level shows which source each kind reads:
  // settings.values[0] for kinds 0, 6 and 7, settings.values[1] for 1, the menu cursor for 2,
  // option_byte for 3 and 9, and com_level_start for 4. Kind 5 gets 4, which matches none of the
  // seeds. Kind 9 has no round setup of its own: its phase, HUD mode and times are the zeros left
  // by ClearWork.
  const RoundStateCase cases[] = {
      {0, 0, kRoundReady, 0, -2, -1, -1, -1, 11},   {0, 1, kRoundIntro, 0, -2, -1, -1, -1, 11},
      {6, 0, kRoundReady, 0, -2, -1, 15, -1, 11},   {7, 0, kRoundReady, 0, -2, -1, -1, 5, 11},
      {1, 0, kRoundIntro, 1, 5400, -1, -1, -1, 12}, {2, 0, kRoundIntro, 2, 5400, -1, -1, -1, 13},
      {3, 0, kRoundIntro, 3, 5400, 0, -1, -1, 9},   {4, 0, kRoundFight, 4, -2, -1, -1, -1, 6},
      {5, 0, kRoundFight, 5, -2, -1, -1, -1, 4},    {9, 0, 0, 0, 0, 0, -1, -1, 9},
  };
  gGameState->settings.values[0] = 11;
  gGameState->settings.values[1] = 12;
  gGameState->text_menu_cursor = 13;
  for (const RoundStateCase& c : cases) {
    BattleWork& work = *gBattleWorkBlock;
    // Needed for each row, since fields that a kind leaves alone would otherwise still hold the
    // previous row's results.
    ClearWork();
    work.params.battle_kind = c.kind;
    work.params.option_byte = 9;
    work.params.time_limit = 5400;
    work.com_level_start = 6;
    // Nonzero on purpose, like the flash level below, so the checks for 0 prove that the reset
    // clears them.
    work.pause_owner = 3;
    work.flash_level = 0.5f;
    const std::string what = "kind " + std::to_string(c.kind) + " again " + std::to_string(c.again);
    BattleResetRoundState(c.again);
    EXPECT_EQ(work.round_phase, c.phase) << what;
    EXPECT_EQ(work.hud_mode, c.hud_mode) << what;
    EXPECT_EQ(work.time_left_shown, c.time_left_shown) << what;
    EXPECT_EQ(work.time_elapsed_shown, c.time_elapsed_shown) << what;
    EXPECT_EQ(work.goal_shown_a, c.goal_a) << what;
    EXPECT_EQ(work.goal_shown_b, c.goal_b) << what;
    EXPECT_EQ(work.com_level, c.com_level) << what;
    EXPECT_EQ(work.pause_owner, 0) << what;
    EXPECT_EQ(work.flash_level, 0.0f) << what;
    EXPECT_EQ(work.time_step, 1.0f) << what;
  }
}

// A new round sequence resets the fighters and then gives a battle whose sides
// were swapped its sides back; a time limit past 16 bits shows the largest
// time left instead of a wrapped, negative one that hides the display.
TEST_F(BattleLoadTest, ANewRoundSequenceSwapsTheSidesBackAndHoldsTheTimeShown) {
  // The call is still recorded but does nothing, so the changes to the fighters seen below come
  // from giving the sides back.
  recorder_.stand_ins["FighterResetAll"] = qvr1::testing::kSkip;
  BattleWork& work = *gBattleWorkBlock;
  ClearWork();
  *gBattleWork = gBattleWorkBlock.address();
  work.params.battle_kind = 1;
  // Above the largest 16-bit signed value, 32767. Plain narrowing would give 40000 - 65536 =
  // -25536.
  work.params.time_limit = 40000;
  work.fighters[0].command.pad_slot = -1;
  work.fighters[1].command.pad_slot = 0;
  work.fighters[0].side = 1;
  work.fighters[1].side = 0;
  work.sides_swapped = 1;
  BattleResetRoundState(1);
  // Compares the whole record, so it has to come before the second reset below.
  EXPECT_EQ(recorder_.Names(), qvr1::testing::Steps{"FighterResetAll"});
  EXPECT_EQ(work.sides_swapped, 0);
  EXPECT_EQ(work.fighters[0].command.pad_slot, 0);
  EXPECT_EQ(work.fighters[1].command.pad_slot, -1);
  EXPECT_EQ(work.fighters[0].side, 0);
  EXPECT_EQ(work.fighters[1].side, 1);
  EXPECT_EQ(work.time_left_shown, 32767);

  // Unswapped sides stay as they are.
  BattleResetRoundState(1);
  // The flag was cleared by the first reset. If the swap ran on every new sequence, this slot
  // would be back at -1 and the side at 1.
  EXPECT_EQ(work.fighters[0].command.pad_slot, 0);
  EXPECT_EQ(work.fighters[0].side, 0);
}

TEST_F(BattleLoadTest, KindOneShowsTheSideWins) {
  BattleWork& work = *gBattleWorkBlock;
  ClearWork();
  work.params.battle_kind = 1;
  gSideWins->side[0] = 2;
  // Has a bit set above the low 16, which the shown count drops: 0x10003 is shown as 3.
  gSideWins->side[1] = 0x10003;
  BattleResetRoundState(0);
  EXPECT_EQ(work.player_records[0].wins_shown, 2);
  EXPECT_EQ(work.player_records[1].wins_shown, 3);
}

}  // namespace
