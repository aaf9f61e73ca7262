// The immediate-mode primitive batch: one open batch at a time, opened with a
// kind, a texture and draw flags, fed vertex by vertex (prim_vertex.h) and
// drawn by its flush with the programs and constants its kind and state select.
#pragma once

#include <cstdint>

#include "game/render/state/draw_state.h"  // gPrimBatchKind, kPrimBatchNone
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(rex::be<uint32_t>, gPrimBatchDrawFlags);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gPrimBatchTexture);
// Pixel constant 1 of the lit screen-kind program pair.
REX_DECLARE_GLOBAL(rex::be<float>, gDrawDualScalar);

// Bits of the resolved state flags that the batch reads.
inline constexpr uint32_t kStateVertexNormal = 0x1;
inline constexpr uint32_t kStateLit = 0x4;
inline constexpr uint32_t kStateTextured = 0x20;
inline constexpr uint32_t kStateFog = 0x80;
inline constexpr uint32_t kStateDualTexture = 0x2000;
inline constexpr uint32_t kStateColourConstant = 0x8000;
inline constexpr uint32_t kStateNoDrawSwitch = 0x10000000;

void PrimBatchBegin(uint32_t work, uint32_t texture, int32_t kind, uint32_t draw_flags, uint32_t arg, int32_t tex_index,
                    uint64_t state_b, uint64_t state_c);
void PrimBeginKind2(uint32_t texture, uint32_t draw_flags, uint32_t arg, uint64_t state_b);
void PrimBeginKind3(uint32_t texture, uint32_t draw_flags, uint32_t arg, uint64_t state_b);
void PrimBeginKind4(uint32_t draw_flags, uint32_t arg, int32_t tex_index, uint64_t state_b, uint64_t state_c);
void PrimBeginKind5(uint32_t ignored, uint32_t draw_flags, uint32_t arg, uint32_t uv_transform, int32_t tex_index,
                    uint64_t state_b, uint64_t state_c);
void PrimBeginKind6(uint32_t texture, uint32_t draw_flags, uint32_t arg, int32_t tex_index, uint64_t state_b,
                    uint64_t state_c);
void PrimBeginKind7(uint32_t texture, uint32_t draw_flags, uint32_t arg, int32_t tex_index, uint64_t state_b,
                    uint64_t state_c);
// Nine arguments: called from C++ only (a guest caller passes the seventh on the stack).
void PrimBatchBeginTexTransform(uint32_t work, int32_t kind, uint32_t ignored, uint32_t draw_flags, uint32_t arg,
                                uint32_t uv_transform, int32_t tex_index, uint64_t state_b, uint64_t state_c);

// The texture index that names no texture: the batch draws untextured.
inline constexpr int32_t kNoTextureIndex = -1;
// The texture word that switches a batch back to its own texture.
inline constexpr uint32_t kBatchOwnTexture = 0xFFFFFFFF;
// Switches the texture of an open batch of kind 2 to 7 (kBatchOwnTexture: the batch's own).
void PrimSetTexture(uint32_t texture);
void PrimBatchSwitchTexture(uint32_t work, uint32_t texture);
void PrimSetSecondTexture(uint32_t work, int32_t index);
uint32_t RenderCallWithContext(uint32_t stage, int32_t index);
// Binds entry `index` of the current texture set to a texture stage; -1 or no
// current set clears the bound texture. An entry the set cannot give
// (texture_set_entry.h) binds no texture.
void TextureSetBind(uint32_t work, uint32_t stage, int32_t index);

void PrimFlush();
void PrimBatchFlush(uint32_t work);

// Colour constants of a render state block; each writes four floats to out and returns out.
uint32_t DrawColorVecA(uint32_t out, uint32_t block);
uint32_t DrawColorVecB(uint32_t out, uint32_t block);
uint32_t DrawFogColorVec(uint32_t out, uint32_t block);

// The matrix of the screen kinds: frame pixels (x right, y down) to clip space.
void PrimScreenMatrix(uint32_t out, float width, float height);
