// Screen P's display tasks, in the order they run within a frame: the view
// (empties the draw list, sets the lights and the view), the backdrop (a black
// quad over the frame, drawn at once), the sprites' animation tasks and the
// model's fog fade, the two sprites (each posts itself to the draw list) and
// the fogged model, and the flush (draws the list). The skill card, created at
// the sprites' priority, posts its elements between the sprites and the flush.
// Every task is of the screen's group and class, so ScreenPRelease ends them.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

inline constexpr uint32_t kScreenPGroupBits = 2;
inline constexpr uint32_t kScreenPClassBits = 0x200000;
inline constexpr uint32_t kScreenPTaskPriority = 0x9000;
inline constexpr uint32_t kScreenPSpritePriority = 0x9200;  // the sprites, the model and the card

// The model task's work area (task +48).
struct ScreenPModelWork {
  uint8_t unused_0[8];
  rex::be<uint32_t> package;        // +8 texture data of the model's kind
  rex::be<uint32_t> package_param;  // +12
  rex::be<uint32_t> model;          // +16 the model's switch selection
  uint8_t unused_20[16];
  rex::be<float> fog_level;  // +36 0.0 clear to 1.0 black; the fade task writes it
  uint8_t unused_40[8];
  Vec4 position;  // +48 (0, 0, 0, 1); not read
};
REX_CHECK_OFFSET(ScreenPModelWork, package, 8);
REX_CHECK_OFFSET(ScreenPModelWork, fog_level, 36);
REX_CHECK_SIZE(ScreenPModelWork, 64);

// The fade task's work area (task +48).
struct ScreenPFadeWork {
  uint8_t unused_0[40];
  rex::be<float> level;     // +40 1.0 at creation
  rex::be<float> step;      // +44 added every frame
  rex::be<uint32_t> model;  // +48 the model task whose fog level it drives
};
REX_CHECK_OFFSET(ScreenPFadeWork, level, 40);
REX_CHECK_SIZE(ScreenPFadeWork, 52);

// A task of the screen's group and class with no exit function; 0 (logged) when none could be made.
uint32_t ScreenPTaskCreate(uint32_t update, uint32_t priority, std::string_view name);
// A sprite of set 1 (file 2327) showing `sprite` once and holding its last
// frame: its draw task and animation task. Returns the animation task; 0
// (logged) when the sheet lacks the sprite or a task could not be made.
uint32_t ScreenPSpriteCreate(int32_t sprite);
// Switches the sprite that animation task `anim` drives to `sprite`, its
// animation started over; nothing changes (logged) when the sheet lacks it.
void ScreenPSpriteShow(uint32_t anim, int32_t sprite);
// The model task, fog level 0.0, and its fade task from level 1.0; returns the fade task (0 when none could be made).
uint32_t ScreenPModelCreate();
// The backdrop, view and flush tasks.
void ScreenPFrameTasksCreate();
// The entry of `sprite` of set 1, 0 when the sheet lacks it.
uint32_t ScreenPSpriteEntry(int32_t sprite);

// The screen's sprite helpers over its sprite-set table gScreenPSheets.
void ScreenPSpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void ScreenPSpriteAnimTask(uint32_t task);

// The task states.
void ScreenPStateView(uint32_t task);
void ScreenPStateBackdrop(uint32_t task);
void ScreenPStateSprite(uint32_t task);
void ScreenPStateFade(uint32_t task);
void ScreenPStateModel(uint32_t task);
void ScreenPStateFlush(uint32_t task);
