// The sound library's two blocks: the engine block (SoundLibState) with the
// wave and voice tables and the library's own audio engine, and the manager
// block (SoundManager) with the frame's values, the start requests, the level
// settings and the library's tables. Both come from the allocation hook at
// SoundLibInit; a non-null engine block word marks the library as started.
#pragma once

#include <cstdint>

#include "game/sound/library/banks/slot_table.h"
#include "game/sound/library/config/duck_state.h"
#include "game/sound/library/config/sound_settings.h"
#include "game/sound/library/instances/instance_records.h"
#include "game/sound/library/instances/play_table.h"
#include "game/sound/library/resources.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"
#include "sdk/audio/xa2_voice_records.h"

inline constexpr uint32_t kSoundStartRequests = 32;
inline constexpr uint32_t kSoundCategoryLevels = 64;

struct SoundLibState {
  rex::be<uint32_t> effect_bus_count;  // in use: 4 when cleared, the bus count once the buses are made
  SoundLibResources resources;         // the wave registry and the voice pool
  rex::be<uint32_t> engine;            // the library's own audio engine
  rex::be<uint32_t> mastering_voice;
  rex::be<uint32_t> submix_voices[kSoundEffectBusLimit];
  rex::be<uint32_t> effects[kSoundEffectBusLimit];  // the reverb of each effect bus
  sdk::audio::Xa2DeviceDetails device;              // of device 0: the output sample rate
};
REX_CHECK_OFFSET(SoundLibState, resources, 4);
REX_CHECK_OFFSET(SoundLibState, engine, 146452);
REX_CHECK_OFFSET(SoundLibState, mastering_voice, 146456);
REX_CHECK_OFFSET(SoundLibState, submix_voices, 146460);
REX_CHECK_OFFSET(SoundLibState, effects, 146476);
REX_CHECK_OFFSET(SoundLibState, device, 146492);
REX_CHECK_SIZE(SoundLibState, 147560);

// Everything needed to start a voice; the same layout serves the update's
// per-frame voice parameters.
struct SoundStartRequest {
  rex::be<float> volume;  // linear
  rex::be<float> volume_db;
  rex::be<float> pitch;  // pitch units
  rex::be<float> send_gain;
  rex::be<float> second_send;
  rex::be<float> filter_a;
  rex::be<float> filter_b;
  rex::be<float> matrix[36];  // 6 destination channels by up to 6 source channels
  rex::be<uint32_t> stop;     // 1: stop this voice now
  rex::be<uint32_t> format_code;
  rex::be<uint32_t> creation_flag;
  rex::be<uint32_t> region_a;
  rex::be<uint32_t> region_b;
  rex::be<int32_t> effect_bus;
  rex::be<int32_t> slot;
  rex::be<int32_t> entry_index;
  rex::be<int32_t> instance_index;
};
REX_CHECK_OFFSET(SoundStartRequest, matrix, 28);
REX_CHECK_OFFSET(SoundStartRequest, stop, 172);
REX_CHECK_OFFSET(SoundStartRequest, instance_index, 204);
REX_CHECK_SIZE(SoundStartRequest, 208);

// [SoundLibWorkBlock]
struct SoundManager {
  rex::be<int32_t> frame_time;   // ms of the last update, 16 at start
  rex::be<uint32_t> id_counter;  // the last instance id given
  rex::be<int32_t> output_mode;  // 1 at start
  rex::be<uint32_t> metering;    // [category metering flag] 1 at start
  rex::be<uint32_t> unused_16;
  rex::be<uint32_t> mode_word_a;  // both passed to the play table's clock
  rex::be<uint32_t> mode_word_b;
  rex::be<float> category_levels[kSoundCategoryLevels];  // [group levels]
  rex::be<uint32_t> category_words[kSoundCategoryLevels];
  SoundStartRequest start_requests[kSoundStartRequests];
  SoundLevelSettings levels;  // copied from the settings' general block
  rex::gptr<SoundLibSlotTable> slot_table;
  rex::gptr<SoundLibInstanceTable> instance_table;
  rex::be<uint32_t> repeat_guard;  // a 4-byte block: the last pitch variation
  rex::gptr<SoundLibDuckState> duck_state;
  rex::be<uint32_t> small_block_a;  // a 1-byte block
  rex::gptr<SoundLibCategoryConfig> settings;
  rex::gptr<SoundLibPlayTable> play_table;  // [pending-start list]
  rex::be<uint32_t> small_block_b;          // a 1-byte block
  rex::be<uint32_t> small_block_c;          // a 1-byte block
};
REX_CHECK_OFFSET(SoundManager, id_counter, 4);
REX_CHECK_OFFSET(SoundManager, output_mode, 8);
REX_CHECK_OFFSET(SoundManager, mode_word_a, 20);
REX_CHECK_OFFSET(SoundManager, mode_word_b, 24);
REX_CHECK_OFFSET(SoundManager, category_levels, 28);
REX_CHECK_OFFSET(SoundManager, category_words, 284);
REX_CHECK_OFFSET(SoundManager, start_requests, 540);
REX_CHECK_OFFSET(SoundManager, levels, 7196);
REX_CHECK_OFFSET(SoundManager, slot_table, 7228);
REX_CHECK_OFFSET(SoundManager, instance_table, 7232);
REX_CHECK_OFFSET(SoundManager, repeat_guard, 7236);
REX_CHECK_OFFSET(SoundManager, duck_state, 7240);
REX_CHECK_OFFSET(SoundManager, small_block_a, 7244);
REX_CHECK_OFFSET(SoundManager, settings, 7248);
REX_CHECK_OFFSET(SoundManager, play_table, 7252);
REX_CHECK_OFFSET(SoundManager, small_block_c, 7260);
REX_CHECK_SIZE(SoundManager, 7264);

// The two words that hold the blocks, the manager's right after the engine's.
struct SoundLibBlocks {
  rex::gptr<SoundLibState> state;  // [gSoundLibState] 0 while the library is not started
  rex::gptr<SoundManager> work;    // [gSoundLibWork]
};
REX_CHECK_OFFSET(SoundLibBlocks, work, 4);
REX_CHECK_SIZE(SoundLibBlocks, 8);
REX_DECLARE_GLOBAL(SoundLibBlocks, gSoundLibBlocks);

// The blocks, or null.
inline SoundLibState* SoundLibStateBlock() { return gSoundLibBlocks->state ? gSoundLibBlocks->state.get() : nullptr; }
inline SoundManager* SoundLibManager() { return gSoundLibBlocks->work ? gSoundLibBlocks->work.get() : nullptr; }
