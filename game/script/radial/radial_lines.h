// The radial line burst: a script command fills one of its context's line
// sets, spawns its lines at random angles and installs a post hook that
// queues one object of the radial line kind each frame. The kind's run method
// draws the set's lines as one batch of segments, ages each by its fade step
// and respawns a line whose life has run out. Every respawn draws three
// numbers from the C runtime's generator: angle, life, fade step.
#pragma once

#include <cstdint>

// Addresses of the game image: the kind's method table (the deleting
// destructor, then EventObjRadialLinesDraw) and its constants.
inline constexpr uint32_t kRadialLineMethods = 0x82024E38;
inline constexpr uint32_t kRadialLinesDrawAddress = 0x821545B0;
inline constexpr uint32_t kRadialAnglePerRandAddress = 0x82024E48;
inline constexpr uint32_t kRadialLifePerRandAddress = 0x82024E44;
inline constexpr uint32_t kRadialFadePerRandAddress = 0x82024E40;
inline constexpr uint32_t kRadialLifeBaseAddress = 0x820007D4;  // also the pictures' placement factor
inline constexpr uint32_t kRadialFadeBaseAddress = 0x82000A04;

// The batch the lines are drawn in.
inline constexpr uint32_t kRadialLineDrawFlags = 0xC12;
inline constexpr uint64_t kRadialLineStateB = 68;

// (work, thread): word 0 on/off. On: word 10 set number (0 or 1, its low
// byte), 9 frozen flag, 8 line count (at most 128), 7 centre x, 6 centre y,
// 5 inner radius, 4 outer radius, 3, 2, 1 colour r, g, b; off: stops the post
// hook when it is EventObjRadialLinesCreate. 1.
uint32_t EventCmdRadialLinesSet(uint32_t work, uint32_t thread);
// (work, thread): post hook; queues one object of the radial line kind; 1.
uint32_t EventObjRadialLinesCreate(uint32_t work, uint32_t thread);
// (object): draws and ages the lines of the set its thread names (work byte +40).
void EventObjRadialLinesDraw(uint32_t object);
// (set, line): a new angle, life and fade step, unless the set is frozen.
void RadialLineRespawn(uint32_t set, uint32_t line);
