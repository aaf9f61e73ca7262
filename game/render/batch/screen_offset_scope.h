// The 2D screen offset pair of the system work block, set for one drawing and
// put back as it was: when Restore is called, else when the scope ends. A
// scope made with (0, 0) lets a full-screen drawing land without the offset.
#pragma once

#include <cstdint>

#include "game/render/batch/screen_offset.h"
#include "game/render/work/system_work_address.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_stack.h"

class ScreenOffsetScope {
 public:
  ScreenOffsetScope(float x, float y) : work_(SystemWorkBlock()) {
    rex::GuestLocal<rex::be<float>> saved_x;
    rex::GuestLocal<rex::be<float>> saved_y;
    RenderGetScreenOffset(work_, saved_x.address(), saved_y.address());
    saved_x_ = *saved_x;
    saved_y_ = *saved_y;
    RenderSetScreenOffset(work_, x, y);
  }
  ~ScreenOffsetScope() { Restore(); }
  ScreenOffsetScope(const ScreenOffsetScope&) = delete;
  ScreenOffsetScope& operator=(const ScreenOffsetScope&) = delete;

  // Puts the pair back now; the end of the scope then leaves it alone.
  void Restore() {
    if (restored_) return;
    RenderSetScreenOffset(work_, saved_x_, saved_y_);
    restored_ = true;
  }

 private:
  uint32_t work_;
  float saved_x_ = 0.0f;
  float saved_y_ = 0.0f;
  bool restored_ = false;
};
