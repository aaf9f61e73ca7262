/*
 * Draws E's sprites, card picture and cursor, and turns the board element's own animation into a
 * scale and tint that the others share. ScreenEAnimateBoard samples that element's two key tracks
 * and writes board_scale and tint in ScreenEGlobals. The drawing functions pass these on, so
 * linked quads follow the board's size and colour, while the picture and cursor follow its colour.
 * Initialising and animating a sprite is left to the common widget routines, which are given E's
 * own sheet list.
 */
#include "game/frontend/hub/shop/shop_sprites.h"

#include <algorithm>
#include <cstddef>

#include "game/core/math/vec4.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_cursor_bars.h"
#include "game/frontend/hub/hub_picture.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/shapes/shape_data.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

uint32_t ScreenESets() { return rex::GuestAddressOf(&ScreenEGlobals->sprite_sets[0]); }

// Gives nullptr for a slot without a task, which both callers test before reading the work.
const SpriteAnimWork* ScreenEDriver(int32_t element) {
  const uint32_t task = ScreenEGlobals->tasks[element];
  return task == 0 ? nullptr : rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset);
}

// Whether the driver of screen element `element` has reached its loop.
bool ScreenEElementLooping(int32_t element) {
  const SpriteAnimWork* driver = ScreenEDriver(element);
  return driver != nullptr && driver->mode == 1;
}

// Where a board track stands at `time`: key k alone, or k blended toward f by u.
struct ScreenEBoardPoint {
  uint32_t k;
  uint32_t f;
  float u;
};

// The frame number is the first word of a key in both track types, so the key size is all that
// tells them apart here.
int32_t ScreenEKeyFrame(uint32_t track, uint32_t key_size, int32_t index) {
  return rex::Load<int32_t>(track + static_cast<uint32_t>(index) * key_size);
}

// The last of the track's `count` keys at or before the time (clamped to
// length - 1), and the key it blends toward: the next one, or in the last
// frame of a looping track the first one by the time past the key. A time
// before the first key holds it, and so does a time past the last key when
// the track has no key at its last frame.
ScreenEBoardPoint ScreenEBoardSample(uint32_t track, uint32_t key_size, int32_t count, float time, float length) {
  // The clamped time only chooses the key; the distance below uses the unclamped one, so the last
  // frame can still blend back to the start.
  const float t = std::min(time, length - 1.0f);
  // The scan stops at the first key at or past t and steps back if it overshot. With keys at 0, 10
  // and 20, length 30 and time 14, it stops at 20 and returns to 10; d is 4, so u is 0.4 toward
  // key 20.
  int32_t i = 0;
  while (i < count - 1 && static_cast<float>(ScreenEKeyFrame(track, key_size, i)) < t) ++i;
  if (i > 0 && static_cast<float>(ScreenEKeyFrame(track, key_size, i)) > t) --i;
  const uint32_t k = track + static_cast<uint32_t>(i) * key_size;
  const auto frame = static_cast<float>(ScreenEKeyFrame(track, key_size, i));
  const float d = time - frame;
  // Holds the key when the time is exactly on it, before the first key, or past a last key that is
  // not at the last frame: time 25 in that track holds key 20.
  if (d == 0.0f || frame > t || (frame < t && i + 1 >= count)) return {k, k, 0.0f};
  // With keys at 0 and 29 and length 30, time 29.5 gives half a step from key 29 back to the
  // first.
  if (time > length - 1.0f) return {k, track, d};
  // The returns above leave only cases in which a next key exists, so this read stays inside the
  // track.
  const auto next = static_cast<float>(ScreenEKeyFrame(track, key_size, i + 1));
  return {k, k + key_size, d / (next - frame)};
}

float ScreenEBlend(float from, float to, float u) { return from + (to - from) * u; }

}  // namespace

void ScreenESpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(ScreenESets(), desc, set, image);
}

void ScreenEElementAnimate(uint32_t task) { SpriteAnimLongerOver(ScreenESets(), task); }

void ScreenEElementDraw(uint32_t task) {
  const SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(task + kSpriteTaskWorkOffset);
  const bool linked = (d.owner_word & 0xFFFFu) != shop::kBoardUnlinked;
  // An unlinked element passes 0 for both addresses and so takes neither the board's colour nor
  // its scale.
  SpriteDescPost(task, linked ? rex::GuestAddressOf(&ScreenEGlobals->tint) : 0u,
                 linked ? rex::GuestAddressOf(&ScreenEGlobals->board_scale) : 0u);
}

void ScreenEPictureDraw(uint32_t task) {
  // The picture waits until the cursor is on the special row and that row's indicator has reached
  // its loop.
  if (ScreenEGlobals->mode != shop::kSpecialRow || !ScreenEElementLooping(shop::kSpecialIndicatorElement)) return;
  const ScreenEPictureWork& w = *rex::GuestPtr<ScreenEPictureWork>(task + kSpriteTaskWorkOffset);
  int16_t width = 0, height = 0;
  if (!HubPictureSize(w.package, w.image, width, height)) {
    rex::log::Get("frontend").error("shop: card image {} lies outside its package; it is not shown", w.image.Get());
    // Stops the task after one failure so the error is not logged every frame; it draws again only
    // once its update is restored.
    rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&StubNoOp>();
    return;
  }
  HubPictureAdd(HubPictureWhole(w.package, w.param, w.image, shop::kPictureFlags,
                                rex::GuestAddressOf(&ScreenEGlobals->tint), Vec4{w.x, w.y, w.z, 1.0f},
                                (w.flags & kScreenEPictureCentred) != 0, width, height, shop::kPictureHalf));
}

void ScreenECursorTask(uint32_t task) {
  // Only queues the drawing; ScreenECursorDraw reads the row and tint when the draw list calls it.
  DrawListAdd(rex::GuestAddressOfFunction<&ScreenECursorDraw>(), task, 0, shop::kCursorDepth);
}

void ScreenECursorDraw(uint32_t /*task*/, uint32_t /*unused*/) {
  // The row number alone sets the height: with a pitch of 40 and a top of 100, row 3 would lie at
  // 220.
  const float y = static_cast<float>(ScreenEGlobals->mode.Get()) * shop::kCursorPitch + shop::kCursorTop;
  HubCursorBarsDraw(ScreenEGlobals->tint, shop::kCursorLeft, y, shop::kCursorDepth, shop::kCursorHeight,
                    shop::kCursorWidth);
}

void ScreenEAnimateBoard() {
  const SpriteAnimWork* driver = ScreenEDriver(shop::kBoardElement);
  // On this and the next return, scale and tint keep the values they had.
  if (driver == nullptr || driver->target == 0) return;
  const SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(driver->target + kSpriteTaskWorkOffset);
  if (d.entry == 0) return;
  const ShapeEntry& entry = *rex::GuestPtr<ShapeEntry>(d.entry);
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  // Scale and colour come from separate tracks, each with its own clock and length, so either can
  // be absent without stopping the other.
  if (d.track_a != 0 && entry.frame_key_count > 0) {
    const ScreenEBoardPoint p =
        ScreenEBoardSample(d.track_a, sizeof(ShapeFrameKey), entry.frame_key_count, d.clock_a, d.length_a);
    const ShapeFrameKey& k = *rex::GuestPtr<ShapeFrameKey>(p.k);
    const ShapeFrameKey& f = *rex::GuestPtr<ShapeFrameKey>(p.f);
    e.board_scale.x = ScreenEBlend(k.scale_x, f.scale_x, p.u);
    e.board_scale.y = ScreenEBlend(k.scale_y, f.scale_y, p.u);
  }
  if (d.track_b != 0 && entry.part_key_count > 0) {
    const ScreenEBoardPoint p =
        ScreenEBoardSample(d.track_b, sizeof(ShapePartKey), entry.part_key_count, d.clock_b, d.length_b);
    const uint32_t tint = rex::GuestAddressOf(&e.tint);
    const uint32_t colour = offsetof(ShapePartKey, colour);
    // Equal addresses mean a held key, whose colour is copied as it is; otherwise the colours of
    // the two keys are blended by u.
    if (p.k == p.f) {
      e.tint = rex::GuestPtr<ShapePartKey>(p.k)->colour;
    } else {
      Vec4Lerp(tint, p.k + colour, p.f + colour, p.u);
    }
  }
}

REX_FUNC(ScreenESpriteDescInit);
REX_FUNC(ScreenEElementAnimate);
REX_FUNC(ScreenEElementDraw);
REX_FUNC(ScreenEPictureDraw);
REX_FUNC(ScreenECursorTask);
REX_FUNC(ScreenECursorDraw);
REX_FUNC(ScreenEAnimateBoard);
