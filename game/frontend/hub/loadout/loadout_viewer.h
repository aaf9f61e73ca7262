// Sub-screen B's character model viewer: the loader task's last state turns
// the three character files into a model instance and starts the holder and
// the draw task; the holder advances the motion every frame and reads the pad
// (left stick turns the model, right stick the light, the shoulders the zoom,
// the stick buttons reset them); the draw task draws the model in a 3D view
// pass and a direct pass between B's two draw-list passes.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// The work area of the model draw task.
struct ScreenBModelWork {
  rex::be<uint32_t> unused_0[2];
  rex::be<uint32_t> package;     // +8 the model's texture package
  rex::be<uint32_t> data_param;  // +12
  rex::be<uint32_t> handle;      // +16 the model's switch selection
  rex::be<uint32_t> instance;    // +20
  rex::be<float> frame_count;    // +24 of the motion bound to slot 0
  rex::be<float> frame;          // +28 the current frame
};
REX_CHECK_OFFSET(ScreenBModelWork, handle, 16);
REX_CHECK_OFFSET(ScreenBModelWork, frame, 28);
REX_CHECK_SIZE(ScreenBModelWork, 32);

// The work area of the model holder: three words cleared when the model is built, then the draw task.
struct ScreenBHolderWork {
  rex::be<uint32_t> cleared[3];
  rex::be<uint32_t> model_task;  // +12
};
REX_CHECK_SIZE(ScreenBHolderWork, 16);

ScreenBModelWork& ScreenBModelWorkOf(uint32_t task);
ScreenBHolderWork& ScreenBHolderWorkOf(uint32_t task);
// The model draw task the holder points at, 0 without a holder.
uint32_t ScreenBModelTask();

// Task state of the loader task once the model files are due: builds the model when the motion file is in.
void ScreenBStateModelFiles(uint32_t task);
// Task state of the model holder.
void ScreenBModelControl(uint32_t task);
// Task state of the model draw task.
void ScreenBModelDraw(uint32_t task);
// The next frame of a motion of `count` frames after `frame`; a count of 0
// or less (or not a number) holds frame 0.
float ScreenBNextFrame(float frame, float count);
