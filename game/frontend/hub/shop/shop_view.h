// Sub-screen E's 3D side and frame passes: the view set-up that empties the
// draw list and sets view, lights and colours; the two draw passes (one
// before the models, one after); the panel's bob; the motion tasks of the
// model elements and the two model draws on the panel matrix.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// The work area of a model element's holder (task +48).
struct ScreenEHolderWork {
  rex::be<uint16_t> loop;  // +0 non-zero: the motion loops
  uint8_t unused_2[2];
  rex::be<uint32_t> data;         // +4 made current with `param` for the draw
  rex::be<uint32_t> param;        // +8
  rex::be<uint32_t> track_state;  // +12 of the model file
  rex::be<uint32_t> instance;     // +16
  rex::be<float> frame_count;     // +20 of the motion
  rex::be<float> frame;           // +24 the current frame
};
REX_CHECK_OFFSET(ScreenEHolderWork, instance, 16);
REX_CHECK_SIZE(ScreenEHolderWork, 28);

// The work area of the panel's bob (task +48).
struct ScreenEBobWork {
  rex::be<int32_t> mode;  // +0 0 at rest, 1 bobbing
  rex::be<float> phase;   // +4 radians, 0 to a full turn
  rex::be<float> step;    // +8 per frame
};
REX_CHECK_SIZE(ScreenEBobWork, 12);

// The work area of a motion task (task +48): three words cleared, then the holder whose model it advances.
struct ScreenEMotionWork {
  rex::be<uint32_t> cleared[3];
  rex::be<uint32_t> holder;  // +12
};
REX_CHECK_OFFSET(ScreenEMotionWork, holder, 12);

void ScreenEViewSetup(uint32_t task);
void ScreenEDrawPass(uint32_t task);
// Mode 1 steps the phase within a full turn (a phase that is not finite
// starts again from 0); the panel matrix's translation y follows amplitude x sin(phase).
void ScreenEPanelBob(uint32_t task);
// One frame of the holder's motion: looping by the frame count, or holding
// on its last frame; a motion without frames stays at frame 0.
void ScreenEMotionTask(uint32_t task);
// The holder's model instance drawn on the panel matrix.
void ScreenEPanelModelDraw(uint32_t task);
// The holder's model file drawn on the panel matrix, pushed back and turned.
void ScreenETurnedModelDraw(uint32_t task);
