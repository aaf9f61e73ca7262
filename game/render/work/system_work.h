// The system work block: the one 152,224-byte work record of the game layer,
// allocated once from the system heap at start-up and reached through
// gSystemWork (system_work_address.h). SystemWork is the one layout of its
// fields, made of the records of the areas that own them: the render core's
// parts come from the headers of the code that owns them, the sound driver's
// record and the message window (owned by areas above the render core) are
// storage of their exact size whose typed view their owners give. Where the
// model and sound code call a field by another name, that name follows in
// brackets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/resources/shared_ref.h"
#include "game/render/effect/prim_group.h"
#include "game/render/work/bound_texture.h"
#include "game/render/work/cull_plane.h"
#include "game/render/work/data_root.h"
#include "game/render/work/draw_switches.h"
#include "game/render/work/front_effect_state.h"
#include "game/render/work/prim_batch_state.h"
#include "game/render/work/region_target.h"
#include "game/render/work/registry_lists.h"
#include "game/render/work/render_state_record.h"
#include "game/render/work/screen_transform.h"
#include "game/render/work/system_work_address.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

// The reference at shared_stage_effect becomes a copy of `reference`, whose own hold is then released.
void SystemWorkSetShared(uint32_t work, uint32_t reference);

inline constexpr uint32_t kSoundDriverSize = 150672;
inline constexpr uint32_t kMessageWindowSize = 48;

struct SystemWork {
  uint8_t unused_0[4];
  // Immediate-mode primitive state.
  RenderStateBlock render_state;          // +4
  PrimGroup prim_group;                   // +156
  BoundTexture texture;                   // +224
  PrimBatchState batch;                   // +256
  ScreenTransform screen;                 // +304
  rex::be<float> uv_transform[4];         // +320 of batch kind 5
  rex::be<int32_t> stage1_texture_index;  // +336, -1 = none
  uint8_t unused_340[12];
  Matrix44 batch_matrix;  // +352 of batch kind 5
  // Render targets made at start-up and the region record: shared references.
  SharedRef target_display;       // +416
  SharedRef target_640x360;       // +424
  SharedRef target_display_k3f7;  // +432
  uint8_t unused_440[8];
  RegionRecord region;  // +448 [ViewSlotTable]
  uint8_t unused_788[12];
  SharedRef target_bind_kind2;                 // +800
  FrontEffectState front;                      // +808
  SharedRef target_640x480;                    // +848
  SharedRef target_320x720;                    // +856
  SharedRef shared_stage_effect;               // +864
  CullPlane cull_planes[kCullPlaneCount];      // +872
  DrawSwitches switches;                       // +1064
  RegistryLists lists;                         // +1124
  uint8_t sound_driver[kSoundDriverSize];      // +1208 SoundDriver, game/sound/sound_driver.h
  uint8_t message_window[kMessageWindowSize];  // +151880 MessageRecord, game/model/message/message_window.h
  DataRootRecord data_root;                    // +151928
  uint8_t unused_152188[4];
  Vec4 light_colour_a;  // +152192
  Vec4 light_colour_b;  // +152208
};
REX_CHECK_SIZE(SystemWork, 152224);
REX_CHECK_OFFSET(SystemWork, render_state, 4);
REX_CHECK_OFFSET(SystemWork, prim_group, 156);
REX_CHECK_OFFSET(SystemWork, texture, 224);
REX_CHECK_OFFSET(SystemWork, texture.description.width, 226);
REX_CHECK_OFFSET(SystemWork, texture.description.height, 228);
REX_CHECK_OFFSET(SystemWork, texture.entry, 252);
REX_CHECK_OFFSET(SystemWork, batch.texture_mode, 256);
REX_CHECK_OFFSET(SystemWork, batch.argument, 260);
REX_CHECK_OFFSET(SystemWork, batch.vertex_format, 264);
REX_CHECK_OFFSET(SystemWork, batch.vertex_count, 268);
REX_CHECK_OFFSET(SystemWork, batch.rect_corner, 272);
REX_CHECK_OFFSET(SystemWork, screen.offset_x, 304);
REX_CHECK_OFFSET(SystemWork, screen.offset_y, 308);
REX_CHECK_OFFSET(SystemWork, screen.scale_x, 312);
REX_CHECK_OFFSET(SystemWork, screen.scale_y, 316);
REX_CHECK_OFFSET(SystemWork, uv_transform, 320);
REX_CHECK_OFFSET(SystemWork, stage1_texture_index, 336);
REX_CHECK_OFFSET(SystemWork, batch_matrix, 352);
REX_CHECK_OFFSET(SystemWork, target_display, 416);
REX_CHECK_OFFSET(SystemWork, target_640x360, 424);
REX_CHECK_OFFSET(SystemWork, target_display_k3f7, 432);
REX_CHECK_OFFSET(SystemWork, region, 448);
REX_CHECK_OFFSET(SystemWork, region.vector, 464);
REX_CHECK_OFFSET(SystemWork, region.matrix_a, 480);
REX_CHECK_OFFSET(SystemWork, region.matrix_b, 544);
REX_CHECK_OFFSET(SystemWork, region.space_matrix, 608);
REX_CHECK_OFFSET(SystemWork, region.base_matrix, 672);
REX_CHECK_OFFSET(SystemWork, region.bounds, 736);
REX_CHECK_OFFSET(SystemWork, region.factors, 752);
REX_CHECK_OFFSET(SystemWork, region.direction, 768);
REX_CHECK_OFFSET(SystemWork, region.slot_count, 784);
REX_CHECK_OFFSET(SystemWork, target_bind_kind2, 800);
REX_CHECK_OFFSET(SystemWork, front.texture_stage2, 808);
REX_CHECK_OFFSET(SystemWork, front.texture_stage1, 812);
REX_CHECK_OFFSET(SystemWork, front.dual_constant, 816);
REX_CHECK_OFFSET(SystemWork, front.aux_constant, 832);
REX_CHECK_OFFSET(SystemWork, target_640x480, 848);
REX_CHECK_OFFSET(SystemWork, target_320x720, 856);
REX_CHECK_OFFSET(SystemWork, shared_stage_effect, 864);
REX_CHECK_OFFSET(SystemWork, cull_planes, 872);
REX_CHECK_OFFSET(SystemWork, switches.view_pass_active, 1064);
REX_CHECK_OFFSET(SystemWork, switches.region_enable_draw, 1065);
REX_CHECK_OFFSET(SystemWork, switches.region_enable_global, 1066);
REX_CHECK_OFFSET(SystemWork, switches.pixel_override, 1067);
REX_CHECK_OFFSET(SystemWork, switches.override_program, 1068);
REX_CHECK_OFFSET(SystemWork, switches.override_colour3, 1072);
REX_CHECK_OFFSET(SystemWork, switches.override_colour1, 1076);
REX_CHECK_OFFSET(SystemWork, switches.override_colour2, 1080);
REX_CHECK_OFFSET(SystemWork, switches.stencil_switch, 1084);
REX_CHECK_OFFSET(SystemWork, switches.side_bar_mode, 1085);
REX_CHECK_OFFSET(SystemWork, switches.side_bar_request, 1087);
REX_CHECK_OFFSET(SystemWork, switches.side_bar_textured, 1088);
REX_CHECK_OFFSET(SystemWork, switches.cull_override, 1089);
REX_CHECK_OFFSET(SystemWork, switches.cull_mode, 1092);
REX_CHECK_OFFSET(SystemWork, switches.aux_texture_switch, 1096);
REX_CHECK_OFFSET(SystemWork, switches.side_bar_width, 1100);
REX_CHECK_OFFSET(SystemWork, switches.side_bar_package, 1104);
REX_CHECK_OFFSET(SystemWork, switches.light_colour_switch, 1108);
REX_CHECK_OFFSET(SystemWork, switches.side_bar_texture, 1112);
REX_CHECK_OFFSET(SystemWork, switches.model_draw_value, 1116);
REX_CHECK_OFFSET(SystemWork, switches.battle_flag, 1120);
REX_CHECK_OFFSET(SystemWork, switches.program_override_b, 1121);
REX_CHECK_OFFSET(SystemWork, lists.a, 1124);
REX_CHECK_OFFSET(SystemWork, lists.b, 1140);
REX_CHECK_OFFSET(SystemWork, lists.c, 1156);
REX_CHECK_OFFSET(SystemWork, lists.d, 1172);
REX_CHECK_OFFSET(SystemWork, lists.bound_package, 1188);
REX_CHECK_OFFSET(SystemWork, lists.e, 1192);
REX_CHECK_OFFSET(SystemWork, sound_driver, 1208);
REX_CHECK_OFFSET(SystemWork, message_window, 151880);
REX_CHECK_OFFSET(SystemWork, data_root.present, 151928);
REX_CHECK_OFFSET(SystemWork, data_root.root, 151932);
REX_CHECK_OFFSET(SystemWork, light_colour_a, 152192);
REX_CHECK_OFFSET(SystemWork, light_colour_b, 152208);

// The typed view of the block at `work`.
inline SystemWork& SystemWorkAt(uint32_t work) { return *rex::GuestPtr<SystemWork>(work); }
