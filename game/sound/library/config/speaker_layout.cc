/*
 * Keeps the speaker angles in degrees and derives from them the arcs between neighbouring
 * speakers. Settings data goes into two preset tables, whole-degree positions and pan angles;
 * selecting a preset copies its pan angles into the current ones and derives the arcs again.
 * Positions have to be stored before the pan angles of the same preset, because storing the pan
 * angles compares the positions. The last three functions apply the same operations to the one
 * global layout.
 */
#include "game/sound/library/config/speaker_layout.h"

#include "game/core/math/guest_float.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(SoundLibSpeakerLayout, gSoundLibSpeakerLayout);

namespace gf = qvr1::gf;

namespace {

enum Speaker { kFl = 0, kFr = 1, kC = 2, kLfe = 3, kSl = 4, kSr = 5 };

// In Speaker order and signed, so left is negative; wrapping turns -30 into 330 and -110 into 250.
constexpr int32_t kDefaultPositions[kSoundSpeakers] = {-30, 30, 0, 0, -110, 110};
constexpr float kHalf = 0.5f;

SoundLibSpeakerLayout& Layout(uint32_t layout) { return *rex::GuestPtr<SoundLibSpeakerLayout>(layout); }

bool ValidPreset(int32_t index) { return index >= 0 && index < kSoundSpeakerPresets; }

// The middle is start plus half the span, wrapped because an arc can cross 0: start 330 with span
// 60 gives 360, which becomes 0.
void SetSpan(SoundLibSpan& segment, float start, float span) {
  segment.span = span;
  segment.mid = SoundLibWrapDegrees(gf::Fma(span, kHalf, start));
}

}  // namespace

uint32_t SoundLibSpeakerLayoutConstruct(uint32_t layout) {
  SoundLibSpeakerLayoutReset(layout);
  return layout;
}

// Derives before filling the presets, which take the wrapped angles for panning but the signed
// degrees for positions, so FL is 330 in one table and -30 in the other.
void SoundLibSpeakerLayoutReset(uint32_t layout) {
  SoundLibSpeakerLayout& l = Layout(layout);
  for (int32_t speaker = 0; speaker < kSoundSpeakers; ++speaker) {
    l.angles[speaker] = SoundLibWrapDegrees(static_cast<float>(kDefaultPositions[speaker]));
  }
  SoundLibSpeakerLayoutDerive(layout);
  for (int32_t preset = 0; preset < kSoundSpeakerPresets; ++preset) {
    for (int32_t speaker = 0; speaker < kSoundSpeakers; ++speaker) {
      l.pan_presets[preset][speaker] = l.angles[speaker];
      l.position_presets[preset][speaker] = kDefaultPositions[speaker];
    }
  }
  l.current = 0;
}

// Only the front arc crosses 0, so only it adds a full circle. The defaults 330, 30, 250 and 110
// give spans of 60, 80, 140 and 80, with middles 0, 70, 180 and 290. The spans are non-negative
// and total 360 only while FR <= SR <= SL <= FL holds for the wrapped angles.
void SoundLibSpeakerLayoutDerive(uint32_t layout) {
  SoundLibSpeakerLayout& l = Layout(layout);
  const float fl = l.angles[kFl], fr = l.angles[kFr], sl = l.angles[kSl], sr = l.angles[kSr];
  SetSpan(l.segments[0], fl, (fr + kSoundFullCircle) - fl);
  SetSpan(l.segments[1], fr, sr - fr);
  SetSpan(l.segments[2], sr, sl - sr);
  SetSpan(l.segments[3], sl, fl - sl);
  SetSpan(l.front_halves[0], fl, kSoundFullCircle - fl);
  // This half starts at 0, so FR's angle is itself the span and half of it needs no wrapping: 30
  // gives 15.
  l.front_halves[1].span = fr;
  l.front_halves[1].mid = fr * kHalf;
}

uint32_t SoundLibSpeakerLayoutSetAngles(uint32_t layout, float fl, float fr, float c, float sl, float sr) {
  SoundLibSpeakerLayout& l = Layout(layout);
  l.angles[kFl] = SoundLibWrapDegrees(fl);
  l.angles[kFr] = SoundLibWrapDegrees(fr);
  l.angles[kC] = SoundLibWrapDegrees(c);
  l.angles[kLfe] = SoundLibWrapDegrees(0.0f);
  l.angles[kSl] = SoundLibWrapDegrees(sl);
  l.angles[kSr] = SoundLibWrapDegrees(sr);
  SoundLibSpeakerLayoutDerive(layout);
  return kSoundLibOk;
}

// A bad index returns before anything changes. The LFE angle is not passed on, since the setter
// writes it as 0.
uint32_t SoundLibSpeakerLayoutSelect(uint32_t layout, int32_t index) {
  if (!ValidPreset(index)) return kSoundLibBadOutputMode;
  SoundLibSpeakerLayout& l = Layout(layout);
  l.current = index;
  const auto& row = l.pan_presets[index];
  return SoundLibSpeakerLayoutSetAngles(layout, row[kFl], row[kFr], row[kC], row[kSl], row[kSr]);
}

uint32_t SoundLibSpeakerLayoutStorePanAngles(uint32_t layout, int32_t index, float fl, float fr, float c, float sl,
                                             float sr) {
  if (!ValidPreset(index)) return kSoundLibBadOutputMode;
  SoundLibSpeakerLayout& l = Layout(layout);
  auto& row = l.pan_presets[index];
  row[kFl] = SoundLibWrapDegrees(fl);
  row[kFr] = SoundLibWrapDegrees(fr);
  row[kC] = SoundLibWrapDegrees(c);
  row[kLfe] = SoundLibWrapDegrees(0.0f);
  row[kSl] = SoundLibWrapDegrees(sl);
  row[kSr] = SoundLibWrapDegrees(sr);
  const auto& positions = l.position_presets[index];
  // Compares the whole-degree positions, not the pan angles: with SL and FL both at position -30,
  // SL takes FL's pan angle whatever was passed for it, and the SL-FL arc gets span 0 once the
  // preset is selected.
  if (positions[kSl] == positions[kFl]) row[kSl] = row[kFl];
  if (positions[kSr] == positions[kFr]) row[kSr] = row[kFr];
  return kSoundLibOk;
}

uint32_t SoundLibSpeakerLayoutStorePositions(uint32_t layout, int32_t index, int32_t fl, int32_t fr, int32_t c,
                                             int32_t sl, int32_t sr) {
  if (!ValidPreset(index)) return kSoundLibBadOutputMode;
  auto& row = Layout(layout).position_presets[index];
  row[kFl] = fl;
  row[kFr] = fr;
  row[kC] = c;
  row[kLfe] = 0;
  row[kSl] = sl;
  row[kSr] = sr;
  return kSoundLibOk;
}

uint32_t SoundLibSetSpeakerPanAngles(int32_t index, float fl, float fr, float c, float sl, float sr) {
  return SoundLibSpeakerLayoutStorePanAngles(gSoundLibSpeakerLayout.address(), index, fl, fr, c, sl, sr);
}

uint32_t SoundLibSelectSpeakerLayout(int32_t index) {
  return SoundLibSpeakerLayoutSelect(gSoundLibSpeakerLayout.address(), index);
}

uint32_t SoundLibSetSpeakerPositions(int32_t index, int32_t fl, int32_t fr, int32_t c, int32_t sl, int32_t sr) {
  return SoundLibSpeakerLayoutStorePositions(gSoundLibSpeakerLayout.address(), index, fl, fr, c, sl, sr);
}

REX_FUNC(SoundLibSpeakerLayoutConstruct);
REX_FUNC(SoundLibSpeakerLayoutReset);
REX_FUNC(SoundLibSpeakerLayoutDerive);
REX_FUNC(SoundLibSpeakerLayoutSetAngles);
REX_FUNC(SoundLibSpeakerLayoutSelect);
REX_FUNC(SoundLibSpeakerLayoutStorePanAngles);
REX_FUNC(SoundLibSpeakerLayoutStorePositions);
REX_FUNC(SoundLibSetSpeakerPanAngles);
REX_FUNC(SoundLibSelectSpeakerLayout);
REX_FUNC(SoundLibSetSpeakerPositions);
