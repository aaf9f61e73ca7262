// The HUD's resource block: the live and last-frame set-up blocks, the
// clock's shown values, the override pairs and bounce offsets of the shared
// displays, the three HUD files (sprite sheet, shape file, common data file)
// as requests and then as data, and the switches of the set-up watcher and
// of the displays the set-up asks for. The HUD objects: per side an array of
// 128-byte elements, slots 0..49 the player's status displays, slots 50..91
// of side 0 the shared elements, with their default geometry per slot.
#pragma once

#include <cstdint>

#include "game/battle/hud/constants.h"
#include "game/render/shapes/shape_data.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct HudResources {
  rex::be<uint32_t> player_block0;            // +0 the interface's copy of the set-up block (last frame)
  rex::be<uint32_t> setup;                    // +4 the live set-up block
  rex::be<int16_t> clock_minutes;             // +8 -1: rebuild
  rex::be<int16_t> clock_seconds;             // +10
  rex::be<int16_t> clock_fraction;            // +12
  rex::be<int16_t> group_b_override;          // +14
  rex::be<uint32_t> group_b_override_colour;  // +16
  rex::be<float> group_b_time;                // +20
  rex::be<int16_t> group_c_override;          // +24
  uint8_t unused_26[2];
  rex::be<uint32_t> group_c_override_colour;  // +28
  rex::be<float> group_c_time;                // +32
  rex::be<int16_t> centre_override;           // +36
  uint8_t unused_38[2];
  rex::be<uint32_t> centre_override_colour;  // +40
  rex::be<uint32_t> req_sprites;             // +44 request of the sprite sheet; 0 once bound
  rex::be<uint32_t> req_shapes;              // +48
  rex::be<uint32_t> req_common;              // +52
  rex::be<uint32_t> common_data;             // +56
  rex::be<uint32_t> sprite_data;             // +60 the data blocks a digit style picks from
  rex::be<uint32_t> shape_data;              // +64
  uint8_t watch_enabled;                     // +68
  uint8_t has_set_a;                         // +69 the round timer is shown
  uint8_t has_set_d;                         // +70 the clock is shown
  uint8_t has_group_b;                       // +71
  uint8_t has_group_c;                       // +72
  uint8_t has_centre;                        // +73
  uint8_t unused_74[2];
};
REX_CHECK_OFFSET(HudResources, clock_minutes, 8);
REX_CHECK_OFFSET(HudResources, group_b_override_colour, 16);
REX_CHECK_OFFSET(HudResources, group_c_override_colour, 28);
REX_CHECK_OFFSET(HudResources, centre_override_colour, 40);
REX_CHECK_OFFSET(HudResources, req_sprites, 44);
REX_CHECK_OFFSET(HudResources, common_data, 56);
REX_CHECK_OFFSET(HudResources, sprite_data, 60);
REX_CHECK_OFFSET(HudResources, watch_enabled, 68);
REX_CHECK_OFFSET(HudResources, has_centre, 73);
REX_CHECK_SIZE(HudResources, 76);
REX_DECLARE_GLOBAL(HudResources, gHudResources);

// A HUD element is the render core's 2D element; its flag word is the HUD's
// flags and its owner word the player whose offsets it takes. [HudElement]
using HudElement = ShapeElement;
inline constexpr uint32_t kHudGlow = 0x01;
inline constexpr uint32_t kHudVisible = 0x10;
inline constexpr uint32_t kHudOffsetX = 0x20;
inline constexpr uint32_t kHudOffsetY = 0x40;
inline constexpr uint32_t kHudOffsets = kHudOffsetX | kHudOffsetY;
inline rex::be<int32_t>& HudElementPlayer(HudElement& e) { return *reinterpret_cast<rex::be<int32_t>*>(e.owner_area); }
inline int32_t HudElementPlayer(const HudElement& e) {
  return *reinterpret_cast<const rex::be<int32_t>*>(e.owner_area);
}

inline constexpr int32_t kHudSideSlots = 50;
inline constexpr int32_t kHudSharedSlots = 92;

// The two HUD objects and their default geometry: offset, corner rectangle,
// texture rectangle per slot.
struct HudRect {
  rex::be<float> x0, y0, x1, y1;
};
struct HudObjects {
  HudElement side0[kHudSharedSlots];
  HudElement side1[kHudSideSlots];
  Vec4 blocks_a[2][kHudSharedSlots];     // [gHudPlayerBlocksA]
  HudRect blocks_b[2][kHudSharedSlots];  // [gHudPlayerBlocksB]
  HudRect blocks_c[2][kHudSharedSlots];  // [gHudPlayerBlocksC]
};
REX_DECLARE_GLOBAL(HudObjects, gHudObjects);

// A colour of the HUD's read-only data as the vector elements take it.
inline Vec4 HudColourVec(const hud_constants::Colour& c) { return {c.r, c.g, c.b, c.a}; }

// Slot `slot` of side `side`'s HUD object [gHudPlayerObjects].
HudElement& HudSlot(int32_t side, int32_t slot);

// Fills the per-slot default geometry of both sides (read-only game data, written again at every set-up).
void HudLayoutFill();
// Ties the resource block to the interface and requests the three HUD files.
void HudInit();
// Binds the loaded files, sets the display switches and builds slots 50..91 of side 0.
void HudResourcesSetup();
// The per-start reset of the block, with the timer and clock rebuilt.
void HudResetElements();
// Lets go of the three files and clears the block.
void HudTerm();
// Clears the block without releasing anything.
void HudResourceBlockReset();
// The round timer's digits (slots 54 to 57) for `frames`; 99 seconds or more show 99.
void HudSetTimer(int32_t frames);
void HudSetTimerSeconds(int32_t frames);
void HudSetTimerFraction(int32_t frames);
// The clock's digit pairs (slots 66 to 71) that changed; 100 minutes or more show 99.
void HudSetClock(int32_t frames);
void HudSetClockPair(int32_t slot, int32_t value);
// Once a frame before the set-up copy: the timer and clock follow the set-up
// block, and a timer reaching 0 and falling group counts raise their events.
void HudCheckSetupChanges();
