/*
 * Clearing the display flags returns the old ones, which the destructor puts back.
 */
#include "game/model/draw/screen_scope.h"

#include "game/render/view/render_settings.h"

PlainScreen::PlainScreen() : display_flags_(RenderSetDisplayFlags(0)) {}

PlainScreen::~PlainScreen() { RenderSetDisplayFlags(display_flags_); }
