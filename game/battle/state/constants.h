// Values of the battle's shared records that the image supplies and nothing fixes.
#pragma once

#include <cstdint>

// The type tags of the two chunk forms of the battle data.
inline constexpr char kBattleDataTagA[] = "BDA";
inline constexpr char kBattleDataTagB[] = "BDB";

// The character table's contents: the file numbering and the defaults of every row.
// Character c's files are the kCharacterFileSpan entries from kCharacterFirstFile[c].
// A data archive holds at most 3000 entries, and the screens', the flow's and
// the battle's own files lie at fixed entries among them (up to 1104, 1259 to
// 1377, the loadout's per-character 1500 to 1924, the skill pictures from
// 2045, the transition models to 2413, 2450, 2451, 2572, 2573); the
// characters' runs lie in the stretches between.
inline constexpr int32_t kCharacterFileSpan = 32;
inline constexpr int32_t kCharacterFirstFile[] = {2416, 2452, 2484, 2516, 2576, 2608, 2640, 2708, 2740,
                                                  2772, 2804, 2836, 2868, 2900, 2932, 2964, 1928, 1960,
                                                  1992, 1380, 1412, 1444, 1108, 1140, 1172};
inline constexpr int32_t kCharacterVariants = 4;
inline constexpr int16_t kCharacterDefaultModelSlots = 2;
// Every row's default list: the skills from kCharacterFirstDefaultSkill on.
inline constexpr int16_t kCharacterDefaultSkillCount = 3;
inline constexpr int16_t kCharacterFirstDefaultSkill = 1;
// The radius of every reference point of a character: how near an opponent's
// hit point must come to one of them to land (a point of radius 0 takes none).
inline constexpr float kCharacterRefPointRadius = 15.0f;

// The start positions' x of side 0 and side 1.
inline constexpr float kStartSideX[2] = {-150.0f, 150.0f};

// The battle kinds and stage count of the preset tables. The second table's
// battles are game mode 1's own kind 0, whose start raises the sound that the
// scene before it faded (screen P leaves game mode 1 under a fading cover) and
// whose after-battle menu offers the retry or the mode's return scene. The
// third table's are game mode 5's series, kind 3: each ends with its result
// reported to the flow, the winner's score added to screen M's points record.
inline constexpr uint8_t kPresetKindA = 1;
inline constexpr uint8_t kPresetKindB = 0;
inline constexpr uint8_t kPresetKindC = 3;
inline constexpr int32_t kPresetStages = 15;
inline constexpr int32_t kPresetTimeLimit = 90 * 60;
// The music number of the default battle parameters.
inline constexpr int8_t kDefaultMusicNumber = 1;

// The music cue table: for each battle kind 11 cues, each up to four stream
// entry ids (variants) played on the cue channel.
struct BattleMusicCue {
  int32_t variants;  // 0 = the cue plays nothing
  int16_t entries[4];
};
inline constexpr int32_t kBattleKinds = 8;
inline constexpr int32_t kBattleMusicCues = 11;
// Cue c of every kind: cues 0 to 3 have c + 1 variants from entry 200 + 10c, cue 4 is silent, the
// others one variant each.
constexpr BattleMusicCue BattleMusicCueOf(int32_t cue) {
  if (cue == 4) return BattleMusicCue{0, {0, 0, 0, 0}};
  const int16_t first = static_cast<int16_t>(200 + 10 * cue);
  return BattleMusicCue{
      cue < 4 ? cue + 1 : 1,
      {first, static_cast<int16_t>(first + 1), static_cast<int16_t>(first + 2), static_cast<int16_t>(first + 3)}};
}
