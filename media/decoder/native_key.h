// The key stream of scrambled native streams: its three values derived from a
// text, and the choice of a stream's key from its header's version and flags,
// the library's key mode and the keys supplied to the decoder record and the
// library.
#pragma once

#include <cstdint>

// Derives (state, multiplier, increment) from `length` characters of `text`;
// all 0 for an absent text (0), the start values for a length of 0 or less.
void MediaAudioDeriveKey(uint32_t text, int32_t length, uint32_t state, uint32_t multiplier, uint32_t increment);
// Chooses the key of the decoder record's stream (its version and flags are in
// the record); 0, or -1 after a report when a key is supplied for a version-3
// stream in key mode 1. Each output is a u16.
int32_t MediaAudioSelectKey(uint32_t decoder, uint32_t sample_count, uint32_t state, uint32_t multiplier,
                            uint32_t increment);
