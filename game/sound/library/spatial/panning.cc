/*
 * Spreads a source channel over six speakers. SoundLibPanGains makes one row: it finds the pair of
 * speakers around the angle, pulls the angle towards the pair's middle by the spread, shares the
 * energy with the opposite pair, then folds or centres the result. The mono, stereo and
 * six-channel routines call it on the shared gSoundLibSpeakerLayout, once per source channel.
 * SoundLibPanMatrix chooses among these by channel count and fills the LFE column last, because
 * each pan clears it.
 */
#include "game/sound/library/spatial/panning.h"

#include <array>

#include "game/core/math/guest_float.h"
#include "game/sound/library/config/speaker_layout.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace gf = qvr1::gf;

namespace {

// The index of a speaker in the angle tables and in a gain row, and of a channel in the rows of a
// six-channel source.
enum Speaker { kFl = 0, kFr = 1, kC = 2, kLfe = 3, kSl = 4, kSr = 5 };

constexpr float kHalfPi = static_cast<float>(1.5707963267948966);
constexpr int32_t kRowBytes = 6 * 4;
constexpr std::array<float, 6> kChannelAngles = {-30.0f, 30.0f, 0.0f, 0.0f, -110.0f, 110.0f};

struct Segment {
  Speaker start, end;  // the ring's order
  Speaker a, b;        // the pair panned between
  Speaker a_mirror, b_mirror;
};
// Indexed by the result of SoundLibPanFindSegment. Each entry names all four corner speakers once,
// so a pan sets every one of them and leaves no old gain behind. The mirrors lie across the room:
// rear for front, left for right.
constexpr std::array<Segment, 4> kSegments = {{
    {kFl, kFr, kFl, kFr, kSl, kSr},
    {kFr, kSr, kFr, kSr, kFl, kSl},
    {kSr, kSl, kSl, kSr, kFl, kFr},
    {kSl, kFl, kFl, kSl, kFr, kSr},
}};

const SoundLibSpeakerLayout& Layout(uint32_t layout) { return *rex::GuestPtr<SoundLibSpeakerLayout>(layout); }

// The equal-power pan curve: sin(x pi / 2) inside (0, 1).
float ClampSin(float x) {
  if (!(x < 1.0f)) return 1.0f;
  if (x <= 0.0f) return 0.0f;
  return SoundLibSin(x * kHalfPi);
}

// The root of 1 - g g inside (0, 1).
float CosPart(float g) {
  if (!(g < 1.0f)) return 0.0f;
  if (g <= 0.0f) return 1.0f;
  // The partner of ClampSin: the squares of the two add up to 1, as with 0.6 and 0.8, so splitting
  // a gain between them keeps its energy.
  return SoundLibSqrt(-gf::Fma(g, g, -1.0f));
}

// The surround speaker's energy joins the front speaker at its place.
void Fold(rex::be<float>* row, Speaker front, Speaker surround, float floor) {
  float surround_level = SoundLibAmplitudeToLevel(row[surround]) + SoundLibGetLevelOffset();
  const float front_level = SoundLibAmplitudeToLevel(row[front]);
  // The clamp comes after the offset, which can itself push the level below the floor.
  if (surround_level < floor) surround_level = floor;
  row[front] = SoundLibLevelToAmplitude(SoundLibLevelSum(front_level, surround_level));
  // The front speaker now carries this energy; leaving it here would count it twice.
  row[surround] = 0.0f;
}

// The front image moves by energy from the FL/FR pair to an FL-C-FR pan as the weight grows.
void Centre(rex::be<float>* row, const SoundLibSpeakerLayout& layout, float azimuth, float weight) {
  // The centre pan gets c1 and the old pair keeps c2. At weight 1.0 the pair's old gains are gone
  // and only the pan through the centre is left.
  const float c1 = ClampSin(weight);
  const float c2 = CosPart(c1);
  const float fl = row[kFl] * c2;
  const float fr = row[kFr] * c2;
  const float a0 = SoundLibWrapDegrees(azimuth);
  const float p0 = layout.angles[kFl], p1 = layout.angles[kFr];
  float y, left = 0.0f, right = 0.0f;
  // Left of centre. With FL at 330 and the azimuth at 350, width is 30 and off is 20, so FL gets
  // sin(30 degrees) = 0.5 and C gets sin(60 degrees) = 0.87, both times c1.
  if (a0 > p1) {
    const float width = kSoundFullCircle - p0;
    const float off = a0 - p0;
    const float r = 1.0f / width;
    const float x = (width - off) * r;
    y = r * off;
    left = ClampSin(x) * c1;
  } else {
    const float off = p1 - a0;
    const float r = 1.0f / p1;
    const float x = (p1 - off) * r;
    y = r * off;
    right = ClampSin(x) * c1;
  }
  // Two signals meet in one speaker, so their powers are added and not their amplitudes.
  row[kFl] = SoundLibSqrt(gf::Fma(left, left, fl * fl));
  row[kFr] = SoundLibSqrt(gf::Fma(right, right, fr * fr));
  row[kC] = ClampSin(y) * c1;
}

uint32_t Row(uint32_t matrix, int32_t row) { return matrix + static_cast<uint32_t>(row * kRowBytes); }

}  // namespace

int32_t SoundLibPanFindSegment(uint32_t layout, float angle) {
  const auto& p = Layout(layout).angles;
  const float a = SoundLibWrapDegrees(angle);
  // The tests rely on the order FR, SR, SL, FL going up from 0 degrees. The front segment crosses
  // 0 and so needs two tests. With speakers at 30, 110, 250 and 330, the angle 350 gives 0, 70
  // gives 1, 180 gives 2 and 300 gives 3.
  if (a <= p[kFr]) return 0;
  if (a < p[kSr]) return 1;
  if (a >= p[kFl]) return 0;
  if (a <= p[kSl]) return 2;
  return 3;
}

float SoundLibPanSegmentFraction(uint32_t layout, int32_t segment, int32_t speaker, float angle) {
  if (segment < 0 || segment > 3) return 0.0f;
  const auto& p = Layout(layout).angles;
  const float start = p[kSegments[segment].start], end = p[kSegments[segment].end];
  // Wrapping makes the front segment from 330 to 30 a span of 60. The angle 345 is then 15 from FL
  // and 45 from FR, which gives fractions of 0.75 and 0.25.
  const float span = SoundLibWrapDegrees(end - start);
  const float off =
      speaker == kSegments[segment].start ? SoundLibWrapDegrees(angle - start) : SoundLibWrapDegrees(end - angle);
  if (span == 0.0f) return 0.0f;
  return (span - off) / span;
}

void SoundLibPanGains(uint32_t layout, float azimuth, float spread, float center_weight, uint32_t row_address) {
  const SoundLibSpeakerLayout& l = Layout(layout);
  auto* row = rex::GuestPtr<rex::be<float>>(row_address);
  const auto& q = l.position_presets[l.current];
  row[kLfe] = 0.0f;
  // Both front speakers at one position leave no direction to pan in, so azimuth and spread are
  // ignored.
  if (q[kFl] == 0 && q[kFr] == 0) {
    row[kSl] = row[kSr] = row[kC] = 0.0f;
    row[kFl] = row[kFr] = kSoundPanMonoLevel;
    return;
  }
  float a = SoundLibWrapDegrees(azimuth);
  float s = spread;
  if (s < 0.0f) {
    s = -s;
    // Front and back change places while left and right stay: 30 becomes 150, and 330 becomes 210.
    a = a <= kSoundHalfCircle ? kSoundHalfCircle - a : 540.0f - a;
  }
  const int32_t j = SoundLibPanFindSegment(layout, a);
  float mid = l.segments[j].mid;
  // For a segment middle of 0 and an angle of 350, the extra turn makes the difference 10 and not
  // -350.
  if (a > kSoundHalfCircle && mid < kSoundHalfCircle) mid = mid + kSoundFullCircle;
  const float d = SoundLibWrapDegreesSigned(mid - a);
  // A spread of 1.0 keeps the angle. A spread of 0.0 moves it to the segment's middle, where both
  // speakers of the pair are equally loud.
  const float b = SoundLibWrapDegrees(gf::Fma(1.0f - s, d, a));
  const float t = 0.5f * (s + 1.0f);
  // At spread 1.0 g1 is 1 and g2 is 0, so only the enclosing pair plays. At 0.0 both are about
  // 0.707, and the opposite pair is as loud as the near one.
  const float g1 = ClampSin(t);
  const float g2 = CosPart(g1);
  const Segment& segment = kSegments[j];
  const float ga = ClampSin(SoundLibPanSegmentFraction(layout, j, segment.a, b));
  const float gb = ClampSin(SoundLibPanSegmentFraction(layout, j, segment.b, b));
  row[segment.a] = ga * g1;
  row[segment.b] = gb * g1;
  row[segment.a_mirror] = ga * g2;
  row[segment.b_mirror] = gb * g2;
  const float floor = SoundLibGetLevelFloor();
  // Equal position presets mean that the surround stands where the front speaker does.
  if (q[kFl] == q[kSl]) Fold(row, kFl, kSl, floor);
  if (q[kFr] == q[kSr]) Fold(row, kFr, kSr, floor);
  // The centre speaker joins only for a sound in the front segment and a layout whose left
  // surround was not folded.
  if (q[kFl] != q[kSl] && center_weight > 0.0f && j == 0) {
    Centre(row, l, azimuth, center_weight);
  } else {
    row[kC] = 0.0f;
  }
  for (int32_t column = 0; column < 6; ++column) {
    if (row[column] < 0.0f) row[column] = 0.0f;
  }
}

uint32_t SoundLibPanMono(float azimuth, float spread, float center_weight, uint32_t row) {
  SoundLibPanGains(gSoundLibSpeakerLayout.address(), azimuth, spread, center_weight, row);
  return kSoundLibOk;
}

uint32_t SoundLibPanStereo(float azimuth, float stereo_angle, float spread, float center_weight, uint32_t matrix) {
  // Only two rows are panned below, so the other four have to be cleared here.
  for (int32_t i = 0; i < 36; ++i) rex::Store<float>(matrix + 4u * static_cast<uint32_t>(i), 0.0f);
  const uint32_t layout = gSoundLibSpeakerLayout.address();
  // The channels start 30 degrees to either side: azimuth 90 with a stereo angle of 10 puts them
  // at 50 and 130.
  SoundLibPanGains(layout, (azimuth - 30.0f) - stereo_angle, spread, center_weight, Row(matrix, 0));
  SoundLibPanGains(layout, 30.0f + (azimuth + stereo_angle), spread, center_weight, Row(matrix, 1));
  return kSoundLibOk;
}

uint32_t SoundLibPanMultichannel(float azimuth, float spread, float center_weight, uint32_t matrix) {
  const uint32_t layout = gSoundLibSpeakerLayout.address();
  for (int32_t k = 0; k < 6; ++k) {
    SoundLibPanGains(layout, kChannelAngles[k] + azimuth, spread, center_weight, Row(matrix, k));
  }
  // The loop panned the LFE channel like the others; its row is dropped here, so that channel
  // reaches no main speaker.
  for (int32_t column = 0; column < 6; ++column) rex::Store<float>(Row(matrix, kLfe) + 4u * column, 0.0f);
  return kSoundLibOk;
}

uint32_t SoundLibPanMatrix(int32_t channels, float azimuth, float stereo_angle, float spread, float center_weight,
                           float lfe_level, uint32_t matrix) {
  if (channels < 1 || matrix == 0) return kSoundLibFailed;
  if (channels == 1) {
    // A mono source is panned once, and the same row is copied to all six.
    rex::GuestLocal<std::array<rex::be<float>, 6>> row;
    SoundLibPanGains(gSoundLibSpeakerLayout.address(), azimuth, spread, center_weight, row.address());
    for (int32_t k = 0; k < 6; ++k) *rex::GuestPtr<std::array<rex::be<float>, 6>>(Row(matrix, k)) = *row;
  } else if (channels == 2) {
    SoundLibPanStereo(azimuth, stereo_angle, spread, center_weight, matrix);
  } else {
    SoundLibPanMultichannel(azimuth, spread, center_weight, matrix);
  }
  // Must follow the panning, which sets this column to 0.0. The LFE row of a six-channel source
  // gets its only gain here.
  for (int32_t k = 0; k < 6; ++k) rex::Store<float>(Row(matrix, k) + 4u * kLfe, lfe_level);
  return kSoundLibOk;
}

REX_FUNC(SoundLibPanGains);
REX_FUNC(SoundLibPanFindSegment);
REX_FUNC(SoundLibPanSegmentFraction);
REX_FUNC(SoundLibPanMono);
REX_FUNC(SoundLibPanStereo);
REX_FUNC(SoundLibPanMultichannel);
REX_FUNC(SoundLibPanMatrix);
