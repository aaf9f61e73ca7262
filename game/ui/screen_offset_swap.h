// The 2D offset pair of the system work block, set for one drawing and put
// back as it was: when Restore is called, else when the swap goes.
#pragma once

#include "game/render/batch/screen_offset.h"
#include "game/render/work/system_work.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_stack.h"

class ScreenOffsetSwap {
 public:
  ScreenOffsetSwap(float x, float y) : work_(SystemWorkBlock()) {
    RenderGetScreenOffset(work_, saved_x_.address(), saved_y_.address());
    RenderSetScreenOffset(work_, x, y);
  }
  ~ScreenOffsetSwap() { Restore(); }
  ScreenOffsetSwap(const ScreenOffsetSwap&) = delete;
  ScreenOffsetSwap& operator=(const ScreenOffsetSwap&) = delete;

  void Restore() {
    if (restored_) return;
    RenderSetScreenOffset(work_, *saved_x_, *saved_y_);
    restored_ = true;
  }

 private:
  uint32_t work_;
  rex::GuestLocal<rex::be<float>> saved_x_;
  rex::GuestLocal<rex::be<float>> saved_y_;
  bool restored_ = false;
};
