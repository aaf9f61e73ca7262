/*
 * Lets the player change the output mode and two volumes, writing each change straight into the
 * game settings and passing it to the sound calls. The start state draws the rows and snaps the
 * volumes, and the update state then handles leaving, the reset question, the row handlers and the
 * cursor, in that order. Fades, plates and the stepped mode row come from the shared settings page
 * functions, driven by kSoundPage and kSoundModeRowDesc. The gauge rows 1 and 2 are drawn here,
 * with each knob placed from the stored volume. A change also sets the unsaved flag in
 * gBigMenuWork.
 */
#include "game/frontend/options/pages/sound_page.h"

#include <array>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/frontend/options/pages/settings_page.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/audio/audio_engine.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kSoundModeRow = 0;
constexpr int32_t kSoundExitRow = 3;
// By the arrow numbering this is row 1's left arrow. Only row 0 has arrows on this page, so the
// element can be used for measuring.
constexpr int32_t kSoundScratch = 21;

// The arrays are sized for five rows; this page has four, so the last entry of each is filler.
constexpr SettingsPage kSoundPage = {
    .item = 4,
    .rows = 4,
    .title_box = 75,
    .title_text = 5,
    .panel_image = 146,
    .plate_normal_mode = 2,
    .value_normal_mode = 0,
    .plate_box = {116, 117, 118, 119, 0},
    .plate_label = {19, 20, 21, 23, 0},
    .row_animation = {21, 22, 23, 9, 0},
};

GameSettings& SoundSettings() { return gGameState->settings; }

// Any nonzero mode counts as position 1, which keeps the result inside the row's two positions.
int32_t SoundModeIndex() { return SoundSettings().output_mode != 0 ? 1 : 0; }
// The driver takes a new output mode at once; the master effect runs in mode 0.
void SoundModeStore(int32_t index) {
  SoundSettings().output_mode = index;
  SoundCalls().SoundCommandSetOutputMode(index);
  SoundCalls().SoundMasterEffectEnable(static_cast<uint8_t>(index == 0 ? 1 : 0));
}
// The text numbers run against the positions: position 0 has text 43 and position 1 has text 42.
int32_t SoundModeText(int32_t index) { return index == 0 ? 43 : 42; }

// With two values each step lands on a bound, so the arrow in the step's direction takes its
// on-bound look.
constexpr SettingsStepRow kSoundModeRowDesc = {kSoundModeRow,  137,           16, 23, SoundModeIndex,
                                               SoundModeStore, SoundModeText, 2};

void SoundModeValueLook(SettingsLook look) {
  SettingsValueLook(kSoundPage, kSoundModeRow, kSoundModeRowDesc.value_box, SoundModeText(SoundModeIndex()), look);
}

// The bar uses the same number as SettingsValue and the knob the one after it, so a gauge row must
// not also place a value display. Row 1 has bar 29, knob 30 and anchor image 32.
int32_t SoundBar(int32_t row) { return 2 * row + 27; }
int32_t SoundKnob(int32_t row) { return 2 * row + 28; }
int32_t SoundAnchor(int32_t row) { return 31 + row; }

// A gauge bar: the element drawn with part 0 of its anchor image, centred on the anchor.
void SoundGaugeBarPlace(int32_t index, int32_t anchor, int32_t image, int32_t mode, int32_t frame, float a, float b) {
  // Measuring puts the anchor image into this very element, so it has to come before the bar's own
  // image is created.
  const Vec4 position = BigMenuImagePosition(index, anchor);
  BigMenuCreateImage(index, image, mode, frame);
  int32_t texture = 0;
  Vec4 rect{};
  // Without a layout part the element stays created, but gets no position, texture, size or tint
  // here.
  if (!BigMenuLayoutPart(anchor, texture, rect, "BigMenuGaugeBarPlace")) return;
  // Only x is centred; y is taken from the anchor unchanged.
  SpriteSetValueA(index, position.x - (rect.z - rect.x) * options::kCentreFactor, position.y);
  SpriteSetTexture(index, texture);
  SpriteSetSizeB(index, rect.z - rect.x, rect.w - rect.y);
  SpriteSetVec3B(index, rect.x, rect.y, rect.z, rect.w);
  SpriteSetVec3A(index, a, a, a, b);
}

void SoundGaugeBarLook(int32_t row, SettingsLook look, bool page_start = false) {
  const int32_t bar = SoundBar(row), anchor = SoundAnchor(row);
  // The page start overrides the look argument: it plays image 30 in mode 0, where the resting bar
  // is image 31 in mode -1.
  if (page_start) return SoundGaugeBarPlace(bar, anchor, 30, 0, 0, options::kGaugeTintA, options::kGaugeTintB);
  switch (look) {
    case SettingsLook::kHighlight:
      return SoundGaugeBarPlace(bar, anchor, 131, 0, 0, 1.0f, 1.0f);
    case SettingsLook::kLeave:
      return SoundGaugeBarPlace(bar, anchor, 132, 0, 0, 1.0f, 1.0f);
    case SettingsLook::kChosen:
      // Chosen and dim bars share image 31 and differ only in their tint.
      return SoundGaugeBarPlace(bar, anchor, 31, -1, 0, 1.0f, 1.0f);
    case SettingsLook::kNormal:
    case SettingsLook::kDim:
      break;
  }
  SoundGaugeBarPlace(bar, anchor, 31, -1, 0, options::kGaugeTintA, options::kGaugeTintB);
}

void SoundGaugeKnobLook(int32_t row, SettingsLook look) {
  const int32_t first = row == 1 ? 34 : 41;  // row 1's images 34..37, row 2's 41..44
  const int32_t knob = SoundKnob(row);
  const float offset = BigMenuGaugeOffset(row);
  // This recreates the knob with the anchor image, so it must precede the creation in the switch
  // below.
  const Vec4 position = BigMenuImagePosition(knob, SoundAnchor(row));
  switch (look) {
    case SettingsLook::kNormal:
      BigMenuCreateImage(knob, first, 3, first + 1);
      break;
    case SettingsLook::kHighlight:
      SpriteCreate(knob, first + 2, 1, 0);
      break;
    case SettingsLook::kLeave:
      SpriteCreate(knob, first + 1, 1, 0);
      break;
    case SettingsLook::kChosen:
    case SettingsLook::kDim:
      SpriteCreate(knob, first + 3, -1, 0);
      break;
  }
  SpriteSetValueA(knob, position.x + offset, position.y);
  // Chosen and dim knobs use the same image, so the lowered alpha is what tells them apart.
  if (look == SettingsLook::kDim) SpriteSetVec3A(knob, 1.0f, 1.0f, 1.0f, options::kCentreFactor);
}

// A row gains (or loses) the cursor.
void SoundRowFocus(int32_t row, bool focused) {
  const SettingsLook look = focused ? SettingsLook::kHighlight : SettingsLook::kLeave;
  SettingsPlateLook(kSoundPage, row, look);
  if (row == kSoundModeRow) {
    // Only the row with the cursor shows its arrows, so they come and go with the focus.
    SettingsArrowsShow(kSoundModeRowDesc, focused);
    SoundModeValueLook(look);
  } else if (row != kSoundExitRow) {
    SoundGaugeBarLook(row, look);
    SoundGaugeKnobLook(row, look);
  }
}

void SoundLeave(uint32_t task) {
  const int32_t cursor = gBigMenuWork->cursor;
  // When the cursor is on another row, SoundRowFocus has already hidden the arrows.
  if (cursor == kSoundModeRow) SettingsArrowsShow(kSoundModeRowDesc, false);
  SoundModeValueLook(cursor == kSoundModeRow ? SettingsLook::kChosen : SettingsLook::kDim);
  for (int32_t row = 1; row <= 2; ++row) {
    const SettingsLook look = row == cursor ? SettingsLook::kChosen : SettingsLook::kDim;
    SoundGaugeBarLook(row, look);
    SoundGaugeKnobLook(row, look);
  }
  // Goes last because it also switches the task to the fade-out; it draws the title and the
  // plates, which this function leaves out.
  SettingsPageLeave(task, kSoundPage, rex::GuestAddressOfFunction<&BigMenuSoundPageFadeOut>());
}

// One step of a volume row: Right and Left move the volume inside 0..1,
// `apply` hands each step on; the ends snap in the stored value only.
template <typename Store, typename Apply>
void SoundVolumeStep(float volume, Store store, Apply apply) {
  const uint16_t navigation = SettingsNavigation();
  if ((navigation & PadBtnRight) != 0) {
    // At the bound neither store nor apply runs in here, so a held direction does not replay the
    // preview or set the unsaved flag.
    if (volume < 1.0f) {
      volume = volume + options::kVolumeStep;
      store(volume);
      apply(volume);
      gBigMenuWork->unsaved = 1;
    }
    // Repeated float steps can end slightly off 1. Storing exactly 1 makes the test above fail
    // next time, so no further step is taken.
    if (volume > options::kVolumeSnapHigh) store(1.0f);
  } else if ((navigation & PadBtnLeft) != 0) {
    if (volume > 0.0f) {
      volume = volume - options::kVolumeStep;
      store(volume);
      apply(volume);
      gBigMenuWork->unsaved = 1;
    }
    // The same for the lower end: a small remainder becomes exactly 0, which stops further steps
    // to the left.
    if (volume < options::kFadeStep) store(0.0f);
  }
}

}  // namespace

float BigMenuVolumeSnap(float volume) {
  const int32_t t = qvr1::gf::ToInt32Saturating(volume * options::kVolumeScaleIn);
  // Integer division drops the remainder, and the 5 makes it round for a negative t: -73 gives 78
  // / 10 = 7 and -75 gives 80 / 10 = 8.
  const int32_t n = (5 - t) / 10;
  return static_cast<float>(n * 10) * options::kVolumeScaleOut;
}

float BigMenuGaugeOffset(int32_t row) {
  // Rows 1 to 3 map to volumes 0 to 2; the test keeps row 0 from indexing entry -1.
  if (row < 1 || row > 3) return 0.0f;
  const float volume = SoundSettings().volumes[static_cast<size_t>(row - 1)];
  // A volume equal to kCentreFactor puts the knob on its anchor; lower ones give a negative
  // offset.
  return (volume - options::kCentreFactor) * options::kGaugeLength;
}

void BigMenuGaugeKnobUpdate(int32_t row) {
  // The anchor is measured on the scratch element because measuring on the knob would replace its
  // image and restart its look.
  const Vec4 position = BigMenuImagePosition(kSoundScratch, SoundAnchor(row));
  SpriteRemove(kSoundScratch);
  SpriteSetValueA(SoundKnob(row), position.x + BigMenuGaugeOffset(row), position.y);
}

void BigMenuSoundPageStart(uint32_t task) {
  SettingsTitle(kSoundPage, false);
  // Row 0 is drawn highlighted without reading the cursor, so the cursor has to be 0 when this
  // state starts.
  for (int32_t row = 0; row < kSoundPage.rows; ++row)
    SettingsPlateLook(kSoundPage, row, row == 0 ? SettingsLook::kHighlight : SettingsLook::kNormal);
  SettingsArrowsShow(kSoundModeRowDesc, true);
  SoundModeValueLook(SettingsLook::kHighlight);
  for (int32_t row = 1; row <= 2; ++row) {
    SoundGaugeBarLook(row, SettingsLook::kNormal, true);
    SoundGaugeKnobLook(row, SettingsLook::kNormal);
  }
  GameSettings& s = SoundSettings();
  const float effect = BigMenuVolumeSnap(s.volumes[options::kEffectVolume]);
  s.volumes[options::kEffectVolume] = effect;
  // The effect and stream volumes are kept equal; the stream's earlier value is dropped in favour
  // of the snapped effect volume.
  s.volumes[options::kStreamVolume] = effect;
  s.volumes[options::kMusicVolume] = BigMenuVolumeSnap(s.volumes[options::kMusicVolume]);
  SettingsPageStart(task, kSoundPage, rex::GuestAddressOfFunction<&BigMenuSoundPageFadeIn>());
}

void BigMenuSoundPageFadeIn(uint32_t task) {
  SettingsPageFadeIn(task, rex::GuestAddressOfFunction<&BigMenuSoundPageUpdate>());
}

void BigMenuSoundPageUpdate(uint32_t task) {
  BigMenuWork& w = *gBigMenuWork;
  const uint16_t pressed = SettingsPressed();
  // Top leaves from any row, Bottom only from the exit row. Returning at once keeps the row
  // handlers from redrawing over the leaving looks.
  if ((pressed & PadBtnTop) != 0 || ((pressed & PadBtnBottom) != 0 && w.cursor == kSoundExitRow))
    return SoundLeave(task);
  if ((pressed & PadBtnBack) != 0) {
    const uint32_t update = rex::GuestAddressOfFunction<&BigMenuSoundPageUpdate>();
    // The update state is passed as the state to continue in, so the page resumes here after
    // either answer.
    return BigMenuAskQuestion(task, rex::GuestAddressOfFunction<&BigMenuSoundPageReset>(), 0, update, 0);
  }
  // The handlers run before the cursor moves, so Left and Right act on the row that held the
  // cursor when this run began.
  BigMenuSoundRowMode(w.cursor == 0 ? 1 : 0);
  BigMenuSoundRowMusic(w.cursor == 1 ? 1 : 0);
  BigMenuSoundRowEffect(w.cursor == 2 ? 1 : 0);
  // Kept because the move below overwrites the cursor, and the old row still has to lose its
  // highlight.
  const int32_t old = w.cursor;
  if (!SettingsCursorMove(kSoundPage, SettingsNavigation())) return;
  SoundRowFocus(old, false);
  SoundRowFocus(w.cursor, true);
  BigMenuSound(options::kSoundMove);
  BigMenuAnimSpritePlay(0, kSoundPage.row_animation[static_cast<size_t>(w.cursor.Get())]);
}

void BigMenuSoundPageFadeOut(uint32_t task) { SettingsPageFadeOut(task, kSoundPage); }

void BigMenuSoundPageReset(uint32_t answer) {
  if (answer == 0) return;
  GameSettings& s = SoundSettings();
  // With mode 1 already stored, the driver call and the redraw are skipped, while the volumes
  // below are reset regardless.
  if (s.output_mode != 1) {
    SoundModeStore(1);  // the driver takes the reset mode as it takes a stepped one
    if (gBigMenuWork->cursor == kSoundModeRow) {
      // Position 1 is the last, so the right arrow is on its bound and the left one is available.
      // On another row the arrows stay hidden.
      SettingsArrowLook(true, kSoundModeRow, kSoundModeRowDesc.right_anchor, SettingsArrow::kOnBound);
      SettingsArrowLook(false, kSoundModeRow, kSoundModeRowDesc.left_anchor, SettingsArrow::kShown);
      SoundModeValueLook(SettingsLook::kHighlight);
    } else {
      SoundModeValueLook(SettingsLook::kNormal);
    }
  }
  for (auto& volume : s.volumes) volume = 1.0f;
  SoundCalls().StreamSetVolume(0, 1.0f);
  SoundCalls().StreamSetVolume(1, s.volumes[options::kStreamVolume].Get());
  // The volumes changed without a step, so both knobs are moved here; their looks stay as they
  // are.
  BigMenuGaugeKnobUpdate(1);
  BigMenuGaugeKnobUpdate(2);
  gBigMenuWork->unsaved = 1;
}

void BigMenuSoundRowMode(int32_t selected) { SettingsStepRowRun(kSoundModeRowDesc, selected); }

void BigMenuSoundRowMusic(int32_t selected) {
  if (selected == 0) return;
  GameSettings& s = SoundSettings();
  SoundVolumeStep(
      s.volumes[options::kMusicVolume], [&](float v) { s.volumes[options::kMusicVolume] = v; },
      [](float v) { SoundCalls().StreamSetVolume(0, v); });
  // Runs even without a step, so the knob also follows a value that was snapped to an end after
  // the step.
  BigMenuGaugeKnobUpdate(1);
}

void BigMenuSoundRowEffect(int32_t selected) {
  if (selected == 0) return;
  GameSettings& s = SoundSettings();
  SoundVolumeStep(
      s.volumes[options::kEffectVolume],
      [&](float v) {
        // Both entries are written together, keeping the equality set up at the page start.
        s.volumes[options::kEffectVolume] = v;
        s.volumes[options::kStreamVolume] = v;
      },
      [](float v) {
        // The volume is set before the preview starts on the same channel, so the preview is heard
        // at the new level.
        SoundCalls().StreamSetVolume(1, v);
        SoundCalls().StreamPlayMemory(1, gBigMenuWork->preview_sound.Get(), 0);
        SoundCalls().StreamPause(1, 0);
      });
  BigMenuGaugeKnobUpdate(2);
}

// The states and the reset answer are handed over as guest addresses, which is why these functions
// are registered.
REX_FUNC(BigMenuSoundPageStart);
REX_FUNC(BigMenuSoundPageFadeIn);
REX_FUNC(BigMenuSoundPageUpdate);
REX_FUNC(BigMenuSoundPageFadeOut);
REX_FUNC(BigMenuSoundPageReset);
REX_FUNC(BigMenuSoundRowMode);
REX_FUNC(BigMenuSoundRowMusic);
REX_FUNC(BigMenuSoundRowEffect);
