// The tunes the test game data's streams play: each stream entry gets a
// melody of short notes around a key note of its own (one of twelve, a whole
// tone apart from 220 Hz), so that a listener, or a test over the program's
// sound output, tells which stream plays. The melody's other notes lie an odd
// number of semitones from its key note, so no note of one tune sits on
// another tune's key note. Stored as 16-bit mono RIFF WAVE files, as the
// stream player reads them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qvr1::testing {

inline constexpr uint32_t kStreamTuneRate = 48000;
// The length of one note of a tune.
inline constexpr double kStreamTuneNoteSeconds = 0.2;

// The key note in Hz of the tune at stream entry `entry`.
double StreamTuneKeyHz(int32_t entry);

// The tune of stream entry `entry`, `seconds` long (its melody repeated), as a wave file.
std::vector<uint8_t> StreamTuneWaveFile(int32_t entry, double seconds);
// The length of a looping tune: eight times its melody, so that its loop ends
// past what a stream channel's player reads ahead of a file's start before it
// knows the loop (its input ring, some 270 KB), where a loop would not come round.
inline constexpr double kStreamTuneLoopSeconds = 12.8;
// The tune as a stream of the media library's native format, `kStreamTuneLoopSeconds`
// long, that loops over the whole tune, as music does: it plays until its screen stops it.
std::vector<uint8_t> StreamTuneLoopFile(int32_t entry);

// A RIFF WAVE file of 16-bit mono samples at `rate`.
std::vector<uint8_t> MonoWaveFile(std::span<const int16_t> samples, uint32_t rate);

}  // namespace qvr1::testing
