// The model drawing and screen switches of the system work block: the
// overrides and modes that the render state build, the model part drawing
// and the screen offset read, which the scene flow, the view passes and the
// event scripts set. Where the model code or the scene flow calls a field by
// another name, that name follows in brackets.
#pragma once

#include <cstdint>

#include "game/core/tasks/texture_set.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct DrawSwitches {
  uint8_t view_pass_active;      // +0 [force-immediate flag]
  uint8_t region_enable_draw;    // +1 [partFlagA]
  uint8_t region_enable_global;  // +2
  uint8_t pixel_override;        // +3
  uint8_t override_program;      // +4
  uint8_t unused_5[3];
  rex::be<float> override_colour3;  // +8
  rex::be<float> override_colour1;  // +12
  rex::be<float> override_colour2;  // +16
  uint8_t stencil_switch;           // +20 [screenQuadMode]
  uint8_t side_bar_mode;            // +21 [per-frame copy of the screen-mode byte]
  uint8_t unused_22;
  uint8_t side_bar_request;   // +23 [screen-mode byte]
  uint8_t side_bar_textured;  // +24 [second render-mode byte]
  uint8_t cull_override;      // +25
  uint8_t unused_26[2];
  rex::be<int32_t> cull_mode;  // +28
  uint8_t aux_texture_switch;  // +32
  uint8_t unused_33[3];
  rex::be<float> side_bar_width;                 // +36 [render-mode float]
  rex::gptr<TextureSetHeader> side_bar_package;  // +40 a heap copy of a package, freed with the work block
  uint8_t light_colour_switch;                   // +44 [partFlagB]
  uint8_t unused_45[3];
  rex::be<int32_t> side_bar_texture;  // +48 [render-mode word]
  rex::be<int32_t> model_draw_value;  // +52, -1 = default
  uint8_t battle_flag;                // +56
  uint8_t program_override_b;         // +57
  uint8_t unused_58[2];
};
REX_CHECK_SIZE(DrawSwitches, 60);
