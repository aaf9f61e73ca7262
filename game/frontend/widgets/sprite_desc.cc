/*
 * Advances the two track clocks of a sprite element and copies them into the descriptor its draw
 * task reads. The frame bodies take the clocks from the animation task's work area and store each
 * new value in both places. When a run with a queued image ends, the descriptor is rebuilt first
 * and the tracks restart from its new entry. SpriteAnimWorkSet reads the entry out of the
 * element's descriptor, so that must be filled beforehand.
 */
#include "game/frontend/widgets/sprite_desc.h"

#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The image's entry in the set's sheet; 0, logged, when the set has no sheet
// or its sheet fewer images (a modded sheet may hold fewer than the screen names).
uint32_t SpriteDescEntryOf(uint32_t sets, int32_t set, int32_t image) {
  const uint32_t sheet = rex::Load<uint32_t>(sets + 4 * static_cast<uint32_t>(set));
  // A missing sheet counts as one with 0 images, so the range test below refuses both cases.
  const int32_t images = sheet == 0 ? 0 : static_cast<int32_t>(rex::GuestPtr<SpriteSheet>(sheet)->image_count);
  if (image < 0 || image >= images) {
    rex::log::Get("frontend")
        .error("sprite set {} has no image {} (its sheet at 0x{:08X} holds {}); it draws nothing", set, image, sheet,
               images);
    return 0;
  }
  const uint32_t table = rex::GuestPtr<SpriteSheet>(sheet)->image_table;
  return table + static_cast<uint32_t>(image) * sizeof(ShapeEntry);
}

}  // namespace

void SpriteAnimLongerOver(uint32_t sets, uint32_t task) {
  SpriteAnimWork& w = *rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset);
  SpriteDesc& desc = *rex::GuestPtr<SpriteDesc>(w.target + kSpriteTaskWorkOffset);
  const bool a_shorter = w.length_a < w.length_b;

  float next = w.clock_a + w.step_a;
  if (w.mode > 0) {
    next = SpriteAnimLooped(next, w.length_a);
  } else if (next > w.length_a - 1.0f) {
    next = w.length_a - 1.0f;
    // With lengths 10 and 6 the first track decides: the second holds at 5.0 until the first would
    // pass 9.0.
    if (!a_shorter && w.mode < 0) {
      SpriteAnimSwitchToQueued(sets, task);
      // Without this the store below would put the old image's last frame over the clock the
      // switch has just zeroed.
      next = 0.0f;
    }
  }
  w.clock_a = next;
  desc.clock_a = next;

  next = w.clock_b + w.step_b;
  if (w.mode > 0) {
    next = SpriteAnimLooped(next, w.length_b);
  } else if (next > w.length_b - 1.0f) {
    next = w.length_b - 1.0f;
    // The first clock is already stored by now; the switch zeroes both copies of it, so both
    // tracks start at 0.0.
    if (a_shorter && w.mode < 0) {
      SpriteAnimSwitchToQueued(sets, task);
      next = 0.0f;
    }
  }
  w.clock_b = next;
  desc.clock_b = next;
}

// With length 10, 9.0 stays and 10.0 becomes 10 - 9 = 1.0, so frame 0 shows only at the start of a
// run.
float SpriteAnimLooped(float next, float length) { return next >= length ? next - (length - 1.0f) : next; }

void SpriteAnimSwitchToQueued(uint32_t sets, uint32_t task) {
  SpriteAnimWork& w = *rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset);
  const uint32_t desc_address = w.target + kSpriteTaskWorkOffset;
  // The descriptor comes first, since the track start reads the entry it has just stored. The
  // queued words are cleared only after their use here.
  SpriteDescInitOver(sets, desc_address, w.queued_set, static_cast<int16_t>(w.queued_image));
  SpriteAnimTracksStart(w, rex::GuestPtr<SpriteDesc>(desc_address)->entry);
  w.mode = 1;
  w.queued_set = 0;
  w.queued_image = 0;
}

void SpriteDescInitOver(uint32_t sets, uint32_t desc, int32_t set, int32_t image) {
  SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(desc);
  const uint32_t entry_address = SpriteDescEntryOf(sets, set, image);
  const ShapeEntry entry = entry_address != 0 ? *rex::GuestPtr<ShapeEntry>(entry_address) : ShapeEntry{};
  d.flags = 0;
  d.entry = entry_address;
  d.track_a = entry.frame_keys;
  d.clock_a = 0.0f;
  d.length_a = static_cast<float>(static_cast<int32_t>(entry.frame_period));
  d.track_b = entry.part_keys;
  d.clock_b = 0.0f;
  d.length_b = static_cast<float>(static_cast<int32_t>(entry.part_period));
  d.tail = 0;
}

void SpriteAnimWorkSet(uint32_t task, uint32_t element, int32_t mode, int16_t queued_set, uint16_t queued_image) {
  SpriteAnimWork& w = *rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset);
  w.mode = mode;
  w.queued_set = queued_set;
  w.queued_image = queued_image;
  SpriteAnimTracksStart(w, rex::GuestPtr<SpriteDesc>(element + kSpriteTaskWorkOffset)->entry);
  w.target = element;
}

void SpriteAnimTaskOver(uint32_t sets, uint32_t task) {
  SpriteAnimWork& w = *rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset);
  const uint32_t desc_address = w.target + kSpriteTaskWorkOffset;
  SpriteDesc& desc = *rex::GuestPtr<SpriteDesc>(desc_address);

  float next = w.clock_a + w.step_a;
  if (w.mode > 0) {
    next = SpriteAnimLooped(next, w.length_a);
  } else if (next > w.length_a - 1.0f) {
    next = w.length_a - 1.0f;
    if (w.mode < 0) {
      SpriteAnimSwitchToQueued(sets, task);
      next = 0.0f;
    }
  }
  w.clock_a = next;
  desc.clock_a = next;

  next = w.clock_b + w.step_b;
  // In a negative mode the second track loops while the first plays out; only mode 0 holds it.
  if (w.mode != 0) {
    next = SpriteAnimLooped(next, w.length_b);
  } else if (next > w.length_b - 1.0f) {
    next = w.length_b - 1.0f;
  }
  w.clock_b = next;
  desc.clock_b = next;
}
