// Scopes of the full-screen drawings: while one lives, batch vertices land
// without the 2D screen offset (and, for the plain screen, without the display
// flags' layout); both are put back as they were when it ends.
#pragma once

#include <cstdint>

class ScreenOffsetOff {
 public:
  ScreenOffsetOff();
  ~ScreenOffsetOff();
  ScreenOffsetOff(const ScreenOffsetOff&) = delete;
  ScreenOffsetOff& operator=(const ScreenOffsetOff&) = delete;

 private:
  float x_ = 0.0f;
  float y_ = 0.0f;
};

class PlainScreen {
 public:
  PlainScreen();
  ~PlainScreen();
  PlainScreen(const PlainScreen&) = delete;
  PlainScreen& operator=(const PlainScreen&) = delete;

 private:
  ScreenOffsetOff offset_;
  uint32_t display_flags_ = 0;
};
