// The stage effects of an event scene: the commands that request a stage's
// effect data (holding the thread until it is in), start the effect system
// without its manager tasks and release it, and the run methods of the two
// stage effect object kinds, which advance and draw the effects once a frame.
// The stage and effect system is reached through the scene flow's module
// table (game/scene/flow/records/scene_modules.h).
#pragma once

#include <cstdint>

#include "rex/memory/guest_globals.h"

// One byte per context: set while the context's stage effects own the
// primitives of the system work block's primitive group.
using EventStageFxFlags = uint8_t[2];
REX_DECLARE_GLOBAL(EventStageFxFlags, gEventStageFxFlags);

// Word 0 stage number: requests its effect data and installs
// EventHookStageEffectWait as pre hook B. Result 3: always one frame at least.
uint32_t EventCmdStageEffectLoad(uint32_t work, uint32_t thread);
// Pre hook B: 3 until the stage data is in; then removes itself, marks the
// context's stage effect byte (gEventStageFxFlags) and returns 1.
uint32_t EventHookStageEffectWait(uint32_t work, uint32_t thread);
// Installs the loaded stage effect data and starts the effect system frozen. Result 1.
uint32_t EventCmdStageEffectStart(uint32_t work, uint32_t thread);
// Releases the effect system and its data. Result 1.
uint32_t EventCmdStageEffectRelease(uint32_t work, uint32_t thread);

// Advances the effects unless the creating context is paused, then begins
// the effect frame and draws the main pass.
void EventObjStageEffectDraw(uint32_t object);
// Draws the effects' two layer passes.
void EventObjStageEffectLayersDraw(uint32_t object);
