// The constant character table (one 564-byte row per character) and the three
// preset tables of battle parameter rows that BattleLoad copies from. Both are
// project tables: laid-out guest globals filled once from the contents in
// constants.h, so the fighters' rows have guest addresses.
#pragma once

#include <cstdint>

#include "game/battle/state/battle_work.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kCharacterCount = 25;
inline constexpr int32_t kCharacterModelFiles = 24;
inline constexpr int32_t kCharacterMaxModelSlots = 4;
inline constexpr int32_t kCharacterExtraFiles = 4;
inline constexpr int32_t kCharacterSoundFiles = 3;
inline constexpr int32_t kNoCharacterFile = -1;
// A character's files after its first (constants.h `kCharacterFirstFile`):
// the model files of its default slots, 0 to 7, and their texture sets from 8,
// the three tables from 16, the sound files from 19, the HUD's three files from
// 22 (hud/constants.h), and from 25 the four further files: the motion banks 4
// to 7 that every model of the fighter binds to its motion slots 0 to 3.
inline constexpr int32_t kCharacterTextureFileOf = 8;
inline constexpr int32_t kCharacterTableFileOf = 16;
inline constexpr int32_t kCharacterSoundFileOf = kCharacterTableFileOf + 3;
inline constexpr int32_t kCharacterExtraFileOf = 25;

struct CharacterRow {
  uint8_t unused_0[46];
  rex::be<int16_t> model_slots;  // +46 model slots per variant, at most 4
  uint8_t unused_48[64];
  rex::be<int32_t> model_files_a[kCharacterModelFiles];   // +112 by variant x slots + slot
  rex::be<int32_t> model_files_b[kCharacterModelFiles];   // +208
  rex::be<int32_t> extra_files[kCharacterExtraFiles];     // +304
  rex::be<int32_t> file_a;                                // +320
  rex::be<int32_t> file_b;                                // +324
  rex::be<int32_t> file_c;                                // +328
  rex::be<int32_t> sound_files[kCharacterSoundFiles];     // +332
  rex::be<float> ref_point_radii[kFighterRefPointCount];  // +344 the reach of each reference point for a hit
  uint8_t unused_424[124];
  rex::be<int16_t> skill_count;             // +548 default skill count
  rex::be<int16_t> skill_ids[kSkillSlots];  // +550 default skill ids
};
REX_CHECK_OFFSET(CharacterRow, model_slots, 46);
REX_CHECK_OFFSET(CharacterRow, model_files_a, 112);
REX_CHECK_OFFSET(CharacterRow, model_files_b, 208);
REX_CHECK_OFFSET(CharacterRow, extra_files, 304);
REX_CHECK_OFFSET(CharacterRow, file_a, 320);
REX_CHECK_OFFSET(CharacterRow, file_b, 324);
REX_CHECK_OFFSET(CharacterRow, file_c, 328);
REX_CHECK_OFFSET(CharacterRow, sound_files, 332);
REX_CHECK_OFFSET(CharacterRow, ref_point_radii, 344);
REX_CHECK_OFFSET(CharacterRow, skill_count, 548);
REX_CHECK_OFFSET(CharacterRow, skill_ids, 550);
REX_CHECK_SIZE(CharacterRow, 564);

struct CharacterRows {
  CharacterRow rows[kCharacterCount];
};

inline constexpr int32_t kPresetRowsA = 16;
inline constexpr int32_t kPresetRowsB = 8;
inline constexpr int32_t kPresetRowsC = 8;

struct BattlePresets {
  BattleParams first[kPresetRowsA];   // game mode 1, arguments 0 and above
  BattleParams second[kPresetRowsB];  // game mode 1, arguments -3 and below
  BattleParams third[kPresetRowsC];   // game mode 5
};

REX_DECLARE_GLOBAL(CharacterRows, gCharacterRows);
REX_DECLARE_GLOBAL(BattlePresets, gBattlePresets);

// The row of `character`, the tables filled first; null (logged) outside the table.
CharacterRow* CharacterRowOf(int32_t character);
// The preset tables, filled the first time they are asked for.
BattlePresets& BattlePresetTables();
// The default battle parameters; the side constants of the start positions included.
BattleParams BattleParamsDefaults();
