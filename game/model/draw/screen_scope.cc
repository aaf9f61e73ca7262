#include "game/model/draw/screen_scope.h"

#include "game/render/batch/screen_offset.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_stack.h"

ScreenOffsetOff::ScreenOffsetOff() {
  rex::GuestLocal<rex::be<float>> x;
  rex::GuestLocal<rex::be<float>> y;
  RenderGetScreenOffset(*gSystemWork, x.address(), y.address());
  x_ = *x;
  y_ = *y;
  RenderSetScreenOffset(*gSystemWork, 0.0f, 0.0f);
}

ScreenOffsetOff::~ScreenOffsetOff() { RenderSetScreenOffset(*gSystemWork, x_, y_); }

PlainScreen::PlainScreen() : display_flags_(RenderSetDisplayFlags(0)) {}

PlainScreen::~PlainScreen() { RenderSetDisplayFlags(display_flags_); }
