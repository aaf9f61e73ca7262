/*
 * Turns a preset number into reverb parameters and sends them to the submix voice of an effect
 * bus. The bus's category record links to an effect entry, which holds the preset number; that
 * number picks a row of the table, the row becomes an I3DL2 record, and the SDK converts it to the
 * reverb's native form. The voices and the category records have to be set up before this has an
 * audible effect.
 */
#include "game/sound/library/core/reverb_presets.h"

#include "game/sound/library/config/categories.h"

#include <array>

#include "game/sound/library/core/sound_lib_state.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/audio/reverb/i3dl2_conversion.h"
#include "sdk/audio/reverb/reverb_records.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"

namespace audio = sdk::audio;

namespace {

// One table row, in the units of I3DL2: room, room_hf, reflections and reverb in hundredths of a
// decibel (-1000 is -10 dB), times and delays in seconds, diffusion and density in percent,
// hf_reference in hertz. The rows are initialised by position, so reordering the fields would
// silently change their meaning.
struct Preset {
  int32_t room, room_hf;
  float rolloff, decay_time, decay_hf_ratio;
  int32_t reflections;
  float reflections_delay;
  int32_t reverb;
  float reverb_delay, diffusion, density, hf_reference;
};

// In percent: at 100 the reverb puts out only the processed signal, with no dry sound mixed in.
constexpr float kWetDryMix = 100.0f;

// The standard environments of the I3DL2 guideline, in its order.
constexpr std::array<Preset, kSoundReverbPresetCount> kPresets = {{
    {-1000, -100, 0.0f, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 100.0f, 100.0f, 5000.0f},     // default
    {-1000, -100, 0.0f, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 100.0f, 100.0f, 5000.0f},     // generic
    {-1000, -6000, 0.0f, 0.17f, 0.10f, -1204, 0.001f, 207, 0.002f, 100.0f, 100.0f, 5000.0f},    // padded cell
    {-1000, -454, 0.0f, 0.40f, 0.83f, -1646, 0.002f, 53, 0.003f, 100.0f, 100.0f, 5000.0f},      // room
    {-1000, -1200, 0.0f, 1.49f, 0.54f, -370, 0.007f, 1030, 0.011f, 100.0f, 60.0f, 5000.0f},     // bathroom
    {-1000, -6000, 0.0f, 0.50f, 0.10f, -1376, 0.003f, -1104, 0.004f, 100.0f, 100.0f, 5000.0f},  // living room
    {-1000, -300, 0.0f, 2.31f, 0.64f, -711, 0.012f, 83, 0.017f, 100.0f, 100.0f, 5000.0f},       // stone room
    {-1000, -476, 0.0f, 4.32f, 0.59f, -789, 0.020f, -289, 0.030f, 100.0f, 100.0f, 5000.0f},     // auditorium
    {-1000, -500, 0.0f, 3.92f, 0.70f, -1230, 0.020f, -2, 0.029f, 100.0f, 100.0f, 5000.0f},      // concert hall
    {-1000, 0, 0.0f, 2.91f, 1.30f, -602, 0.015f, -302, 0.022f, 100.0f, 100.0f, 5000.0f},        // cave
    {-1000, -698, 0.0f, 7.24f, 0.33f, -1166, 0.020f, 16, 0.030f, 100.0f, 100.0f, 5000.0f},      // arena
    {-1000, -1000, 0.0f, 10.05f, 0.23f, -602, 0.020f, 198, 0.030f, 100.0f, 100.0f, 5000.0f},    // hangar
    {-1000, -4000, 0.0f, 0.30f, 0.10f, -1831, 0.002f, -1630, 0.030f, 100.0f, 100.0f, 5000.0f},  // carpeted hallway
    {-1000, -300, 0.0f, 1.49f, 0.59f, -1219, 0.007f, 441, 0.011f, 100.0f, 100.0f, 5000.0f},     // hallway
    {-1000, -237, 0.0f, 2.70f, 0.79f, -1214, 0.013f, 395, 0.020f, 100.0f, 100.0f, 5000.0f},     // stone corridor
    {-1000, -270, 0.0f, 1.49f, 0.86f, -1204, 0.007f, -4, 0.011f, 100.0f, 100.0f, 5000.0f},      // alley
    {-1000, -3300, 0.0f, 1.49f, 0.54f, -2560, 0.162f, -613, 0.088f, 79.0f, 100.0f, 5000.0f},    // forest
    {-1000, -800, 0.0f, 1.49f, 0.67f, -2273, 0.007f, -2217, 0.011f, 50.0f, 100.0f, 5000.0f},    // city
    {-1000, -2500, 0.0f, 1.49f, 0.21f, -2780, 0.300f, -2014, 0.100f, 27.0f, 100.0f, 5000.0f},   // mountains
    {-1000, -1000, 0.0f, 1.49f, 0.83f, -10000, 0.061f, 500, 0.025f, 100.0f, 100.0f, 5000.0f},   // quarry
    {-1000, -2000, 0.0f, 1.49f, 0.50f, -2466, 0.179f, -2514, 0.100f, 21.0f, 100.0f, 5000.0f},   // plain
    {-1000, 0, 0.0f, 1.65f, 1.50f, -1363, 0.008f, -1153, 0.012f, 100.0f, 100.0f, 5000.0f},      // parking lot
    {-1000, -1000, 0.0f, 2.81f, 0.14f, 429, 0.014f, 648, 0.021f, 80.0f, 60.0f, 5000.0f},        // sewer pipe
    {-1000, -4000, 0.0f, 1.49f, 0.10f, -449, 0.007f, 1700, 0.011f, 100.0f, 100.0f, 5000.0f},    // underwater
    {-1000, -600, 0.0f, 1.10f, 0.83f, -400, 0.005f, 500, 0.010f, 100.0f, 100.0f, 5000.0f},      // small room
    {-1000, -600, 0.0f, 1.30f, 0.83f, -1000, 0.010f, -200, 0.020f, 100.0f, 100.0f, 5000.0f},    // medium room
    {-1000, -600, 0.0f, 1.50f, 0.83f, -1600, 0.020f, -1000, 0.040f, 100.0f, 100.0f, 5000.0f},   // large room
    {-1000, -600, 0.0f, 1.80f, 0.70f, -1300, 0.015f, -800, 0.030f, 100.0f, 100.0f, 5000.0f},    // medium hall
    {-1000, -600, 0.0f, 1.80f, 0.70f, -2000, 0.030f, -1400, 0.060f, 100.0f, 100.0f, 5000.0f},   // large hall
    {-1000, -200, 0.0f, 1.30f, 0.90f, 0, 0.002f, 0, 0.010f, 100.0f, 75.0f, 5000.0f},            // plate
}};

// Both records share one guest stack block, so the guest address of each is the block's address
// plus its field offset.
struct PresetRecords {
  audio::Xa2ReverbI3dl2Parameters i3dl2;
  audio::Xa2ReverbParameters native;
};

}  // namespace

// Returns 0 whenever bus and preset are in range, even if the bus has no voice to receive the
// parameters.
int32_t SoundLibApplyReverbPreset(int32_t bus, int32_t preset) {
  // Runs before the table is indexed: preset 30 or bus 4 returns -1 and leaves the reverb as it
  // was. A negative preset passes here and becomes 0 on the next line, so the index is always 0 to
  // 29.
  if (bus < 0 || bus >= static_cast<int32_t>(kSoundEffectBusLimit) || preset >= kSoundReverbPresetCount) return -1;
  if (preset < 0) preset = 0;
  const Preset& p = kPresets[preset];
  rex::GuestLocal<PresetRecords> records;
  // The order here is that of the I3DL2 record, with the wet/dry mix ahead of the values from the
  // row.
  records->i3dl2 = {kWetDryMix,       p.room,        p.room_hf,           p.rolloff, p.decay_time,
                    p.decay_hf_ratio, p.reflections, p.reflections_delay, p.reverb,  p.reverb_delay,
                    p.diffusion,      p.density,     p.hf_reference};
  const uint32_t native = records.address() + offsetof(PresetRecords, native);
  audio::Xa2ReverbConvertI3dl2ToNative(records.address() + offsetof(PresetRecords, i3dl2), native);
  // A bus without a submix voice is skipped, and the converted parameters are dropped.
  if (const uint32_t submix = SoundLibStateBlock()->submix_voices[bus]; submix != 0) {
    // Calls the voice through its guest virtual table. The 0 is the index of the effect in the
    // voice's chain, so the reverb has to be the first effect there; committing now applies the
    // change without waiting for an operation set.
    rex::GuestVirtualCall<uint32_t>(submix, audio::kVoiceSetEffectParameters, 0u, native,
                                    static_cast<uint32_t>(sizeof(audio::Xa2ReverbParameters)), audio::kXa2CommitNow);
  }
  return 0;
}

// An inactive bus passes -1, which the function above turns into preset 0, so its voice still
// receives the default reverb instead of keeping old parameters. An entry holding a number above
// 29 gives -1 and changes nothing.
int32_t SoundLibApplyBusPreset(int32_t bus) {
  const int32_t preset = SoundLibBusIsActive(bus) != 0
                             ? SoundLibEffectEntryWord((*gSoundLibCategories)[kSoundFirstBusRecord + bus].link)
                             : -1;
  return SoundLibApplyReverbPreset(bus, preset);
}

REX_FUNC(SoundLibApplyReverbPreset);
REX_FUNC(SoundLibApplyBusPreset);
