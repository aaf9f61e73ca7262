/*
 * Turns a scene's render mode into the draw switches of the system work block; side_bar_width is
 * left alone for kBattle, so it carries over.
 */
#include "game/scene/flow/dispatch/render_modes.h"

#include "game/render/work/system_work.h"

void FlowSetRenderMode(FlowRenderMode mode) {
  DrawSwitches& switches = SystemWorkAt(SystemWorkBlock()).switches;
  switches.side_bar_request = mode == FlowRenderMode::kBattle ? 0 : 1;
  switches.side_bar_textured = mode == FlowRenderMode::kJ ? 0 : 1;
  if (mode != FlowRenderMode::kBattle) switches.side_bar_width = 1.0f;
  switches.side_bar_texture = mode == FlowRenderMode::kEvent ? 0 : 1;
}
