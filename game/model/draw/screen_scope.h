// The scope of the plain full-screen drawings: while one lives, batch vertices
// land without the 2D screen offset and without the display flags' layout;
// both are put back as they were when it ends.
#pragma once

#include <cstdint>

#include "game/render/batch/screen_offset_scope.h"

class PlainScreen {
 public:
  PlainScreen();
  ~PlainScreen();
  PlainScreen(const PlainScreen&) = delete;
  PlainScreen& operator=(const PlainScreen&) = delete;

 private:
  ScreenOffsetScope offset_{0.0f, 0.0f};
  uint32_t display_flags_ = 0;
};
