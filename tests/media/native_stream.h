// Native-format streams for the player tests, made from ffmpeg's encoder: its
// blocks rewritten into this library's scale words, and the same blocks under
// a header with a loop record.
#pragma once

#include <cstdint>
#include <string>

namespace qvr1::testing {

// ffmpeg's blocks carry the step itself in their scale word, this library's
// streams the step less one (an all-zero block keeps its scale 0): the same
// stream in this library's terms.
std::string StepLessOne(std::string stream);

// The data offset of a native stream (its header is that many bytes plus 4).
uint32_t NativeDataOffset(const std::string& stream);

// The stream's blocks under a 48-byte version-3 header that loops from block
// `start` to block `end` (counted per channel; the loop's samples are 32 per block).
std::string WithLoop(const std::string& stream, uint32_t channels, uint32_t start, uint32_t end);

}  // namespace qvr1::testing
