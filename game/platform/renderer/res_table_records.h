// The records of the renderer's resource table, which the renderer embeds:
// the shaders and vertex declarations by slot and the bound-shader cache's
// entries (res_table.h keeps the table's operations).
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "game/platform/system/guest_vector.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct Renderer;

inline constexpr uint32_t kResSlots = 64;
inline constexpr uint32_t kDeclStreams = 6;
inline constexpr int32_t kNoPixelShader = -1;

struct RenderDeclEntry {
  rex::be<uint32_t> decl;  // 0 = none
  rex::be<uint32_t> strides[kDeclStreams];
};
REX_CHECK_SIZE(RenderDeclEntry, 28);

struct RenderBoundShaderEntry {
  rex::be<int32_t> vertex_slot;
  rex::be<int32_t> pixel_slot;  // -1 = no pixel shader
  rex::be<int32_t> decl_slot;
  SharedRef shader;  // RenderVertexShader
};
REX_CHECK_SIZE(RenderBoundShaderEntry, 20);

struct RenderResTable {
  rex::gptr<Renderer> owner;  // the renderer whose device is used
  GuestVector bound;
  rex::be<uint32_t> vertex_code[kResSlots];  // microcode addresses; 0 = empty
  SharedRef pixel_shaders[kResSlots];        // RenderPixelShader
  RenderDeclEntry decls[kResSlots];
};
REX_CHECK_OFFSET(RenderResTable, vertex_code, 20);
REX_CHECK_SIZE(RenderResTable, 2580);
