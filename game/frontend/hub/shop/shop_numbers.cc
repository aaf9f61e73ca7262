/*
 * Draws the shop's numbers from sprite images and runs the points counter. Ten images from a base
 * serve twice: image base + d is the glyph of digit d, and the first six also give, by their frame
 * position, the places of a six-digit number. ScreenEDrawNumber checks the images, splits the
 * value and queues one draw record per digit shown. ScreenENumberTask draws its stored value as it
 * is, while ScreenEPointsCounter first moves its value towards the player's points.
 */
#include "game/frontend/hub/shop/shop_numbers.h"

#include <algorithm>

#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/script/audio/constants.h"
#include "game/sound/sound_commands.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kScreenEPlaces = 6;
constexpr int32_t kScreenEDigits = 10;

// The entry of image `image` of set `set` with a first frame key and a first
// part key, or nullptr.
const ShapeEntry* ScreenEGlyph(int32_t set, int32_t image) {
  if (set < 0 || set >= shop::kSpriteSets) return nullptr;
  const uint32_t at = SpriteSheetImageEntryOf(ScreenEGlobals->sprite_sets[set], image);
  if (at == 0) return nullptr;
  const ShapeEntry* entry = rex::GuestPtr<ShapeEntry>(at);
  // ScreenEDigitAdd reads the first frame key of a place and the first part key of a glyph without
  // testing them, so an entry lacking either is rejected here.
  if (entry->frame_key_count <= 0 || entry->frame_keys == 0 || entry->part_key_count <= 0 || entry->part_keys == 0)
    return nullptr;
  return entry;
}

// Whether the set holds every glyph and place image from `base`; logged once per set when it does not.
bool ScreenEGlyphsThere(int32_t set, int32_t base) {
  // The ten images include the six places, which is why ScreenEDrawNumber can dereference what
  // ScreenEGlyph returns without a test.
  for (int32_t image = base; image < base + kScreenEDigits; ++image) {
    if (ScreenEGlyph(set, image) != nullptr) continue;
    static uint32_t reported = 0;
    // One bit per set is kept between calls, so a number drawn again and again logs its gap once;
    // the mask keeps the shift below 32.
    const uint32_t bit = 1u << (static_cast<uint32_t>(set) & 31u);
    if ((reported & bit) == 0) {
      reported |= bit;
      rex::log::Get("frontend").error("shop: set {} lacks digit image {}; its numbers are not shown", set, image);
    }
    return false;
  }
  return true;
}

void ScreenEDigitAdd(int32_t set, const ShapeEntry& place, const ShapeEntry& glyph, const Vec4& offset) {
  const uint32_t address = DrawScratchAlloc(sizeof(PositionedDrawRecord));
  // Without scratch memory this digit is left out and the others are still tried.
  if (address == 0) return;
  const ShapePartKey& look = *rex::GuestPtr<ShapePartKey>(glyph.part_keys);
  const Vec4& at = rex::GuestPtr<ShapeFrameKey>(place.frame_keys)->position;
  PositionedDrawRecord& r = *rex::GuestPtr<PositionedDrawRecord>(address);
  // Set n has its buffer at index 6 + n: set 1 uses buffers[7], the one ScreenECardOpen passes
  // along with that set's sheet.
  r.data = ScreenEGlobals->buffers[6 + set];
  r.parameter = shop::kSetParamBase + static_cast<uint32_t>(set) * shop::kSetParamStep;
  r.texture_index = look.texture_index;
  r.flags = 0u;
  r.angle = 0.0f;
  r.render_state = look.batch_state;
  r.colour = set == shop::kTintedSet ? ScreenEGlobals->tint : Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  // The place sets where the digit stands and the glyph how it looks. The offset shifts x, y and
  // z, while w stays the place's own.
  r.position = Vec4{at.x + offset.x, at.y + offset.y, at.z + offset.z, at.w};
  PositionedDrawSetQuad(r, glyph, look);
  DrawListAdd(rex::GuestAddressOfFunction<&DrawListPositionedDraw>(), address, 0, r.position.z);
}

float ScreenEEffectVolume() { return gGameState->settings.volumes[kSoundVolumeSetting]; }

}  // namespace

void ScreenEDrawNumber(int32_t set, int32_t base, int32_t value, uint32_t offset) {
  if (!ScreenEGlyphsThere(set, base)) return;
  const Vec4 by = *rex::GuestPtr<Vec4>(offset);
  // The cap keeps the top digit within the glyphs: an uncapped 1200000 would count 12 at power
  // 100000, past the ten images. A negative value takes no digit from any power and is shown as 0.
  int32_t rest = std::min(value, kScreenENumberLargest);
  int32_t power = 100000;
  bool drawn = false;
  for (int32_t p = kScreenEPlaces - 1; p >= 0; --p, power /= 10) {
    int32_t d = 0;
    while (rest >= power) {
      rest -= power;
      ++d;
    }
    // Leading zeros are skipped except in the last place. 407 skips p = 5, 4 and 3, draws 4 at p =
    // 2, then 0 at p = 1 because a digit is already drawn, and 7 at p = 0; a value of 0 draws a
    // single 0.
    if (d == 0 && !drawn && p != 0) continue;
    drawn = true;
    ScreenEDigitAdd(set, *ScreenEGlyph(set, base + p), *ScreenEGlyph(set, base + d), by);
  }
}

void ScreenENumberTask(uint32_t task) {
  ScreenENumberWork& w = *rex::GuestPtr<ScreenENumberWork>(task + kSpriteTaskWorkOffset);
  ScreenEDrawNumber(shop::kPriceSet, shop::kPriceGlyphs, w.value, rex::GuestAddressOf(&w.offset));
}

void ScreenEPointsCounter(uint32_t task) {
  const uint32_t panel = ScreenEGlobals->tasks[shop::kCounterPanelElement];
  // Until the panel's animation is in mode 1, the counter neither counts nor draws.
  if (panel == 0 || rex::GuestPtr<SpriteAnimWork>(panel + kSpriteTaskWorkOffset)->mode != 1) return;
  ScreenENumberWork& w = *rex::GuestPtr<ScreenENumberWork>(task + kSpriteTaskWorkOffset);
  const uint32_t record = HubActiveRecord();
  // Without a record the shown value is its own target, so the counter stands still.
  const int32_t target = record == 0 ? static_cast<int32_t>(w.value) : rex::GuestPtr<SaveRecord>(record)->points.Get();
  const int32_t shown = w.value;
  if (shown != target) {
    rex::be<int32_t>& timer = ScreenEGlobals->tick_timer;
    if (timer == 0) {
      SoundCommandStopReplay(0, 0, 0, shop::kSoundTick);
      SoundCommandReplay(0, 0, 0, shop::kSoundTick, ScreenEEffectVolume(), 0.0f);
      timer = shop::kTickFrames;
    } else {
      // The tick plays when the timer is 0 and then sets it to kTickFrames, so during a long count
      // it repeats every kTickFrames + 1 calls.
      timer = timer - 1;
    }
    const int32_t next = shown > target ? shown - shop::kCounterStep : shown + shop::kCounterStep;
    // Reaching or passing the target ends the count, so an overshoot lands on it: with a step of
    // 10, going from 100 to 95 gives 90, and 95 is stored. Clearing the timer lets the next count
    // tick at once.
    if (shown > target ? next <= target : next >= target) {
      SoundCommandStopReplay(0, 0, 0, shop::kSoundTick);
      SoundCommandReplay(0, 0, 0, shop::kSoundCounted, ScreenEEffectVolume(), 0.0f);
      w.value = target;
      timer = 0;
    } else {
      w.value = next;
    }
  }
  ScreenEDrawNumber(shop::kPointsSet, shop::kPointsGlyphs, w.value, rex::GuestAddressOf(&w.offset));
}

REX_FUNC(ScreenEDrawNumber);
REX_FUNC(ScreenENumberTask);
REX_FUNC(ScreenEPointsCounter);
