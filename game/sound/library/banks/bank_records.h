// The sound bank as the library reads it: a head, a table of entry offsets,
// one entry per sound with its play parameters (the element) and its wave
// format record, and a sample area. All values are big-endian; the library
// keeps pointers into the caller's bank and never copies or frees it.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

inline constexpr uint8_t kSoundBankMarker = 0;
inline constexpr uint8_t kSoundBankVersionMajor = 2;
inline constexpr uint8_t kSoundBankVersionMinor = 1;
// The sounds a slot holds (the wave handles of one slot).
inline constexpr int32_t kSoundBankMaxSounds = 2048;

// Wave kinds of an entry (the voice layer creates a voice by kind).
inline constexpr uint32_t kSoundWavePcm = 1;
inline constexpr uint32_t kSoundWaveXma2 = 8;
inline constexpr uint32_t kSoundWaveWma = 10;

struct SoundLibBankHeader {
  uint8_t marker;         // must be 0
  uint8_t version_major;  // must be 2
  uint8_t version_minor;  // must be 1
  uint8_t unused_3[5];
  rex::be<uint32_t> param;  // [bank value] carried in play records, not interpreted
  rex::be<int32_t> sound_count;
  rex::be<uint32_t> sample_offset;       // the sample area, from the bank start
  rex::be<uint32_t> sample_total;        // charged to the library's sample budget
  rex::be<uint32_t> entry_table_offset;  // sound_count u32 offsets of the entries
};
REX_CHECK_OFFSET(SoundLibBankHeader, param, 8);
REX_CHECK_OFFSET(SoundLibBankHeader, sound_count, 12);
REX_CHECK_OFFSET(SoundLibBankHeader, sample_offset, 16);
REX_CHECK_OFFSET(SoundLibBankHeader, sample_total, 20);
REX_CHECK_OFFSET(SoundLibBankHeader, entry_table_offset, 24);
REX_CHECK_SIZE(SoundLibBankHeader, 28);

// The play parameters of one sound [parameter record]. The comments give the
// other names the bank's entry description uses for the same words.
struct SoundElement {
  rex::be<int32_t> next_entry;  // next entry of the chain; negative: the entry after this one
  rex::be<float> base_volume;   // dB [parameter A base]
  rex::be<float> level_offset;  // dB, on the speaker matrix amplitude
  rex::be<int32_t> base_pitch;  // [integer parameter base]
  rex::be<float> base_pan;      // [parameter B base]
  rex::be<float> pan_a;
  rex::be<float> base_pan_c;     // [parameter C base]
  rex::be<int32_t> start_delay;  // ms; above 0 queues the start [play word]
  rex::be<float> pan_b;
  uint8_t unused_36[4];
  rex::be<float> filter_a;         // 0..1
  rex::be<float> filter_b;         // 0..1
  rex::be<int32_t> category;       // category bus 0..63
  rex::be<int32_t> default_group;  // instance group when the caller gives none [default priority]
  rex::be<int32_t> effect_bus;     // reverb send bus 0..3, negative none
  rex::be<float> send_level;       // dB
  rex::be<int32_t> priority;       // below 1000 scaled by the caller's factor [instance limit]
  rex::be<int32_t> probability;    // percent; 100 always plays
  rex::be<int32_t> sequencing;     // 1 stop at the first start, 2 at the first failure, 3 the next waits
  rex::be<uint32_t> flags;         // bit 0 pausable by the pause-all mode; bit 1 the voice's music flag
  rex::be<int32_t> fade_in;        // envelope number
  rex::be<uint32_t> unused_84[3];
  rex::be<int32_t> fade_out;     // envelope number
  rex::be<float> extra_level;    // dB above the knee
  rex::be<int32_t> pitch_range;  // [integer parameter range]
  rex::be<float> volume_range;   // dB [parameter A range]
  rex::be<float> pan_range;      // [parameter B range]
  rex::be<float> pan_c_range;    // [parameter C range]
  rex::be<float> pitch_scale;    // negative: unscaled
  rex::be<uint32_t> unused_124[4];
};
REX_CHECK_OFFSET(SoundElement, base_volume, 4);
REX_CHECK_OFFSET(SoundElement, level_offset, 8);
REX_CHECK_OFFSET(SoundElement, base_pitch, 12);
REX_CHECK_OFFSET(SoundElement, base_pan, 16);
REX_CHECK_OFFSET(SoundElement, pan_a, 20);
REX_CHECK_OFFSET(SoundElement, base_pan_c, 24);
REX_CHECK_OFFSET(SoundElement, start_delay, 28);
REX_CHECK_OFFSET(SoundElement, pan_b, 32);
REX_CHECK_OFFSET(SoundElement, filter_a, 40);
REX_CHECK_OFFSET(SoundElement, filter_b, 44);
REX_CHECK_OFFSET(SoundElement, category, 48);
REX_CHECK_OFFSET(SoundElement, default_group, 52);
REX_CHECK_OFFSET(SoundElement, effect_bus, 56);
REX_CHECK_OFFSET(SoundElement, send_level, 60);
REX_CHECK_OFFSET(SoundElement, priority, 64);
REX_CHECK_OFFSET(SoundElement, probability, 68);
REX_CHECK_OFFSET(SoundElement, sequencing, 72);
REX_CHECK_OFFSET(SoundElement, flags, 76);
REX_CHECK_OFFSET(SoundElement, fade_in, 80);
REX_CHECK_OFFSET(SoundElement, fade_out, 96);
REX_CHECK_OFFSET(SoundElement, extra_level, 100);
REX_CHECK_OFFSET(SoundElement, pitch_range, 104);
REX_CHECK_OFFSET(SoundElement, volume_range, 108);
REX_CHECK_OFFSET(SoundElement, pan_range, 112);
REX_CHECK_OFFSET(SoundElement, pan_c_range, 116);
REX_CHECK_OFFSET(SoundElement, pitch_scale, 120);
REX_CHECK_SIZE(SoundElement, 140);

inline constexpr uint32_t kSoundElementPausable = 1u << 0;
inline constexpr uint32_t kSoundElementMusic = 1u << 1;

// Variation flags of an entry: a random sign for the pitch (bit 0), the
// volume (bit 1), the pan (bit 2) and pan parameter C (bit 3).
inline constexpr uint32_t kSoundVaryPitchSign = 1u << 0;
inline constexpr uint32_t kSoundVaryVolumeSign = 1u << 1;
inline constexpr uint32_t kSoundVaryPanSign = 1u << 2;
inline constexpr uint32_t kSoundVaryPanCSign = 1u << 3;

struct SoundLibSoundEntry {
  uint8_t unused_0[12];
  rex::be<uint32_t> wave_kind;        // kSoundWavePcm, kSoundWaveXma2, kSoundWaveWma; others have no channel count
  rex::be<uint32_t> variation_flags;  // kSoundVary*
  rex::be<uint32_t> data_length;      // bytes of sample data
  rex::be<uint32_t> data_offset;      // from the sample area
  rex::be<int32_t> format_marker;     // above 0: a format record follows the element
  rex::be<uint32_t> region_a;         // bytes; the voice divides it by the format's block alignment
  rex::be<uint32_t> region_b;         // bytes; likewise (for WMA the packet-table offset)
  rex::be<uint32_t> unused_40;
  rex::be<int32_t> chain_length;  // entries one play walks; negative plays nothing
  SoundElement element;
  // The wave format record (sdk::audio::Xa2WaveFormat and its extension) follows when format_marker > 0.
};
REX_CHECK_OFFSET(SoundLibSoundEntry, wave_kind, 12);
REX_CHECK_OFFSET(SoundLibSoundEntry, variation_flags, 16);
REX_CHECK_OFFSET(SoundLibSoundEntry, data_length, 20);
REX_CHECK_OFFSET(SoundLibSoundEntry, data_offset, 24);
REX_CHECK_OFFSET(SoundLibSoundEntry, format_marker, 28);
REX_CHECK_OFFSET(SoundLibSoundEntry, region_a, 32);
REX_CHECK_OFFSET(SoundLibSoundEntry, region_b, 36);
REX_CHECK_OFFSET(SoundLibSoundEntry, chain_length, 44);
REX_CHECK_OFFSET(SoundLibSoundEntry, element, 48);
REX_CHECK_SIZE(SoundLibSoundEntry, 188);
