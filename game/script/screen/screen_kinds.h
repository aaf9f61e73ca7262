// The script side of the screen and stage object kinds: the functions that
// queue one object of a kind, either as script commands (once per call) or as
// per-frame hooks of the interpreter task, and the commands that install and
// remove those hooks. The objects' run methods are in screen_draws.h and
// stage_effects.h.
#pragma once

#include <cstdint>

// Script commands that queue one object for this frame. Result 1.
uint32_t EventObjScreenCopyCreate(uint32_t work, uint32_t thread);
uint32_t EventObjScreenFadeCreate(uint32_t work, uint32_t thread);
uint32_t EventObjViewportCreate(uint32_t work, uint32_t thread);
// Also moves the event view's principal point to the view point that follows
// the polygon's vertices on the stack (y word 2n + 1, x word 2n + 2) and
// applies the event view again.
uint32_t EventObjMaskPolygonCreate(uint32_t work, uint32_t thread);

// Word 0 frame count m: stores m as the fade counter (work +36), moves the
// thread's time cursor by m and runs EventObjScreenCopyFadeCreate as pre hook B.
uint32_t EventCmdScreenCopyFade(uint32_t work, uint32_t thread);
// Pre hook B: unless the context is paused, counts the fade counter down and,
// once it is below 0, removes itself and returns 1. Otherwise queues a fading
// screen copy and holds the thread (3).
uint32_t EventObjScreenCopyFadeCreate(uint32_t work, uint32_t thread);

// Words 2 frame count, 1 step u, 0 step v. A count: starts the scroll from
// (0, 0) with the steps for that many frames and runs
// EventObjTextureScrollCreate as pre hook A. Count 0: removes that hook when
// it is pre hook A. Result 1.
uint32_t EventCmdTextureScrollSet(uint32_t work, uint32_t thread);
// Pre hook A: queues a texture scroll object while frames remain (work +60),
// else removes itself. Result 0.
uint32_t EventObjTextureScrollCreate(uint32_t work, uint32_t thread);

// Word 0 on/off: installs the kind's create function as the post hook, or
// removes it when it is the post hook. Result 1.
uint32_t EventCmdStageEffectObjectSet(uint32_t work, uint32_t thread);
uint32_t EventCmdStageEffectLayersSet(uint32_t work, uint32_t thread);
// Post hooks queuing one stage effect object a frame. Result 0.
uint32_t EventObjStageEffectCreate(uint32_t work, uint32_t thread);
uint32_t EventObjStageEffectLayersCreate(uint32_t work, uint32_t thread);
