/*
 * Packs a game-state block into the compact save record and unpacks it again, field by field in
 * both directions. Progress is taken from the committed copy, so uncommitted changes in
 * gSceneParams are not saved. Applying likewise fills only the committed copy; the working copy
 * changes when that copy is restored over it. A field added to one direction needs its counterpart
 * in the other.
 */
#include "game/scene/flow/records/save_record.h"

#include <algorithm>
#include <cstring>

#include "game/core/math/guest_float.h"
#include "game/scene/flow/constants.h"
#include "game/scene/flow/records/battle_pick.h"
#include "game/scene/flow/records/game_state_defaults.h"
#include "game/scene/flow/services/random_bits.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

rex::log::Logger& Log() { return rex::log::Get("scene"); }

int8_t LowByte(int32_t value) { return static_cast<int8_t>(value); }

// A volume level as the record keeps it: a multiple of 10.
int8_t VolumeByte(float level) {
  const int32_t steps = qvr1::gf::ToInt32Saturating(level * kVolumeSaveScale);
  const int32_t low = static_cast<int8_t>(steps);
  // Rounds to the nearest ten by integer division: 47 gives 52 / 10 * 10 = 50, and 44 gives 48 + 1
  // = 49, hence 40.
  return static_cast<int8_t>((low + 5) / 10 * 10);
}

float VolumeLevel(int8_t saved) {
  const int32_t steps = qvr1::gf::ToInt32Saturating(static_cast<float>(saved) * kVolumeStepPerUnit);
  return static_cast<float>(steps) * kVolumeLevelPerStep;
}

int32_t Clamped(const char* what, int32_t value, int32_t low, int32_t high) {
  const int32_t kept = std::clamp(value, low, high);
  if (kept != value)
    Log().warn("save record: {} {} lies outside {} to {}; {} is applied", what, value, low, high, kept);
  return kept;
}

void ApplyFighters(SceneParams& saved, uint32_t mask) {
  // Mask bits from 25 up are ignored. If too few fighters remain to choose from, the whole mask is
  // dropped rather than topped up: the defaults 0, 1, 4, 6 and 7 correspond to mask 0xD3.
  for (uint32_t fighter = 0; fighter < kFighterCount; ++fighter) saved.fighters[fighter] = (mask >> fighter) & 1;
  if (SelectableFighters(saved.fighters) >= kSelectableFightersMin) return;
  Log().warn(
      "save record: fighter mask 0x{:08X} leaves fewer than {} fighters to choose; the default fighters are applied",
      mask, kSelectableFightersMin);
  std::ranges::fill(saved.fighters, 0);
  for (uint32_t fighter : kDefaultFighters) saved.fighters[fighter] = 1;
}

}  // namespace

void FlowRandomRecordA(uint32_t record, uint32_t state) {
  SaveRecord& r = SaveRecordAt(record);
  const GameState& s = GameStateAt(state);
  r = SaveRecord{};
  std::ranges::copy(kSaveSignature, r.signature);
  std::memcpy(&r.identity, s.identity, sizeof(r.identity));
  for (auto& value : r.fresh) value = RandomBits(32);
  const GameSettings& settings = s.settings;
  for (int i = 0; i < 3; ++i) r.setting_values[i] = LowByte(settings.values[i]);
  // Unlike its neighbours this byte is unsigned: 200 comes back as 200, where a signed byte would
  // give -56.
  r.byte_setting = static_cast<uint8_t>(settings.byte_setting);
  std::memcpy(r.pad_maps, settings.pad_maps, sizeof(r.pad_maps));
  std::ranges::copy(settings.words, r.setting_words);
  r.output_mode = LowByte(settings.output_mode);
  for (uint32_t i = 0; i < kVolumeCount; ++i) r.volumes[i] = VolumeByte(settings.volumes[i]);
  r.archive_mode = LowByte(settings.archive_mode);
  r.archive_flag = LowByte(settings.archive_flag);
  r.rules_switch = LowByte(settings.rules_switch);
  r.short_list_highest = LowByte(s.short_list_highest);
  r.ring_extra_item = LowByte(s.ring_extra_item);
  // Only the low 16 bits survive and they return unsigned: 70000 is read back as 4464, and -1 as
  // 65535.
  for (int i = 0; i < 9; ++i) r.params_words[i] = static_cast<uint16_t>(s.params_saved.words[i]);
  r.stage_count = LowByte(s.params_saved.stage_count);
  r.unused_181 = LowByte(s.unused_256);
  r.points = s.params_saved.points;
  r.fighter_mask = FighterAvailabilityMask(s.params_saved.fighters);
  r.variants_enabled = LowByte(s.variants_enabled);
  // Taken from the game state's own field, not from the committed progress data; applying writes
  // it back to that field alone and leaves params_saved.save_index as it was.
  r.save_index = LowByte(s.save_index);
  std::memcpy(r.progress_extra, s.progress_extra, sizeof(r.progress_extra));
  std::memcpy(r.params_progress, s.params_saved.progress, sizeof(r.params_progress));
}

void FlowApplySaveRecord(uint32_t state, uint32_t record) {
  const SaveRecord& r = SaveRecordAt(record);
  GameState& s = GameStateAt(state);
  // A raw copy works because both sides hold the same 36 bytes in the same byte order; the save
  // counter comes along with it.
  std::memcpy(s.identity, &r.identity, sizeof(s.identity));
  GameSettings& settings = s.settings;
  for (int i = 0; i < 3; ++i) settings.values[i] = r.setting_values[i];
  settings.byte_setting = r.byte_setting;
  std::memcpy(settings.pad_maps, r.pad_maps, sizeof(settings.pad_maps));
  std::ranges::copy(r.setting_words, settings.words);
  settings.output_mode = r.output_mode;
  for (uint32_t i = 0; i < kVolumeCount; ++i) settings.volumes[i] = VolumeLevel(r.volumes[i]);
  settings.rules_switch = r.rules_switch;
  s.short_list_highest = Clamped("text-menu entry", r.short_list_highest, 0, kTextMenuCountMax - 1);
  s.ring_extra_item = r.ring_extra_item;
  SceneParams& saved = s.params_saved;
  for (int i = 0; i < 9; ++i) saved.words[i] = r.params_words[i];
  // The record holds a signed byte, so 12 becomes 9, while 0 and the byte 0xC8 (-56) both become
  // 1. The game state and the committed copy then receive the same count.
  const int32_t stages = Clamped("stage count", r.stage_count, kStageCountMin, kStageCountMax);
  s.stage_count = stages;
  saved.stage_count = stages;
  s.unused_256 = r.unused_181;
  saved.points = r.points;
  ApplyFighters(saved, r.fighter_mask);
  s.variants_enabled = r.variants_enabled;
  s.save_index = Clamped("save index", r.save_index, 0, kSaveIndexCount - 1);
  std::memcpy(s.progress_extra, r.progress_extra, sizeof(s.progress_extra));
  std::memcpy(saved.progress, r.params_progress, sizeof(saved.progress));
}

REX_FUNC(FlowRandomRecordA);
REX_FUNC(FlowApplySaveRecord);
