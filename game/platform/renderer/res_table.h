// The renderer's shaders and vertex declarations by slot number (64 of each),
// and the bound-shader cache: one vertex-shader object per (vertex code,
// pixel shader, declaration) triple drawn with, linked to that declaration,
// its stream strides and that pixel shader, created at first use and kept
// until the table is cleared.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct Renderer;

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
