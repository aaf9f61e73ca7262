/*
 * Builds the character table and three tables of preset battles from constants on first use.
 * CharacterRowOf and BattlePresetTables each rely on one field of a first row: zero means fill
 * everything, anything else means hand out the shared storage as it stands, so changes a caller
 * makes to it persist. Preset rows start from BattleParamsDefaults and take the same default skill
 * list as the character rows.
 */
#include "game/battle/state/character_table.h"

#include <iterator>

#include "game/battle/battle_log.h"
#include "game/battle/state/constants.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(CharacterRows, gCharacterRows);
REX_GLOBAL(BattlePresets, gBattlePresets);

namespace {

// FillCharacterRow indexes this array by character, so a missing entry would mean a read past its
// end.
static_assert(std::size(kCharacterFirstFile) == kCharacterCount, "one first file per character");

// The default skill list every character starts with.
void PutDefaultSkills(rex::be<int16_t>& count, rex::be<int16_t> (&ids)[kSkillSlots]) {
  count = kCharacterDefaultSkillCount;
  // Writes all seven slots, with zero after the last default skill, so no old id remains.
  for (int32_t k = 0; k < kSkillSlots; ++k)
    ids[k] = static_cast<int16_t>(k < kCharacterDefaultSkillCount ? kCharacterFirstDefaultSkill + k : 0);
}

void FillCharacterRow(CharacterRow& row, int32_t character) {
  const int32_t base = kCharacterFirstFile[character];
  row.model_slots = kCharacterDefaultModelSlots;
  for (int32_t i = 0; i < kCharacterModelFiles; ++i) {
    // Entries past the variants times their model slots get kNoCharacterFile in both lists.
    const bool used = i < kCharacterVariants * kCharacterDefaultModelSlots;
    row.model_files_a[i] = used ? base + i : kNoCharacterFile;
    row.model_files_b[i] = used ? base + kCharacterTextureFileOf + i : kNoCharacterFile;
  }
  for (int32_t j = 0; j < kCharacterExtraFiles; ++j) row.extra_files[j] = base + kCharacterExtraFileOf + j;
  row.file_a = base + kCharacterTableFileOf;
  row.file_b = base + kCharacterTableFileOf + 1;
  row.file_c = base + kCharacterTableFileOf + 2;
  for (int32_t k = 0; k < kCharacterSoundFiles; ++k) row.sound_files[k] = base + kCharacterSoundFileOf + k;
  for (auto& radius : row.ref_point_radii) radius = kCharacterRefPointRadius;
  PutDefaultSkills(row.skill_count, row.skill_ids);
}

void FillCharacterRows() {
  CharacterRows& table = *gCharacterRows;
  // A non-zero slot count in row 0 marks the table as filled, so kCharacterDefaultModelSlots must
  // not be 0, or each lookup would rewrite the rows.
  if (table.rows[0].model_slots != 0) return;
  for (int32_t c = 0; c < kCharacterCount; ++c) FillCharacterRow(table.rows[c], c);
}

// Preset row r of a table: the defaults with characters r and r + 1, each with the default skills, and stage r,
// about the origin.
void FillPresetRows(BattleParams* rows, int32_t count, uint8_t battle_kind) {
  for (int32_t r = 0; r < count; ++r) {
    BattleParams& row = rows[r];
    // Replaces the whole row, so it must come before the other assignments.
    row = BattleParamsDefaults();
    row.fighter_params[0].character = static_cast<uint8_t>(r % kCharacterCount);
    // The modulo wraps the pairing, so the last character faces character 0.
    row.fighter_params[1].character = static_cast<uint8_t>((r + 1) % kCharacterCount);
    for (FighterParams& fighter : row.fighter_params) PutDefaultSkills(fighter.skill_count, fighter.skill_ids);
    row.fighter_params[1].controller = kComputerController;
    row.battle_kind = battle_kind;
    row.base_vector = Vec4{0.0f, 0.0f, 0.0f, 1.0f};  // kinds 0, 6 and 7 place the fighters about it
    row.stage = static_cast<uint8_t>(r % kPresetStages);
    row.time_limit = kPresetTimeLimit;
  }
}

}  // namespace

CharacterRow* CharacterRowOf(int32_t character) {
  FillCharacterRows();
  if (character < 0 || character >= kCharacterCount) {
    BattleLog().error("character {} is not in the character table", character);
    return nullptr;
  }
  return &gCharacterRows->rows[character];
}

BattlePresets& BattlePresetTables() {
  BattlePresets& presets = *gBattlePresets;
  // This one field stands for all three tables; kPresetTimeLimit must be non-zero for them to be
  // filled just once.
  if (presets.first[0].time_limit == 0) {
    FillPresetRows(presets.first, kPresetRowsA, kPresetKindA);
    FillPresetRows(presets.second, kPresetRowsB, kPresetKindB);
    FillPresetRows(presets.third, kPresetRowsC, kPresetKindC);
  }
  return presets;
}

BattleParams BattleParamsDefaults() {
  BattleParams params{};
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterParams& fighter = params.fighter_params[p];
    fighter.start_position = Vec4{kStartSideX[p], 0.0f, 0.0f, 1.0f};
    // Player 0 gets variant 0 and pad 0, player 1 gets 1 for both, so two players with the same
    // character still differ in variant.
    fighter.variant = static_cast<uint8_t>(p);
    fighter.controller = static_cast<uint8_t>(p);
    fighter.count_byte = 1;
    fighter.value_a = -1;
    fighter.value_b = 3000;
    fighter.value_c = 300;
  }
  params.battle_kind = 1;
  params.music_number = kDefaultMusicNumber;
  return params;
}
