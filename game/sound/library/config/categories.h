// The 68 category records: categories 0..63 and the four buses 64..67 (bus b
// is record 64 + b), set up from the settings' tables A and B, and the effect
// presets of table C published for the buses. Volumes, a second value and an
// integer value add up along the chain of parents from a record to its root;
// every record's volume can ramp, and its fade value fade in or out.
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
  uint8_t unused_21[3];
  rex::be<int32_t> ramp_time;
  rex::be<float> ramp_target;
  rex::be<float> ramp_step;
  rex::be<uint32_t> changed;  // [changed flag]
  rex::be<float> extra;       // [level offset]
  rex::be<int32_t> fade_time;
  rex::be<float> fade_value;  // [level offset]
  rex::be<float> fade_step;
  rex::be<uint32_t> fade_in;
  rex::be<uint32_t> faded_out;  // [mute word]
};
REX_CHECK_OFFSET(SoundLibCategory, link, 16);
REX_CHECK_OFFSET(SoundLibCategory, state, 20);
REX_CHECK_OFFSET(SoundLibCategory, ramp_time, 24);
REX_CHECK_OFFSET(SoundLibCategory, changed, 36);
REX_CHECK_OFFSET(SoundLibCategory, extra, 40);
REX_CHECK_OFFSET(SoundLibCategory, fade_time, 44);
REX_CHECK_OFFSET(SoundLibCategory, faded_out, 60);
REX_CHECK_SIZE(SoundLibCategory, 64);

struct SoundLibEffectEntry {
  rex::be<uint32_t> preset;      // the address of a preset entry of the settings, 0 when none
  rex::be<uint32_t> configured;  // 1 for a configured preset
};
REX_CHECK_SIZE(SoundLibEffectEntry, 8);

// [bus chain record] What a chain walk sums: the records' total volumes,
// second values and integer values, and the links met on the way.
inline constexpr int32_t kSoundCategoryChainLinks = 32;
struct SoundLibCategorySum {
  rex::be<float> volume;     // [summed level]
  rex::be<float> second;     // [summed pan offset]
  rex::be<int32_t> integer;  // [summed integer pitch offset]
  rex::be<uint32_t> count;   // links in the lists, at most 32
  rex::be<int32_t> links[kSoundCategoryChainLinks];
  rex::be<int32_t> indices[kSoundCategoryChainLinks];  // the record that supplied each link
};
REX_CHECK_OFFSET(SoundLibCategorySum, count, 12);
REX_CHECK_OFFSET(SoundLibCategorySum, links, 16);
REX_CHECK_OFFSET(SoundLibCategorySum, indices, 144);
REX_CHECK_SIZE(SoundLibCategorySum, 272);

using SoundLibCategoryTable = SoundLibCategory[kSoundCategoryRecords];
using SoundLibEffectEntryTable = SoundLibEffectEntry[32];
REX_DECLARE_GLOBAL(SoundLibCategoryTable, gSoundLibCategories);
REX_DECLARE_GLOBAL(SoundLibEffectEntryTable, gSoundLibEffectEntries);
// [SoundEffectBusCount] The effect buses the engine makes and the update
// serves; set at program start.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSoundLibBusCount);

// Sets every record up from the manager's settings and publishes the presets
// (a record whose chain of parents loops is logged); 0.
uint32_t SoundLibCategoryConfigure();
uint32_t SoundLibCategoryConfigureThunk();
// A category takes its definition's values; 0, or kSoundLibBadCategory.
uint32_t SoundLibCategoryInitFromConfig(int32_t record);
// 1 when bus b is below the bus count and its record is active.
uint32_t SoundLibBusIsActive(int32_t bus);
// [SoundEffectPresetOf] The preset number of published preset k; -1 (logged)
// for an index outside 0..31 or a preset that is not configured.
int32_t SoundLibEffectEntryWord(int32_t index);
// [SoundBusSetLevel] Stores the base volume of an active record; 0, or kSoundLibBadCategory.
uint32_t SoundLibCategorySetVolume(int32_t record, float volume);
// Stores the extra volume of an active record; 0, or kSoundLibBadCategory.
uint32_t SoundLibCategorySetExtra(int32_t record, float volume);
// [SoundBusLevel] The base volume; 0.0 for a record that is not valid.
float SoundLibCategoryGetVolume(int32_t record);
// [SoundBusTotalOffset] fade value + extra volume + volume; 0.0 when not valid.
float SoundLibCategoryOwnVolume(int32_t record);
// [SoundBusParent] The parent index of the record's definition; kSoundLibBadCategory.
int32_t SoundLibCategoryGetParent(int32_t record);

// [SoundBusFadeUpdate] Moves every running ramp and fade on by `elapsed`; 0.
uint32_t SoundLibCategoryTick(int32_t elapsed);

// [SoundBusChainWalk] Sums the chain from `record` to its root into the
// SoundLibCategorySum at `sum`; kSoundLibBadCategory (the sums unwritten)
// when a record on the way is not valid, the chain holds more than 32 links
// or it loops (more than 68 steps).
uint32_t SoundLibCategoryChainSum(int32_t record, uint32_t sum);
// [SoundBusChainMuted] 1 when a record of the chain has faded out, else 0
// (also for a chain that meets a record that is not valid, or loops).
uint32_t SoundLibCategoryChainFaded(int32_t record);
// [SoundEffectBusChainMuted] The faded test from the record of an active bus; 0 otherwise.
uint32_t SoundLibBusFaded(int32_t bus);
// [SoundEffectBusChainLevel] The chain's volume sum from an active bus; 0.0 when the walk fails.
float SoundLibBusChainVolume(int32_t bus);
// [SoundEffectBusPresetChanged] The changed word of an active bus, then cleared; 0 otherwise.
uint32_t SoundLibBusTakeChanged(int32_t bus);
