// Small helpers of the sound library: the sums and ratios its update combines
// levels and times with, the channel count of a wave format, and thin wrappers
// of the C runtime's memory functions. Single precision, each step rounded.
#pragma once

#include <cstdint>

// [SoundPanSum] (a + b) + c.
float SoundLibSum3(float a, float b, float c);
// [SoundLevelSum] s = (a + b) + c; s + extra when s is above knee.
float SoundLibSum3Knee(float a, float b, float c, float extra, float knee);
// [SoundPitchSum] x = float(i + j) + f; the f32 at `total` gains x, or
// scale x x when scale is not negative.
void SoundLibAccumulate(uint32_t total, int32_t i, int32_t j, float f, float scale);
// 1.0 when a <= 0 or a < b, else min(1.0, (1 / a) x b).
float SoundLibProgress(int32_t a, int32_t b);
// 0.0 when a <= 0 or a < b, else 1 - (1 / a) x b (0.0 when that product passes 1).
float SoundLibRemaining(int32_t a, int32_t b);
// [SoundFormatChannels] The channel count of the format record for wave
// kinds 1, 8 and 10 with a record, else -1.
int32_t SoundLibFormatChannels(uint32_t wave_kind, uint32_t format);
void SoundLibMemCopy(uint32_t destination, uint32_t source, uint32_t count);
void MemFillThunk(uint32_t destination, int32_t value, uint32_t count);
// 1 when the word at `address` is not 0, else 0.
uint32_t TestWordNonZero(uint32_t address);
// Float +0 = 0.0 and word +16 = 0 of a record.
void SoundLibZeroLevelWord(uint32_t record);
