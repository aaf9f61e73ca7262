// The renderer's shaders and vertex declarations by slot number (64 of each),
// and the bound-shader cache: one vertex-shader object per (vertex code,
// pixel shader, declaration) triple drawn with, linked to that declaration,
// its stream strides and that pixel shader, created at first use and kept
// until the table is cleared.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "game/platform/system/guest_vector.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr uint32_t kResSlots = 64;
inline constexpr uint32_t kDeclStreams = 6;
inline constexpr int32_t kNoPixelShader = -1;

struct RenderDeclEntry {
  rex::be<uint32_t> decl;  // 0 = none
  rex::be<uint32_t> strides[kDeclStreams];
};
REX_CHECK_SIZE(RenderDeclEntry, 28);

struct Renderer;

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

struct RenderVertexShader {
  rex::be<uint32_t> table;
  rex::gptr<Renderer> owner;  // the renderer whose device binds the shader
  rex::be<uint32_t> shader;   // 0 = none
};
REX_CHECK_SIZE(RenderVertexShader, 12);

inline constexpr uint32_t kShaderBind = 1;

void RenderResTableInit(uint32_t table);
uint32_t RenderResTableSetOwner(uint32_t table, uint32_t renderer);
void RenderResTableSetVertexCode(uint32_t table, uint32_t slot, uint32_t microcode);
void RenderResTableCreatePixelShader(uint32_t table, uint32_t slot, uint32_t microcode);
void RenderResTableCreateDecl(uint32_t table, uint32_t slot, uint32_t elements, uint32_t strides,
                              uint32_t stride_count);
void RenderResTableGetPixelShader(uint32_t out, uint32_t table, uint32_t slot);
void RenderResTableGetBoundShader(uint32_t out, uint32_t table, int32_t vertex_slot, int32_t pixel_slot,
                                  int32_t decl_slot);
void RenderResTableClear(uint32_t table);
void RenderResTableDestroy(uint32_t table);

uint32_t RenderVertexShaderInit(uint32_t wrapper);
uint32_t RenderVertexShaderCreate(uint32_t wrapper, uint32_t owner, uint32_t microcode);
void RenderVertexShaderBind(uint32_t wrapper);
void RenderVertexShaderDestroy(uint32_t wrapper);
uint32_t RenderVertexShaderDelete(uint32_t wrapper, uint32_t flags);
