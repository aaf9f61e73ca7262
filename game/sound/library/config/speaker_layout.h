// The speaker layout: the current angle of each of the six speakers (FL FR C
// LFE SL SR, degrees clockwise from ahead, wrapped into [0, 360)), the four
// segments of the speaker ring and the halves of the front one, and ten
// presets that the settings' output modes fill and the output-mode parameter
// selects.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kSoundSpeakerPresets = 10;
inline constexpr int32_t kSoundSpeakers = 6;

struct SoundLibSpan {
  rex::be<float> span;
  rex::be<float> mid;
};
REX_CHECK_SIZE(SoundLibSpan, 8);

struct SoundLibSpeakerLayout {
  rex::be<float> angles[kSoundSpeakers];                                    // the LFE angle is always 0
  SoundLibSpan segments[4];                                                 // FL-FR (through 0), FR-SR, SR-SL, SL-FL
  SoundLibSpan front_halves[2];                                             // FL to 0, 0 to FR
  rex::be<float> pan_presets[kSoundSpeakerPresets][kSoundSpeakers];         // wrapped, LFE 0
  rex::be<int32_t> position_presets[kSoundSpeakerPresets][kSoundSpeakers];  // whole degrees, LFE 0
  rex::be<int32_t> current;                                                 // 0..9
};
REX_CHECK_OFFSET(SoundLibSpeakerLayout, segments, 24);
REX_CHECK_OFFSET(SoundLibSpeakerLayout, front_halves, 56);
REX_CHECK_OFFSET(SoundLibSpeakerLayout, pan_presets, 72);
REX_CHECK_OFFSET(SoundLibSpeakerLayout, position_presets, 312);
REX_CHECK_OFFSET(SoundLibSpeakerLayout, current, 552);
REX_CHECK_SIZE(SoundLibSpeakerLayout, 556);

REX_DECLARE_GLOBAL(SoundLibSpeakerLayout, gSoundLibSpeakerLayout);

// Resets the layout to the 5.1 placement; returns it.
uint32_t SoundLibSpeakerLayoutConstruct(uint32_t layout);
// Angles -30, 30, 0, 0, -110, 110 (wrapped) in the current angles and every
// preset, segments derived, preset 0 current.
void SoundLibSpeakerLayoutReset(uint32_t layout);
// Recomputes the segments and the front halves from the current angles.
void SoundLibSpeakerLayoutDerive(uint32_t layout);
// Sets the current angles (LFE 0) and derives; 0.
uint32_t SoundLibSpeakerLayoutSetAngles(uint32_t layout, float fl, float fr, float c, float sl, float sr);
// Makes preset `index` current and takes its pan angles; 0, or kSoundLibBadOutputMode.
uint32_t SoundLibSpeakerLayoutSelect(uint32_t layout, int32_t index);
// Writes pan preset `index` (a surround speaker at its front speaker's
// position takes that speaker's angle); 0, or kSoundLibBadOutputMode.
uint32_t SoundLibSpeakerLayoutStorePanAngles(uint32_t layout, int32_t index, float fl, float fr, float c, float sl,
                                             float sr);
// Writes position preset `index` as given; 0, or kSoundLibBadOutputMode.
uint32_t SoundLibSpeakerLayoutStorePositions(uint32_t layout, int32_t index, int32_t fl, int32_t fr, int32_t c,
                                             int32_t sl, int32_t sr);
// [SoundOutputModeConfigure, SoundOutputModeSelect, SoundOutputModeStore]
// The same on gSoundLibSpeakerLayout.
uint32_t SoundLibSetSpeakerPanAngles(int32_t index, float fl, float fr, float c, float sl, float sr);
uint32_t SoundLibSelectSpeakerLayout(int32_t index);
uint32_t SoundLibSetSpeakerPositions(int32_t index, int32_t fl, int32_t fr, int32_t c, int32_t sl, int32_t sr);
