// The renderer's table of operations, slot by slot: the one list that every
// caller of the renderer (the core services, the render core, the platform
// layer's own components) calls by position. Slot 0 is the deleting
// destructor. Positions marked free hold an operation that no caller reaches
// by its position. Where a caller names an operation otherwise, that name
// follows in brackets.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"

enum RenderSlot : uint32_t {
  kRenderSlotDelete = 0,
  kRenderSlotWaitVblank = 1,  // free position
  kRenderSlotGetAspectX = 2,
  kRenderSlotGetAspectY = 3,
  kRenderSlotGetDisplayWidth = 4,
  kRenderSlotGetDisplayHeight = 5,
  kRenderSlotGpuAlloc = 6,
  kRenderSlotGpuFree = 7,  // free position
  kRenderSlotBuildProjection = 8,
  kRenderSlotSetProjection = 9,
  kRenderSlotGetProjection = 10,
  kRenderSlotSetView = 11,
  kRenderSlotGetView = 12,
  kRenderSlotClearStencil = 13,  // free position
  kRenderSlotSetWorld = 14,
  kRenderSlotGetWorld = 15,
  kRenderSlotClearColor = 16,
  kRenderSlotClearDepthStencil = 17,
  kRenderSlotTexturePoll = 18,  // free position
  kRenderSlotSetColorWriteMask = 19,
  kRenderSlotCreateBuffer = 20,           // (result, renderer, length): a RenderBuffer
  kRenderSlotCreateIndexBuffer = 21,      // (result, renderer, length, index size): a RenderIndexBuffer
  kRenderSlotCreateMatrixRing = 22,       // (result, renderer, format word): a RenderMatrixRing
  kRenderSlotGetCurrentDepthTarget = 23,  // free position
  kRenderSlotSetStreamSource = 24,
  kRenderSlotDrawUser = 25,
  kRenderSlotGetGamma = 26,  // free position
  kRenderSlotDrawIndexed = 27,
  kRenderSlotSetCullEnable = 28,
  kRenderSlotSetCullMode = 29,
  kRenderSlotSetZEnable = 30,
  kRenderSlotSetZFunc = 31,
  kRenderSlotSetZWriteEnable = 32,
  kRenderSlotSetTextureAddress = 33,
  kRenderSlotSetTextureFilter = 34,
  kRenderSlotSetBlendEnable = 35,
  kRenderSlotSetBlendOp = 36,
  kRenderSlotSetBlendFactors = 37,
  kRenderSlotSetAlphaTestEnable = 38,
  kRenderSlotSetAlphaFunc = 39,
  kRenderSlotBindShaderPair = 41,
  kRenderSlotSetVertexConstants = 42,
  kRenderSlotCreateTexture = 43,
  kRenderSlotLoadTexture = 44,  // (result, renderer, image, ignored, size)
  kRenderSlotSetTexture = 45,
  kRenderSlotGetCurrentColorTarget = 47,  // [query record A]
  kRenderSlotOtherFrameSlot = 48,         // [query record B]
  kRenderSlotGetDepthTarget = 49,
  kRenderSlotSetTarget = 52,  // (colour target ref, depth target ref, restore flags)
  kRenderSlotSetScissorRect = 53,
  kRenderSlotSetScissorEnable = 54,
  kRenderSlotBatchFlag = 55,
  kRenderSlotSetDepthBias = 56,
  kRenderSlotSetSlopeScaleDepthBias = 57,
  kRenderSlotCopyDepth = 58,         // (source depth ref, destination depth ref): RenderCopyDepth
  kRenderSlotSetFinalPassArgs = 59,  // [set pair]
  kRenderSlotSetGamma = 60,          // [param op]
  kRenderSlotSetStencilEnable = 62,
  kRenderSlotSetStencilFunc = 63,
  kRenderSlotSetStencilWriteMask = 64,
  kRenderSlotSetStencilOps = 65,
  kRenderSlotSetFogEnable = 66,
  kRenderSlotSetFogRange = 67,
  kRenderSlotGetFogParams = 68,
  kRenderSlotBindDepthTexture = 69,
  kRenderSlotCount = 70,
};

// The renderer's draw operations, the hops of a draw between its caller and the
// graphics device, each slot named with the function the renderer's table holds
// there (render_ops.cc); callers reach them through the table (rex::CallOperation).
void RenderSetStreamSource(uint32_t renderer, uint32_t holder, uint32_t stride, uint32_t stream);
void RenderDrawUser(uint32_t renderer, uint32_t type, uint32_t count, uint32_t data, uint32_t stride, uint32_t format);
void RenderDrawIndexed(uint32_t renderer, uint32_t type, uint32_t holder, uint32_t start, uint32_t base,
                       uint32_t count);
inline constexpr rex::NamedSlot<&RenderSetStreamSource> kRenderSetStreamSource{kRenderSlotSetStreamSource};
inline constexpr rex::NamedSlot<&RenderDrawUser> kRenderDrawUser{kRenderSlotDrawUser};
inline constexpr rex::NamedSlot<&RenderDrawIndexed> kRenderDrawIndexed{kRenderSlotDrawIndexed};
