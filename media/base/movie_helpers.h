// Small memory and arithmetic helpers of the movie layer, shared by the movie
// handle, the demultiplexer and the video decoder.
#pragma once

#include <cstdint>

// Stores `value` into `count` consecutive 32-bit words from `destination` (big-endian); returns destination.
uint32_t MediaFillWords(uint32_t destination, uint32_t value, uint32_t count);
// Copies `count` bytes (the ranges do not overlap); returns destination.
uint32_t MediaMemCopy(uint32_t destination, uint32_t source, uint32_t count);
// (a × b) / c over a 64-bit product, truncated to 32 bits. A divisor of 0
// saturates: 0x80000000 when a and b differ in sign, else 0x7FFFFFFF.
int32_t MediaMulDiv(int32_t a, int32_t b, int32_t c);
// a × b / c in 64 bits, rounded half away from zero; a divisor of 0 saturates
// like MediaMulDiv's. Overflow of the product is not detected.
int64_t MediaMulDivRound64(int64_t a, int64_t b, int64_t c);
// The four bytes at `bytes` as a big-endian number; no alignment needed.
uint32_t MediaLoadBE32(uint32_t bytes);
// The n bytes at `address` as an unsigned number, most significant first
// (MediaReadBE) or last (MediaReadLE); n <= 0 gives 0, and of more than four
// bytes only the last four shifted in remain.
uint32_t MediaReadBE(uint32_t address, int32_t n);
uint32_t MediaReadLE(uint32_t address, int32_t n);
// end - start, in either order.
int32_t MediaPtrDiff(uint32_t start, uint32_t end);
