// The screen filter pass: a script thread switches it on for the rest of its
// life, and from then on every frame the picture of the frame is copied
// through the renderer's two colour targets and drawn back over the whole
// screen as two textured quads, the first in white, the second in the image's
// tint colour. The command installs a create function as pre hook A; it
// queues one object of the filter kind each frame, whose run method performs
// the pass when the event object list runs.
#pragma once

#include <cstdint>

// Addresses of the game image: the kind's method table (the deleting
// destructor, then EventObjScreenFilterDraw) and the green and blue of the tint.
inline constexpr uint32_t kScreenFilterMethods = 0x82024E28;
inline constexpr uint32_t kScreenFilterDrawAddress = 0x821540F8;
inline constexpr uint32_t kScreenFilterTintGreenAddress = 0x820009F8;
inline constexpr uint32_t kScreenFilterTintBlueAddress = 0x8201CB88;

// The two quads' draw flags and the mode words set around the first.
inline constexpr uint32_t kScreenFilterFirstFlags = 0x01000124;
inline constexpr uint32_t kScreenFilterSecondFlags = 0x126;
inline constexpr uint32_t kScreenFilterModeWords = 0x00030000;

// (work, thread): installs EventObjScreenFilterCreate as pre hook A; 1.
uint32_t EventCmdScreenFilterStart(uint32_t work, uint32_t thread);
// (work, thread): pre hook A; queues one object of the filter kind; 0.
uint32_t EventObjScreenFilterCreate(uint32_t work, uint32_t thread);
// (object): the pass; the object itself is not read.
void EventObjScreenFilterDraw(uint32_t object);
