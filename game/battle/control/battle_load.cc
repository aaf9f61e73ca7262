/*
 * Turns the game state and a start argument into a ready battle work with its file requests
 * issued. The parameters are built first, from a preset row or from the selected fighters, and
 * copied into the freshly cleared work. The round state, the fighters, the display records and the
 * sound banks are then set up from that copy in a fixed order, because later steps read what
 * earlier ones wrote. The round reset also serves repeated rounds, where it resets the existing
 * fighters instead of relying on a setup that follows.
 */
#include "game/battle/control/battle_load.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "game/battle/aura/aura_files.h"
#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/battle_log.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/control/constants.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/round/fighter_evaluate.h"
#include "game/battle/hud/hud_life.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/character_table.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kPresetTimeLimitMark = -2;
constexpr int32_t kSecondPresetsFrom = -3;
constexpr int32_t kSecondPresetsIdBase = 30;
constexpr uint8_t kLastBattleKind = 7;
constexpr uint8_t kCountShownFrom = 2;
// Character 23 in variant 3 takes its sound files from character 20's row.
constexpr int16_t kBorrowingCharacter = 23;
constexpr int16_t kBorrowingVariant = 3;
constexpr int32_t kLenderCharacter = 20;
constexpr int32_t kFirstFighterBankSet = 2;
constexpr int32_t kFirstFighterBankSlot = 3;

// The character number of a game-state word; 0 (logged) outside the table.
uint8_t CharacterFromState(int32_t word) {
  // Only the low byte counts, and it is read as signed: 0xFF becomes -1 and is refused, while
  // 0x117 becomes 23.
  const int32_t character = static_cast<int8_t>(word & 0xFF);
  if (character >= 0 && character < kCharacterCount) return static_cast<uint8_t>(character);
  BattleLog().error("battle: character {} of the game state is not in the character table; 0 is taken", character);
  return 0;
}

// A skill count of a row or a selection, at most the list's 7 (logged).
int16_t CheckedSkillCount(int16_t count) {
  if (count >= 0 && count <= kSkillSlots) return count;
  BattleLog().error("battle: skill count {} is outside 0..{}; it is cut", count, kSkillSlots);
  return count < 0 ? int16_t{0} : static_cast<int16_t>(kSkillSlots);
}

void FighterFromState(FighterParams& fighter, int32_t player) {
  fighter.character = CharacterFromState(gGameState->fighters[player]);
  fighter.variant = static_cast<uint8_t>(gGameState->variants[player] & 0xFF);
  fighter.skill_count = 0;
  // The slots are cleared because mode 0 later fills only as many as the character's row lists.
  for (auto& id : fighter.skill_ids) id = 0;
}

// A preset row; row 0 (logged) for a row outside its table.
const BattleParams& PresetRow(const BattleParams* rows, int32_t count, int32_t row, const char* table) {
  if (row >= 0 && row < count) return rows[row];
  BattleLog().error("battle: preset row {} is not in the {} preset table; row 0 is taken", row, table);
  return rows[0];
}

uint8_t HumanPad() { return static_cast<uint8_t>(gGameState->screen_param & 0xFF); }

// The time limit in frames of the settings' seconds; 0 and below stay as they are.
int32_t SettingsTimeLimit() {
  // A setting of 60 seconds becomes 3600 frames.
  const int32_t seconds = gGameState->settings.values[2];
  return seconds > 0 ? seconds * kFramesPerSecond : seconds;
}

void ControllersOfLayout(BattleParams& params) {
  static constexpr uint8_t kLayouts[4][2] = {
      {0, 1}, {0, kComputerController}, {kComputerController, 1}, {kComputerController, kComputerController}};
  const int32_t layout = gGameState->controller_layout;
  // An unknown layout leaves the controllers that the default parameters carry.
  if (layout < 0 || layout >= 4) return;
  params.fighter_params[0].controller = kLayouts[layout][0];
  params.fighter_params[1].controller = kLayouts[layout][1];
}

void ControllersOfHumanSide(BattleParams& params) {
  int32_t side = gGameState->player_selector;
  if (side != 0 && side != 1) {
    BattleLog().error("battle: human side {} is neither 0 nor 1; side 0 is taken", side);
    side = 0;
  }
  params.fighter_params[side].controller = HumanPad();
  params.fighter_params[1 - side].controller = kComputerController;
}

// A byte of the game state's button layout of `player`: byte 0 its value, bytes 1..8 its buttons.
uint8_t LayoutByte(int32_t player, int32_t byte) {
  // The layouts lie one byte into each of the two default pad maps.
  return gGameState->default_pad_maps[player][1 + byte];
}

void RequestInto(int32_t id, rex::be<uint32_t>& word) {
  // A missing file leaves the word as it was, which is 0 after the battle work has been cleared.
  if (id != kNoCharacterFile) BattleFileRequest(id, word);
}

}  // namespace

// Modes 1 and 5 copy a complete preset row and return early. The other modes start from the
// defaults, take fighters and stage from the game state, and let the switch at the end set
// controllers, kind and time limit. The result is the battle id, which differs from the argument's
// low byte only for the second preset table.
uint8_t BattleParamsBuild(int32_t argument, BattleParams& params) {
  params = BattleParamsDefaults();
  uint8_t battle_id = static_cast<uint8_t>(argument);
  const int32_t mode = gGameState->game_mode;
  if (mode == 1) {
    BattlePresets& presets = BattlePresetTables();
    if (argument >= 0) {
      // Arguments from 0 up index the first table directly. Negative ones count down from -3 in
      // the second: -3 is row 0 with battle id 33, and -4 is row 1 with id 34. The values -1 and
      // -2 give negative rows, so PresetRow falls back to row 0.
      params = PresetRow(presets.first, kPresetRowsA, argument, "first");
    } else {
      params = PresetRow(presets.second, kPresetRowsB, kSecondPresetsFrom - argument, "second");
      battle_id = static_cast<uint8_t>(kSecondPresetsIdBase - argument);
    }
    // Mode 1 overrides the row's time limit, whereas mode 5 keeps it. Both replace only the first
    // fighter's controller and leave the second to the row.
    params.time_limit = kPresetTimeLimitMark;
    params.fighter_params[0].controller = HumanPad();
    return battle_id;
  }
  if (mode == 5) {
    params = PresetRow(BattlePresetTables().third, kPresetRowsC, argument, "third");
    params.fighter_params[0].controller = HumanPad();
    return battle_id;
  }
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterParams& fighter = params.fighter_params[p];
    FighterFromState(fighter, p);
    if (mode == 0) {
      // The row is used without a null check, which relies on CharacterFromState having kept the
      // number inside the table.
      const CharacterRow& row = *CharacterRowOf(fighter.character);
      fighter.skill_count = CheckedSkillCount(row.skill_count);
      for (int32_t k = 0; k < fighter.skill_count; ++k) fighter.skill_ids[k] = row.skill_ids[k];
    } else {
      const SkillSelection& selection = gSkillSelection->player[p];
      fighter.skill_count = CheckedSkillCount(selection.skill_count);
      // All slots are copied whatever the count is, so ids past the count may be present; readers
      // have to go by the count.
      for (int32_t k = 0; k < kSkillSlots; ++k) fighter.skill_ids[k] = selection.skill_ids[k];
    }
  }
  params.stage = static_cast<uint8_t>(gGameState->stage_id & 0xFF);
  switch (mode) {
    case 0:
      params.fighter_params[0].controller = kComputerController;
      params.fighter_params[1].controller = kComputerController;
      params.battle_kind = 5;
      params.music_number = -1;
      params.time_limit = kNoTimeLimit;
      break;
    case 2:
      ControllersOfLayout(params);
      params.battle_kind = 1;
      params.time_limit = SettingsTimeLimit();
      break;
    case 3:
      ControllersOfHumanSide(params);
      params.battle_kind = 2;
      params.time_limit = SettingsTimeLimit();
      break;
    case 4:
      params.fighter_params[0].controller = HumanPad();
      params.fighter_params[1].controller = kComputerController;
      params.battle_kind = 4;
      params.time_limit = kNoTimeLimit;
      break;
    default:
      // The remaining modes keep the default controllers and battle kind.
      params.time_limit = SettingsTimeLimit();
      break;
  }
  return battle_id;
}

void BattleLoad(int32_t argument) {
  // These two arguments lead to the battle scene's own loader, and the battle work is not set up.
  if (argument == kBattleSceneVariant0 || argument == kBattleSceneVariant1) {
    BattleSceneLoadFromBattle(argument);
    return;
  }
  // The setup takes a guest address, hence the guest stack. It copies the block before it returns,
  // so the local may end with this function.
  rex::GuestLocal<BattleParams> params;
  const uint8_t battle_id = BattleParamsBuild(argument, *params);
  BattleWorkSetup(params.address(), battle_id);
}

void BattleWorkSetup(uint32_t params, uint8_t battle_id) {
  *gBattleWork = gBattleWorkBlock.address();
  BattleWork& work = *gBattleWorkBlock;
  // The clear also zeroes the file words without closing anything, so a request still held in them
  // would be lost.
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  // The copy must come before the round state and the fighters, which read it. The fighters also
  // keep addresses into it, not into the caller's block.
  work.params = *rex::GuestPtr<BattleParams>(params);
  work.battle_id = battle_id;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    // Of the nine layout bytes, 1 to 8 become the button map that pad sampling reads, and byte 0
    // is kept apart as the layout value.
    for (int32_t b = 0; b < 8; ++b) work.button_layouts[p][b] = LayoutByte(p, 1 + b);
    work.layout_values[p] = static_cast<int8_t>(LayoutByte(p, 0));
  }
  // This chooses the display mode that the interface needs further down. The sides cannot be
  // swapped here, because the clear has just zeroed that flag.
  BattleResetRoundState(0);
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWorkInit(p);
    // Writing the number back makes the game state agree with the character in play, which may
    // come from a preset row or from the fallback to 0.
    gGameState->fighters[p] = work.fighters[p].character;
  }
  FighterPairRecordsInit();
  BattleFxClearTask();
  CallSceneModule<kModuleEffectStageFilesLoad>(static_cast<int32_t>(work.params.stage));
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    PlayerSkillRecord& record = work.player_records[p];
    const FighterParams& fighter = work.params.fighter_params[p];
    record.health_shown = 0;
    record.energy_shown = 0;
    record.character = static_cast<int8_t>(fighter.character);
    record.skill_count = fighter.skill_count;
    for (int32_t k = 0; k < kSkillSlots; ++k) {
      const int16_t id = fighter.skill_ids[k];
      // A negative skill id is shown as 0.
      record.skills[k] = PlayerSkillEntry{static_cast<int16_t>(std::max<int16_t>(id, 0)), int16_t{0}};
    }
  }
  // The interface receives the display mode and the player records, so both have to be filled by
  // now.
  QVR1_STEP(BattleInterfaceInit, int32_t{work.hud_mode}, rex::GuestAddressOf(&work.player_records[0]));
  QVR1_STEP(CameraFileRequest);
  QVR1_STEP(SceneBattleLoad);
  QVR1_STEP(FxLoadFighterEffectFiles);
  QVR1_STEP(ComAiInit, int32_t{work.fighters[0].character}, int32_t{work.fighters[1].character});
  // The stage's bank (set 0) and the common bank (set 1, files 409 to 411).
  work.sound_bank_sets[0].cue.slot = 1;
  work.sound_bank_sets[0].cue2_slot = 1;
  work.sound_bank_sets[1].cue.slot = 2;
  work.sound_bank_sets[1].cue2_slot = 2;
  for (int32_t f = 0; f < 3; ++f) BattleFileRequest(kCommonBankFiles[f], work.sound_bank_sets[1].files[f]);
  // The fighters' banks follow the two shared ones: player 0 uses set 2 with slot 3, and player 1
  // uses set 3 with slot 4.
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    SoundBankSet& set = work.sound_bank_sets[kFirstFighterBankSet + p];
    set.cue.slot = kFirstFighterBankSlot + p;
    set.cue2_slot = kFirstFighterBankSlot + p;
    const FighterWork& fighter = work.fighters[p];
    // The borrowing affects the sound files only; the models still come from the fighter's own
    // row.
    const bool borrows = fighter.character == kBorrowingCharacter && fighter.variant == kBorrowingVariant;
    const CharacterRow* row = CharacterRowOf(borrows ? kLenderCharacter : int32_t{fighter.character});
    if (row == nullptr) continue;
    for (int32_t f = 0; f < kCharacterSoundFiles; ++f) RequestInto(row->sound_files[f], set.files[f]);
  }
  // This replaces the word noted by FighterWorkInit, because the sound files are requested after
  // the fighter files. It is 0 when the second fighter's third sound file is absent or refused.
  work.last_request = work.sound_bank_sets[kFirstFighterBankSet + 1].files[2];
}

void FighterWorkInit(int32_t player) {
  BattleWork& work = *gBattleWorkBlock;
  FighterWork& f = work.fighters[player];
  const FighterParams& params = work.params.fighter_params[player];
  const CharacterRow* row = CharacterRowOf(params.character);
  f.params = rex::GuestAddressOf(&params);
  f.player_index = player;
  f.character = static_cast<int8_t>(params.character);
  f.character_row = row == nullptr ? 0u : rex::GuestAddressOf(row);
  // Only the address is stored, so it does not matter that the other fighter may not be
  // initialized yet.
  f.opponent = rex::GuestAddressOf(&work.fighters[1 - player]);
  f.variant = static_cast<int8_t>(params.variant);
  if (row == nullptr) return;  // logged: the fighter has no files
  const int32_t slots = row->model_slots;
  // The limit keeps the index k inside the fighter's slot arrays. A refused count skips the
  // models, but the files below are still requested.
  if (slots < 0 || slots > kCharacterMaxModelSlots) {
    BattleLog().error("battle: character {} has {} model slots; none is loaded", params.character, slots);
  } else {
    for (int32_t k = 0; k < slots; ++k) {
      // The row lists its models variant by variant: with 3 slots, slot 1 of variant 2 is entry 7.
      // The check that follows keeps a high variant from reading past the list.
      const int32_t i = f.variant * slots + k;
      if (i >= kCharacterModelFiles) {
        BattleLog().error("battle: variant {} of character {} has no model slot {}", f.variant, f.character, k);
        continue;
      }
      RequestInto(row->model_files_a[i], f.slot_files_a[k]);
      RequestInto(row->model_files_b[i], f.slot_files_b[k]);
    }
  }
  for (int32_t j = 0; j < kCharacterExtraFiles; ++j) RequestInto(row->extra_files[j], f.extra_files[j]);
  f.model_slot = 0;
  f.model_set = 0;
  RequestInto(row->file_a, f.file_a);
  RequestInto(row->file_b, f.file_b);
  RequestInto(row->file_c, f.file_c);
  work.last_request = f.file_c;
}

// Sets the round fields from the battle kind, for the first round when `again` is 0 and for a
// repeated one otherwise. Shared defaults are written first, the kind's case overrides them, and
// the clocks and levels common to all kinds follow.
void BattleResetRoundState(int32_t again) {
  BattleWork& work = *gBattleWorkBlock;
  for (PlayerSkillRecord& record : work.player_records) record.wins_shown = -1;
  work.goal_shown_b = -1;
  work.goal_shown_a = -1;
  work.fighters_engaged = 0;
  // This value lasts only for kind 3 and for unknown kinds, since the other cases replace it.
  work.com_level = work.params.option_byte;
  const uint8_t kind = work.params.battle_kind;
  // The time left shown holds at the display's bounds: a limit past 16 bits
  // would wrap negative and switch the display off for the battle.
  const auto time_limit = static_cast<int16_t>(std::clamp<int32_t>(
      work.params.time_limit, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
  switch (kind) {
    case 0:
    case 6:
    case 7:
      // Only the first round of these kinds passes through the ready phase; a repeated round
      // begins with the intro.
      work.round_phase = again == 0 ? kRoundReady : kRoundIntro;
      work.time_left_shown = -2;
      work.hud_mode = 0;
      work.time_elapsed_shown = -1;
      work.com_level = static_cast<uint8_t>(gGameState->settings.values[0] & 0xFF);
      if (kind == 6) work.goal_shown_a = 15;
      if (kind == 7) work.goal_shown_b = 5;
      break;
    case 1:
      work.round_phase = kRoundIntro;
      work.com_level = static_cast<uint8_t>(gGameState->settings.values[1] & 0xFF);
      work.time_elapsed_shown = -1;
      work.time_left_shown = time_limit;
      work.hud_mode = 1;
      for (int32_t p = 0; p < kBattlePlayers; ++p) {
        // Kind 1 alone shows the sides' wins; elsewhere the -1 from above remains.
        work.player_records[p].wins_shown = static_cast<int16_t>(gSideWins->side[p] & 0xFFFF);
      }
      break;
    case 2:
      work.round_phase = kRoundIntro;
      work.hud_mode = 2;
      work.time_elapsed_shown = -1;
      work.time_left_shown = time_limit;
      work.com_level = static_cast<uint8_t>(gGameState->text_menu_cursor & 0xFF);
      break;
    case 3: {
      work.round_phase = kRoundIntro;
      work.hud_mode = 3;
      work.time_elapsed_shown = 0;
      work.time_left_shown = time_limit;
      const uint8_t count = work.params.fighter_params[1].count_byte;
      // A count below 2 leaves both shown counts unchanged, which means 0 on the first setup.
      if (count >= kCountShownFrom) {
        work.count_shown_a = count;
        work.count_shown_b = count;
      }
      break;
    }
    case 4:
      work.round_phase = kRoundFight;
      // The level returns to the starting one, so a level that BattleRoundTask took over during
      // the previous round is not kept.
      work.com_level = work.com_level_start;
      work.hud_mode = 4;
      work.time_elapsed_shown = -1;
      work.time_left_shown = -2;
      break;
    case 5:
      work.round_phase = kRoundFight;
      work.com_level = 4;
      work.hud_mode = 5;
      work.time_elapsed_shown = -1;
      work.time_left_shown = -2;
      break;
    default:
      BattleLog().error("battle: battle kind {} is above {}; the round state keeps its defaults", kind,
                        kLastBattleKind);
      break;
  }
  work.base_time_step = 1.0f;
  // The round task recomputes this step each time it runs, so 1 applies until its first run.
  work.time_step = 1.0f;
  work.forced_winner = 0;
  work.pause_owner = 0;
  work.pause_request = 0;
  work.flash_level = 0.0f;
  work.flash_decay = 0.0f;
  work.dim_level = 0.0f;
  work.clock_stopped = 0;
  work.focus_flag = 0;
  // On the first setup the fighters are not initialized yet, so only a repeated round resets them.
  // The swap comes last so that it acts on fighters that have already been reset.
  if (again != 0) QVR1_STEP(FighterResetAll);
  if (work.sides_swapped != 0) BattleSwapFighterSides();
}

REX_FUNC(BattleLoad);
REX_FUNC(BattleWorkSetup);
REX_FUNC(FighterWorkInit);
REX_FUNC(BattleResetRoundState);
