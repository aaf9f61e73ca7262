// The records of the 2D element interface. A screen makes a SpriteGroup over
// one sprite sheet and one texture set; each slot of the group can hold one
// element, a task of the main list that shows an image of the sheet (or, for
// a line element, one coloured line). The element's task work holds its image,
// playback and overrides; its slot holds the render object it fills and draws.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/shapes/shape_data.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// The group header; the slots follow it.
struct SpriteGroup {
  rex::be<uint32_t> texture_set;    // +0 data block the elements select before drawing
  rex::be<uint32_t> sheet;          // +4 relocated sprite sheet (SpriteSheet)
  rex::be<uint32_t> texture_param;  // +8 passed with the texture set
  rex::be<uint16_t> slot_count;     // +12
  rex::be<uint16_t> base_priority;  // +14 slot i runs at base + i
};
REX_CHECK_OFFSET(SpriteGroup, sheet, 4);
REX_CHECK_OFFSET(SpriteGroup, texture_param, 8);
REX_CHECK_OFFSET(SpriteGroup, slot_count, 12);
REX_CHECK_OFFSET(SpriteGroup, base_priority, 14);
REX_CHECK_SIZE(SpriteGroup, 16);

// Element states (SpriteSlot::state).
inline constexpr int32_t kSpritePlaying = 0;
inline constexpr int32_t kSpriteHolding = 2;   // a mode-0 element at its last frame
inline constexpr int32_t kSpriteSwitched = 4;  // a mode 2-4 element on its next image
inline constexpr int32_t kSpriteNone = 8;      // ended itself; also what an empty slot reports

struct SpriteSlot {
  ShapeElement object;         // +0 the render object [ShapeObject]
  ShapeFrameKey frame_values;  // +128 output block of the first keyed channel
  ShapePartKey part_values;    // +160 output block of the second keyed channel
  rex::be<uint32_t> task;      // +208 element task, 0 when the slot is empty
  rex::be<int32_t> state;      // +212
  rex::be<float> position_x;   // +216 position pair
  rex::be<float> position_y;   // +220
  rex::be<float> depth;        // +224
  rex::be<float> colour[4];    // +228 colour quad, in the order of the object's colour
  rex::be<float> tex_rect[4];  // +244 u0, v0, u1, v1
  uint8_t unused_260[12];
};
// The sprite slot at `slot`.
inline SpriteSlot& SpriteSlotAt(uint32_t slot) { return *rex::GuestPtr<SpriteSlot>(slot); }
REX_CHECK_OFFSET(SpriteSlot, frame_values, 128);
REX_CHECK_OFFSET(SpriteSlot, part_values, 160);
REX_CHECK_OFFSET(SpriteSlot, task, 208);
REX_CHECK_OFFSET(SpriteSlot, state, 212);
REX_CHECK_OFFSET(SpriteSlot, position_x, 216);
REX_CHECK_OFFSET(SpriteSlot, position_y, 220);
REX_CHECK_OFFSET(SpriteSlot, depth, 224);
REX_CHECK_OFFSET(SpriteSlot, colour, 228);
REX_CHECK_OFFSET(SpriteSlot, tex_rect, 244);
REX_CHECK_SIZE(SpriteSlot, 272);

// Playback modes (SpriteTask::mode).
inline constexpr int32_t kSpritePlayOnceRemove = -1;
inline constexpr int32_t kSpritePlayOnceHold = 0;
inline constexpr int32_t kSpriteLoop = 1;
inline constexpr int32_t kSpriteNextThenHold = 2;
inline constexpr int32_t kSpriteNextThenLoop = 3;
inline constexpr int32_t kSpriteNextThenRemove = 4;

// Flag word bits (SpriteTask::flags): the overrides an element applies every frame.
inline constexpr uint32_t kSpritePosition = 0x1;           // position x, y from the slot's pair
inline constexpr uint32_t kSpriteColour = 0x2;             // colour from the slot's quad
inline constexpr uint32_t kSpriteDepth = 0x4;              // position z from the slot's depth
inline constexpr uint32_t kSpriteScale = 0x8;              // corners scaled
inline constexpr uint32_t kSpriteTint = 0x10;              // colour multiplied by the slot's quad
inline constexpr uint32_t kSpriteOwnTextureSet = 0x20;     // drawn with the task's texture set
inline constexpr uint32_t kSpriteTexture = 0x40;           // texture index from the task
inline constexpr uint32_t kSpriteSized = 0x80;             // corners and texture corners from width, height
inline constexpr uint32_t kSpriteOffset = 0x100;           // slot's pair added to the position
inline constexpr uint32_t kSpriteTexRect = 0x200;          // texture corners from the slot's rectangle
inline constexpr uint32_t kSpriteClipped = 0x10000;        // drawn inside the view rectangle
inline constexpr uint32_t kSpriteScalePosition = 0x20000;  // scale applied to position x, y as well

// The task record of an element; its work starts at +48.
struct SpriteTask {
  uint8_t task_record[48];
  rex::be<uint32_t> group;          // +48
  rex::be<uint32_t> entry;          // +52 current image entry of the group's sheet
  rex::be<uint32_t> slot;           // +56
  rex::be<float> time;              // +60 playback time in frames
  rex::be<int32_t> mode;            // +64
  rex::be<uint32_t> flags;          // +68
  rex::be<int32_t> next_image;      // +72 -1: none
  rex::be<uint32_t> unused_76;      // +76
  rex::be<float> scale_x;           // +80
  rex::be<float> scale_y;           // +84
  rex::be<uint32_t> texture_set;    // +88 own texture set (kSpriteOwnTextureSet)
  rex::be<uint32_t> texture_param;  // +92 own texture-set parameter
  rex::be<int32_t> texture_index;   // +96
  rex::be<float> width;             // +100
  rex::be<float> height;            // +104
  rex::be<uint32_t> unused_108;     // +108
};
REX_CHECK_OFFSET(SpriteTask, group, 48);
REX_CHECK_OFFSET(SpriteTask, entry, 52);
REX_CHECK_OFFSET(SpriteTask, slot, 56);
REX_CHECK_OFFSET(SpriteTask, time, 60);
REX_CHECK_OFFSET(SpriteTask, mode, 64);
REX_CHECK_OFFSET(SpriteTask, flags, 68);
REX_CHECK_OFFSET(SpriteTask, next_image, 72);
REX_CHECK_OFFSET(SpriteTask, unused_76, 76);
REX_CHECK_OFFSET(SpriteTask, scale_x, 80);
REX_CHECK_OFFSET(SpriteTask, scale_y, 84);
REX_CHECK_OFFSET(SpriteTask, texture_set, 88);
REX_CHECK_OFFSET(SpriteTask, texture_param, 92);
REX_CHECK_OFFSET(SpriteTask, texture_index, 96);
REX_CHECK_OFFSET(SpriteTask, width, 100);
REX_CHECK_OFFSET(SpriteTask, height, 104);
REX_CHECK_OFFSET(SpriteTask, unused_108, 108);
REX_CHECK_SIZE(SpriteTask, 112);

// Line word bit (SpriteLineTask::line_word).
inline constexpr uint32_t kSpriteLineClipped = 0x10000;

// The task record of a line element; its work starts at +48.
struct SpriteLineTask {
  uint8_t task_record[48];
  rex::be<uint32_t> group;      // +48
  rex::be<uint32_t> line_word;  // +52
  uint8_t unused_56[8];
  Vec4 first;   // +64 z is the line's draw depth
  Vec4 second;  // +80
  Vec4 colour;  // +96
};
REX_CHECK_OFFSET(SpriteLineTask, group, 48);
REX_CHECK_OFFSET(SpriteLineTask, line_word, 52);
REX_CHECK_OFFSET(SpriteLineTask, first, 64);
REX_CHECK_OFFSET(SpriteLineTask, second, 80);
REX_CHECK_OFFSET(SpriteLineTask, colour, 96);
REX_CHECK_SIZE(SpriteLineTask, 112);

// Where an element's work starts in its task record (the draw-list callbacks get this address).
inline constexpr uint32_t kSpriteWorkOffset = 48;

// The view rectangle of the clipped draws: x, y, width, height.
struct SpriteViewRect {
  rex::be<float> values[4];
};
REX_CHECK_SIZE(SpriteViewRect, 16);

REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSpriteGroupCurrent);
REX_DECLARE_GLOBAL(SpriteViewRect, gSpriteViewRect);
