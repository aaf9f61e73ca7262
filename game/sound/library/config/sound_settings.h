// The sound library's settings: the configuration data given to SoundLibInit
// (outside data, version 2.3) and the fixed-size copy the library keeps of it,
// seven tables that define categories, buses, effect presets, instance
// groups, output modes (speaker layouts), ducking rules and angle curves.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint8_t kSoundSettingsMarker = 0;
inline constexpr uint8_t kSoundSettingsVersionMajor = 2;
inline constexpr uint8_t kSoundSettingsVersionMinor = 3;

// The table capacities of the copy (tables A to G, 0 to 6).
inline constexpr uint32_t kSoundCategoryEntries = 64;
inline constexpr uint32_t kSoundBusEntries = 4;
inline constexpr uint32_t kSoundPresetEntries = 32;
inline constexpr uint32_t kSoundGroupEntries = 64;
inline constexpr uint32_t kSoundOutputModes = 10;
inline constexpr uint32_t kSoundDuckRules = 16;
inline constexpr uint32_t kSoundAngleCurves = 8;
inline constexpr uint32_t kSoundSettingsTables = 7;

// The configuration data's head [global settings data].
struct SoundLibConfigData {
  uint8_t unused_0[4];
  uint8_t marker;         // must be 0
  uint8_t version_major;  // must be 2
  uint8_t version_minor;  // must be 3
  uint8_t unused_7[5];
  rex::be<uint32_t> general_offset;  // the 32-byte general block
  struct Table {
    rex::be<uint32_t> count;
    rex::be<uint32_t> offset;
  } tables[kSoundSettingsTables];
};
REX_CHECK_OFFSET(SoundLibConfigData, marker, 4);
REX_CHECK_OFFSET(SoundLibConfigData, general_offset, 12);
REX_CHECK_OFFSET(SoundLibConfigData, tables, 16);
REX_CHECK_SIZE(SoundLibConfigData, 72);

// The general block: the library's level settings (copied into the manager).
struct SoundLevelSettings {
  rex::be<float> headroom;      // dB subtracted from every final level
  rex::be<float> level_floor;   // [minimum level] dB of volume 0 and of silence
  rex::be<float> level_offset;  // [fold level] dB added to a surround speaker folded into a front one
  rex::be<float> knee_level;    // dB
  rex::be<float> knee_volume;   // 0..1
  rex::be<float> unused_20;
  rex::be<uint32_t> unused_24[2];
};
REX_CHECK_OFFSET(SoundLevelSettings, level_floor, 4);
REX_CHECK_OFFSET(SoundLevelSettings, level_offset, 8);
REX_CHECK_SIZE(SoundLevelSettings, 32);

// Table A: a category's definition.
struct SoundCategoryEntry {
  rex::be<int32_t> parent;  // category or bus record index; negative: a root
  rex::be<float> volume;
  rex::be<float> second;
  rex::be<int32_t> integer;
};
REX_CHECK_SIZE(SoundCategoryEntry, 16);

// Table B: a bus's definition.
struct SoundBusEntry {
  rex::be<int32_t> parent;
  rex::be<float> volume;
  rex::be<int32_t> effect_entry;  // index into the published effect presets
  rex::be<uint32_t> unused_12;
};
REX_CHECK_SIZE(SoundBusEntry, 16);

// Table C: an effect preset.
struct SoundPresetEntry {
  rex::be<int32_t> preset;  // reverb preset number; negative counts as 0, above 29 is not applied
  rex::be<uint32_t> unused_4[3];
};
REX_CHECK_SIZE(SoundPresetEntry, 16);

// Table D: an instance group.
struct SoundGroupEntry {
  rex::be<int32_t> limit;  // the group's instance limit
  rex::be<uint32_t> mode;  // 0: a full group gives up one of its own instances
  rex::be<uint32_t> unused_8[2];
};
REX_CHECK_SIZE(SoundGroupEntry, 16);

// Table E: an output mode, a speaker layout of whole degrees (FL FR C LFE SL SR).
struct SoundOutputModeEntry {
  rex::be<int32_t> angles[6];
  rex::be<uint32_t> unused_24[2];
};
REX_CHECK_SIZE(SoundOutputModeEntry, 32);

// Table F: a ducking rule.
struct SoundLibDuckRule {
  rex::be<uint32_t> trigger_group;  // its low 30 bits index the 64 group levels
  rex::be<uint32_t> category;       // the category whose extra volume the rule drives
  rex::be<float> threshold;
  rex::be<float> attack_time;
  rex::be<float> release_time;
  rex::be<float> amount;  // 0.0 disables the rule
  rex::be<uint32_t> unused_24[2];
};
REX_CHECK_SIZE(SoundLibDuckRule, 32);

// Table G: an angle curve, its values at 0, 30, ... 180 degrees and an offset.
struct SoundAngleCurve {
  rex::be<float> values[7];
  rex::be<float> offset;
};
REX_CHECK_SIZE(SoundAngleCurve, 32);

// [SoundSettings] The library's copy of the configuration.
struct SoundLibCategoryConfig {
  rex::be<uint32_t> counts[kSoundSettingsTables];
  SoundLevelSettings general;
  SoundCategoryEntry categories[kSoundCategoryEntries];  // table A
  SoundBusEntry buses[kSoundBusEntries];                 // table B
  SoundPresetEntry presets[kSoundPresetEntries];         // table C
  SoundGroupEntry groups[kSoundGroupEntries];            // table D
  SoundOutputModeEntry output_modes[kSoundOutputModes];  // table E
  SoundLibDuckRule duck_rules[kSoundDuckRules];          // table F
  SoundAngleCurve curves[kSoundAngleCurves];             // table G
};
REX_CHECK_OFFSET(SoundLibCategoryConfig, general, 28);
REX_CHECK_OFFSET(SoundLibCategoryConfig, categories, 60);
REX_CHECK_OFFSET(SoundLibCategoryConfig, buses, 1084);
REX_CHECK_OFFSET(SoundLibCategoryConfig, presets, 1148);
REX_CHECK_OFFSET(SoundLibCategoryConfig, groups, 1660);
REX_CHECK_OFFSET(SoundLibCategoryConfig, output_modes, 2684);
REX_CHECK_OFFSET(SoundLibCategoryConfig, duck_rules, 3004);
REX_CHECK_OFFSET(SoundLibCategoryConfig, curves, 3516);
REX_CHECK_SIZE(SoundLibCategoryConfig, 3772);

// The index of each table's count in SoundLibCategoryConfig::counts.
enum SoundSettingsTable : uint32_t {
  kSoundTableCategories = 0,
  kSoundTableBuses = 1,
  kSoundTablePresets = 2,
  kSoundTableGroups = 3,
  kSoundTableOutputModes = 4,
  kSoundTableDuckRules = 5,
  kSoundTableCurves = 6,
};

// [SoundSettingsInit] Every count 0, the general block and the tables zero.
void SoundLibCategoryConfigClear(uint32_t config);
// Clears the copy and returns its address.
uint32_t SoundLibCategoryConfigInit(uint32_t config);
// [SoundSettingsParse] Copies the configuration data of `size` bytes:
// kSoundLibNullSettings for no data, kSoundLibSettingsVersion unless it is
// 2.3, kSoundLibSettingsRefused for a marker other than 0 or data whose
// counts pass the capacities or whose tables lie outside it (logged; the
// copy is left as it was).
uint32_t SoundLibCategoryConfigLoad(uint32_t config, uint32_t data, uint32_t size);
