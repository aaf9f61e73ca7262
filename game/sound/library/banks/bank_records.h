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
  uint8_t marker;        // must be 0
  uint8_t versionMajor;  // must be 2
  uint8_t versionMinor;  // must be 1
  uint8_t unread[5];
  rex::be<uint32_t> param;  // [bank value] carried in play records, not interpreted
  rex::be<int32_t> soundCount;
  rex::be<uint32_t> sampleOffset;      // the sample area, from the bank start
  rex::be<uint32_t> sampleTotal;       // charged to the library's sample budget
  rex::be<uint32_t> entryTableOffset;  // soundCount u32 offsets of the entries
};
REX_CHECK_OFFSET(SoundLibBankHeader, param, 8);
REX_CHECK_OFFSET(SoundLibBankHeader, soundCount, 12);
REX_CHECK_OFFSET(SoundLibBankHeader, sampleOffset, 16);
REX_CHECK_OFFSET(SoundLibBankHeader, sampleTotal, 20);
REX_CHECK_OFFSET(SoundLibBankHeader, entryTableOffset, 24);
REX_CHECK_SIZE(SoundLibBankHeader, 28);

// The play parameters of one sound [parameter record]. The comments give the
// other names the bank's entry description uses for the same words.
struct SoundElement {
  rex::be<int32_t> nextEntry;  // next entry of the chain; negative: the entry after this one
  rex::be<float> baseVolume;   // dB [parameter A base]
  rex::be<float> levelOffset;  // dB, on the speaker matrix amplitude
  rex::be<int32_t> basePitch;  // [integer parameter base]
  rex::be<float> basePan;      // [parameter B base]
  rex::be<float> panA;
  rex::be<float> basePanC;      // [parameter C base]
  rex::be<int32_t> startDelay;  // ms; above 0 queues the start [play word]
  rex::be<float> panB;
  rex::be<uint32_t> word36;
  rex::be<float> filterA;         // 0..1
  rex::be<float> filterB;         // 0..1
  rex::be<int32_t> category;      // category bus 0..63
  rex::be<int32_t> defaultGroup;  // instance group when the caller gives none [default priority]
  rex::be<int32_t> effectBus;     // reverb send bus 0..3, negative none
  rex::be<float> sendLevel;       // dB
  rex::be<int32_t> priority;      // below 1000 scaled by the caller's factor [instance limit]
  rex::be<int32_t> probability;   // percent; 100 always plays
  rex::be<int32_t> sequencing;    // 1 stop at the first start, 2 at the first failure, 3 the next waits
  rex::be<uint32_t> flags;        // bit 0 pausable by the pause-all mode; bit 1 the voice's music flag
  rex::be<int32_t> fadeIn;        // envelope number
  rex::be<uint32_t> words84[3];
  rex::be<int32_t> fadeOut;     // envelope number
  rex::be<float> extraLevel;    // dB above the knee
  rex::be<int32_t> pitchRange;  // [integer parameter range]
  rex::be<float> volumeRange;   // dB [parameter A range]
  rex::be<float> panRange;      // [parameter B range]
  rex::be<float> panCRange;     // [parameter C range]
  rex::be<float> pitchScale;    // negative: unscaled
  rex::be<uint32_t> words124[4];
};
REX_CHECK_OFFSET(SoundElement, baseVolume, 4);
REX_CHECK_OFFSET(SoundElement, levelOffset, 8);
REX_CHECK_OFFSET(SoundElement, basePitch, 12);
REX_CHECK_OFFSET(SoundElement, basePan, 16);
REX_CHECK_OFFSET(SoundElement, panA, 20);
REX_CHECK_OFFSET(SoundElement, basePanC, 24);
REX_CHECK_OFFSET(SoundElement, startDelay, 28);
REX_CHECK_OFFSET(SoundElement, panB, 32);
REX_CHECK_OFFSET(SoundElement, filterA, 40);
REX_CHECK_OFFSET(SoundElement, filterB, 44);
REX_CHECK_OFFSET(SoundElement, category, 48);
REX_CHECK_OFFSET(SoundElement, defaultGroup, 52);
REX_CHECK_OFFSET(SoundElement, effectBus, 56);
REX_CHECK_OFFSET(SoundElement, sendLevel, 60);
REX_CHECK_OFFSET(SoundElement, priority, 64);
REX_CHECK_OFFSET(SoundElement, probability, 68);
REX_CHECK_OFFSET(SoundElement, sequencing, 72);
REX_CHECK_OFFSET(SoundElement, flags, 76);
REX_CHECK_OFFSET(SoundElement, fadeIn, 80);
REX_CHECK_OFFSET(SoundElement, fadeOut, 96);
REX_CHECK_OFFSET(SoundElement, extraLevel, 100);
REX_CHECK_OFFSET(SoundElement, pitchRange, 104);
REX_CHECK_OFFSET(SoundElement, volumeRange, 108);
REX_CHECK_OFFSET(SoundElement, panRange, 112);
REX_CHECK_OFFSET(SoundElement, panCRange, 116);
REX_CHECK_OFFSET(SoundElement, pitchScale, 120);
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
  uint8_t unread[12];
  rex::be<uint32_t> waveKind;        // kSoundWavePcm, kSoundWaveXma2, kSoundWaveWma; others have no channel count
  rex::be<uint32_t> variationFlags;  // kSoundVary*
  rex::be<uint32_t> dataLength;      // bytes of sample data
  rex::be<uint32_t> dataOffset;      // from the sample area
  rex::be<int32_t> formatMarker;     // above 0: a format record follows the element
  rex::be<uint32_t> regionA;         // bytes; the voice divides it by the format's block alignment
  rex::be<uint32_t> regionB;         // bytes; likewise (for WMA the packet-table offset)
  rex::be<uint32_t> word40;
  rex::be<int32_t> chainLength;  // entries one play walks; negative plays nothing
  SoundElement element;
  // The wave format record (sdk::audio::Xa2WaveFormat and its extension) follows when formatMarker > 0.
};
REX_CHECK_OFFSET(SoundLibSoundEntry, waveKind, 12);
REX_CHECK_OFFSET(SoundLibSoundEntry, variationFlags, 16);
REX_CHECK_OFFSET(SoundLibSoundEntry, dataLength, 20);
REX_CHECK_OFFSET(SoundLibSoundEntry, dataOffset, 24);
REX_CHECK_OFFSET(SoundLibSoundEntry, formatMarker, 28);
REX_CHECK_OFFSET(SoundLibSoundEntry, regionA, 32);
REX_CHECK_OFFSET(SoundLibSoundEntry, regionB, 36);
REX_CHECK_OFFSET(SoundLibSoundEntry, chainLength, 44);
REX_CHECK_OFFSET(SoundLibSoundEntry, element, 48);
REX_CHECK_SIZE(SoundLibSoundEntry, 188);
