// The 68 category records: categories 0..63 and the four buses 64..67 (bus b
// is record 64 + b), set up from the settings' tables A and B, and the effect
// presets of table C published for the buses. These are the records and the
// operations the library's start-up and master volume use.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kSoundCategoryRecords = 68;
inline constexpr int32_t kSoundFirstBusRecord = 64;
inline constexpr int32_t kSoundMasterCategory = 0;  // [bus 0, the master bus]

enum SoundCategoryState : uint8_t {
  kSoundCategoryInactive = 0,
  kSoundCategoryActive = 1,
  kSoundCategoryRamping = 2,
};

// [SoundBus]
struct SoundLibCategory {
  rex::be<uint32_t> entry;   // its definition in the settings, 0 when inactive
  rex::be<float> volume;     // dB [level]
  rex::be<float> second;     // added along the chain [pan offset]
  rex::be<int32_t> integer;  // added along the chain [integer pitch offset]
  rex::be<int32_t> link;     // categories -1; buses an index of the published effect presets [id]
  uint8_t state;             // SoundCategoryState [active byte]
  uint8_t unused21[3];
  rex::be<int32_t> rampTime;
  rex::be<float> rampTarget;
  rex::be<float> rampStep;
  rex::be<uint32_t> changed;  // [changed flag]
  rex::be<float> extra;       // [level offset]
  rex::be<int32_t> fadeTime;
  rex::be<float> fadeValue;  // [level offset]
  rex::be<float> fadeStep;
  rex::be<uint32_t> fadeIn;
  rex::be<uint32_t> fadedOut;  // [mute word]
};
REX_CHECK_OFFSET(SoundLibCategory, link, 16);
REX_CHECK_OFFSET(SoundLibCategory, state, 20);
REX_CHECK_OFFSET(SoundLibCategory, rampTime, 24);
REX_CHECK_OFFSET(SoundLibCategory, changed, 36);
REX_CHECK_OFFSET(SoundLibCategory, extra, 40);
REX_CHECK_OFFSET(SoundLibCategory, fadeTime, 44);
REX_CHECK_OFFSET(SoundLibCategory, fadedOut, 60);
REX_CHECK_SIZE(SoundLibCategory, 64);

struct SoundLibEffectEntry {
  rex::be<uint32_t> preset;      // the address of a preset entry of the settings, 0 when none
  rex::be<uint32_t> configured;  // 1 for a configured preset
};
REX_CHECK_SIZE(SoundLibEffectEntry, 8);

using SoundLibCategoryTable = SoundLibCategory[kSoundCategoryRecords];
using SoundLibEffectEntryTable = SoundLibEffectEntry[32];
REX_DECLARE_GLOBAL(SoundLibCategoryTable, gSoundLibCategories);
REX_DECLARE_GLOBAL(SoundLibEffectEntryTable, gSoundLibEffectEntries);
// [SoundEffectBusCount] The effect buses the engine makes and the update
// serves; set at program start.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSoundLibBusCount);

// Sets every record up from the manager's settings and publishes the presets; 0.
uint32_t SoundLibCategoryConfigure();
// A category takes its definition's values; 0, or kSoundLibBadCategory.
uint32_t SoundLibCategoryInitFromConfig(int32_t record);
// 1 when bus b is below the bus count and its record is active.
uint32_t SoundLibBusIsActive(int32_t bus);
// [SoundEffectPresetOf] The preset number of published preset k; -1 (logged)
// for an index outside 0..31 or a preset that is not configured.
int32_t SoundLibEffectEntryWord(int32_t index);
// [SoundBusSetLevel] Stores the base volume of an active record; 0, or kSoundLibBadCategory.
uint32_t SoundLibCategorySetVolume(int32_t record, float volume);
