// The sound library's two blocks: the engine block (SoundLibState) with the
// wave and voice tables and the library's own audio engine, and the manager
// block (SoundManager) with the frame's values, the start requests, the level
// settings and the library's tables. Both come from the allocation hook at
// SoundLibInit; a non-null gSoundLibState marks the library as started.
#pragma once

#include <cstdint>

#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/config/duck_state.h"
#include "game/sound/library/config/sound_settings.h"
#include "game/sound/library/instances/instance_records.h"
#include "game/sound/library/play/play_table.h"
#include "game/sound/library/resources.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"
#include "sdk/audio/xa2_voice_records.h"

inline constexpr uint32_t kSoundStartRequests = 32;
inline constexpr uint32_t kSoundCategoryLevels = 64;

struct SoundLibState {
  rex::be<uint32_t> effectBusCount;  // in use: 4 when cleared, the bus count once the buses are made
  SoundLibResources resources;       // the wave registry and the voice pool
  rex::be<uint32_t> engine;          // the library's own audio engine
  rex::be<uint32_t> mastering_voice;
  rex::be<uint32_t> submixVoices[kSoundEffectBusLimit];
  rex::be<uint32_t> effects[kSoundEffectBusLimit];  // the reverb of each effect bus
  sdk::audio::Xa2DeviceDetails device;              // of device 0: the output sample rate
};
REX_CHECK_OFFSET(SoundLibState, resources, 4);
REX_CHECK_OFFSET(SoundLibState, engine, 146452);
REX_CHECK_OFFSET(SoundLibState, mastering_voice, 146456);
REX_CHECK_OFFSET(SoundLibState, submixVoices, 146460);
REX_CHECK_OFFSET(SoundLibState, effects, 146476);
REX_CHECK_OFFSET(SoundLibState, device, 146492);
REX_CHECK_SIZE(SoundLibState, 147560);

// Everything needed to start a voice; the same layout serves the update's
// per-frame voice parameters.
struct SoundStartRequest {
  rex::be<float> volume;  // linear
  rex::be<float> volumeDb;
  rex::be<float> pitch;  // pitch units
  rex::be<float> sendGain;
  rex::be<float> secondSend;
  rex::be<float> filterA;
  rex::be<float> filterB;
  rex::be<float> matrix[36];  // 6 destination channels by up to 6 source channels
  rex::be<uint32_t> stop;     // 1: stop this voice now
  rex::be<uint32_t> formatCode;
  rex::be<uint32_t> creationFlag;
  rex::be<uint32_t> regionA;
  rex::be<uint32_t> regionB;
  rex::be<int32_t> effectBus;
  rex::be<int32_t> slot;
  rex::be<int32_t> entryIndex;
  rex::be<int32_t> instanceIndex;
};
REX_CHECK_OFFSET(SoundStartRequest, matrix, 28);
REX_CHECK_OFFSET(SoundStartRequest, stop, 172);
REX_CHECK_OFFSET(SoundStartRequest, instanceIndex, 204);
REX_CHECK_SIZE(SoundStartRequest, 208);

// [SoundLibWorkBlock]
struct SoundManager {
  rex::be<int32_t> frameTime;   // ms of the last update, 16 at start
  rex::be<uint32_t> idCounter;  // the last instance id given
  rex::be<int32_t> outputMode;  // 1 at start
  rex::be<uint32_t> metering;   // [category metering flag] 1 at start
  rex::be<uint32_t> reserved16;
  rex::be<uint32_t> modeWordA;  // both passed to the play table's clock
  rex::be<uint32_t> modeWordB;
  rex::be<float> categoryLevels[kSoundCategoryLevels];  // [group levels]
  rex::be<uint32_t> categoryWords[kSoundCategoryLevels];
  SoundStartRequest startRequests[kSoundStartRequests];
  SoundLevelSettings levels;  // copied from the settings' general block
  rex::gptr<SoundLibSlotTable> slotTable;
  rex::gptr<SoundLibInstanceTable> instanceTable;
  rex::be<uint32_t> repeatGuard;  // a 4-byte block: the last pitch variation
  rex::gptr<SoundLibDuckState> duckState;
  rex::be<uint32_t> block7244;  // a 1-byte block
  rex::gptr<SoundLibCategoryConfig> settings;
  rex::gptr<SoundLibPlayTable> playTable;  // [pending-start list]
  rex::be<uint32_t> block7256;             // a 1-byte block
  rex::be<uint32_t> block7260;             // a 1-byte block
};
REX_CHECK_OFFSET(SoundManager, idCounter, 4);
REX_CHECK_OFFSET(SoundManager, outputMode, 8);
REX_CHECK_OFFSET(SoundManager, modeWordA, 20);
REX_CHECK_OFFSET(SoundManager, modeWordB, 24);
REX_CHECK_OFFSET(SoundManager, categoryLevels, 28);
REX_CHECK_OFFSET(SoundManager, categoryWords, 284);
REX_CHECK_OFFSET(SoundManager, startRequests, 540);
REX_CHECK_OFFSET(SoundManager, levels, 7196);
REX_CHECK_OFFSET(SoundManager, slotTable, 7228);
REX_CHECK_OFFSET(SoundManager, instanceTable, 7232);
REX_CHECK_OFFSET(SoundManager, repeatGuard, 7236);
REX_CHECK_OFFSET(SoundManager, duckState, 7240);
REX_CHECK_OFFSET(SoundManager, block7244, 7244);
REX_CHECK_OFFSET(SoundManager, settings, 7248);
REX_CHECK_OFFSET(SoundManager, playTable, 7252);
REX_CHECK_OFFSET(SoundManager, block7260, 7260);
REX_CHECK_SIZE(SoundManager, 7264);

// The engine block (0 while the library is not started) and the manager block.
REX_DECLARE_GLOBAL(rex::gptr<SoundLibState>, gSoundLibState);
REX_DECLARE_GLOBAL(rex::gptr<SoundManager>, gSoundLibWork);

// The blocks, or null.
inline SoundLibState* SoundLibStateBlock() { return *gSoundLibState ? gSoundLibState->get() : nullptr; }
inline SoundManager* SoundLibManager() { return *gSoundLibWork ? gSoundLibWork->get() : nullptr; }
