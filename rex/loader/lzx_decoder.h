// Decodes one LZX stream (32 KB frames, no reset interval) with libmspack's decoder.
#pragma once

#include <cstdint>
#include <span>

namespace rex::loader {

// Fills `output` exactly from `input`. Returns 0 on success, else the decoder's
// error code (3 read error: the input ends early, 11 corrupt data, ...), or -1
// when the window size is out of the decoder's range.
int DecodeLzx(std::span<const uint8_t> input, uint32_t window_bits, std::span<uint8_t> output);

}  // namespace rex::loader
