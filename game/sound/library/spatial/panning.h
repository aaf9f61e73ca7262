// Speaker panning: the six amplitude gains (FL FR C LFE SL SR) of a source
// channel heard from an azimuth, by an equal-power pan between the two
// speakers of the layout that enclose it, a spread that shares the energy
// with the opposite speakers (a negative spread mirrors the azimuth front to
// back), a centre weight for the front image and the fold of a surround
// speaker into a front speaker that stands at its place; and the 6 x 6 gain
// matrices (row = source channel) of mono, stereo and six-channel sources.
#pragma once

#include <cstdint>

// The gain a single-position layout (both front speakers at 0 degrees) gives FL and FR.
inline constexpr float kSoundPanMonoLevel = 0.70710677f;

// Writes the six gains of a source channel at `azimuth` to `row` (6 f32).
void SoundLibPanGains(uint32_t layout, float azimuth, float spread, float center_weight, uint32_t row);
// The segment 0..3 (front, right, rear, left) that holds the angle.
int32_t SoundLibPanFindSegment(uint32_t layout, float angle);
// How close the angle lies to one speaker of the segment: 1.0 at the speaker,
// 0.0 at the segment's other end (0.0 for a bad segment or an empty one).
float SoundLibPanSegmentFraction(uint32_t layout, int32_t segment, int32_t speaker, float angle);
// The same on gSoundLibSpeakerLayout; 0.
uint32_t SoundLibPanMono(float azimuth, float spread, float center_weight, uint32_t row);
// The two rows of a stereo source, each channel `stereo_angle` further out; the rest 0.0; 0.
uint32_t SoundLibPanStereo(float azimuth, float stereo_angle, float spread, float center_weight, uint32_t matrix);
// Six rows, channel k at the default angle of speaker k plus the azimuth; the LFE row 0.0; 0.
uint32_t SoundLibPanMultichannel(float azimuth, float spread, float center_weight, uint32_t matrix);
// [SoundPanMatrix] The matrix of a source of `channels` channels with
// `lfe_level` in the LFE column of every row; kSoundLibFailed (nothing
// written) for fewer than 1 channel or a null matrix.
uint32_t SoundLibPanMatrix(int32_t channels, float azimuth, float stereo_angle, float spread, float center_weight,
                           float lfe_level, uint32_t matrix);
