// The draw-state interface: the global switches and values that every object
// draw picks up (flag override, mode words, global blend mode, fog, colours,
// depth-write switch, stencil value, per-frame scratch area), their setters and
// the resolution of an object's draw flags against the override.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Draw flag bits read by the render core.
inline constexpr uint32_t kDrawFlagFog = 0x80;
inline constexpr uint32_t kDrawFlagNoDepthWrite = 0x80000000u;

// Reset values.
inline constexpr uint32_t kDrawModeWordDefault = 0x0005040A;
inline constexpr uint64_t kDrawBlendModeDefault = 68;
inline constexpr uint32_t kDrawStencilValueDefault = 1;
inline constexpr int32_t kPrimBatchNone = -1;
inline constexpr uint32_t kFogOn = 0x80000000u;
// The numerator of the fog scale K / (end - start).
inline constexpr float kFogScaleNumerator = 1.0f;

struct DrawModeWords {
  rex::be<uint32_t> word[2];  // word 0 drives alpha test, depth and stencil; word 1 is only kept
};
struct DrawModeQwords {
  rex::be<uint64_t> word[2];  // word 0 is the global blend mode; word 1 is only kept
};

REX_DECLARE_GLOBAL(DrawModeWords, gDrawModeWords);
REX_DECLARE_GLOBAL(DrawModeQwords, gDrawModeQwords);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDrawFlagMask);    // bits taken from the object's flags
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDrawFlagValues);  // values of the other bits
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDrawStateFlag);   // non-zero: no depth writes
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gFogEnable);       // kFogOn or 0
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gFogColor);        // red bits 0-7, green 8-15, blue 16-23
REX_DECLARE_GLOBAL(rex::be<float>, gFogStart);
// The texture scroll offsets (u, v): the render state of a draw whose flags
// carry a non-zero effect field (bits 22-25) takes them as its two effect
// parameters. gDrawEffectParamA/B below are the same two floats.
REX_DECLARE_GLOBAL(rex::be<float>, gTextureScrollU);
REX_DECLARE_GLOBAL(rex::be<float>, gTextureScrollV);
REX_DECLARE_GLOBAL(rex::be<float>, gFogEnd);
REX_DECLARE_GLOBAL(rex::be<float>, gFogScale);
REX_DECLARE_GLOBAL(rex::be<float>, gFogAuxA);
REX_DECLARE_GLOBAL(rex::be<float>, gFogAuxB);
REX_DECLARE_GLOBAL(Vec4, gDrawGlobalColor);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDrawColorB);  // world kinds: red bits 24-31, green 16-23, blue 8-15
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDrawAlphaB);  // alpha in bits 0-7
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDrawColorA);  // screen kinds: red bits 0-7, green 8-15, blue 16-23
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDrawAlphaA);  // alpha = 255 minus bits 0-7
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDrawStencilValue);
REX_DECLARE_GLOBAL(rex::be<float>, gDrawParamA);
REX_DECLARE_GLOBAL(rex::be<float>, gDrawParamB);
// The effect parameters under the names of the silhouette and depth-cue
// drawing [gSilhouetteParamA, gSilhouetteParamB]: the texture scroll pair.
inline ::rex::GuestGlobal<rex::be<float>>& gDrawEffectParamA = gTextureScrollU;
inline ::rex::GuestGlobal<rex::be<float>>& gDrawEffectParamB = gTextureScrollV;
REX_DECLARE_GLOBAL(rex::be<int32_t>, gPrimBatchKind);  // kPrimBatchNone while no batch is open
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDrawAuxFlag);   // [gDrawOverlay] [gFixedSpriteFlag]
// The model-draw mode (0 or 1) that the deferred part queue keeps with each part [gViewMode].
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gModelDrawMode);
// The shading programme the model mesh drawing selected last; -1 after the reset.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gMeshProgramId);
inline constexpr int32_t kMeshProgramNone = -1;
// The near distance of the default projection description [gViewNextNear].
REX_DECLARE_GLOBAL(rex::be<float>, gDefaultNearDistance);
inline constexpr float kDefaultNearDistance = 1.0f;

// Sets the values that have no per-frame reset to their first state: every
// flag from the object, fog off, the default near distance. Runs once before the game starts.
void DrawStateDataInit();
// Returns the per-frame draw state to its defaults, empties the scratch area
// and both deferred part queues (game/render/view/part_queues.h), and ends the
// frame's share of the scratch area's refusals.
void DrawStateReset();
// Takes size bytes (rounded up to 16) from the frame's scratch area; 0 when
// the area cannot hold them. The first refusal after a frame that fitted is
// logged, and the reset after the next frame that fits logs how many the run
// of refusing frames refused.
uint32_t DrawScratchAlloc(int32_t size);
uint32_t DrawSwapStateFlag(uint32_t which, uint32_t value);
void DrawModifyFlags(uint32_t mask, uint32_t set1, uint32_t xor1, uint32_t set2, uint32_t xor2);
// The object's flags with the override applied; the fog bit is kept only while fog is on.
uint32_t DrawFlagsResolve(uint32_t flags);
// The same with fog counted as on only when it is also visible.
uint32_t DrawFlagsResolveFog(uint32_t flags, bool fog_on);
void DrawSetGlobalColor(float red, float green, float blue, float alpha);
void DrawSetGlobalColorVec(uint32_t colour);
uint32_t DrawSwapModeWord(int32_t which, uint32_t value);
uint64_t DrawSwapModeQword(int32_t which, uint64_t value);
void DrawSetFogEnable(uint32_t on);
uint32_t DrawSwapFogColor(uint32_t colour);
void DrawSetFogRange(float start, float end);
void DrawSetFogAux(float a, float b);
void DrawSetStatePair(uint32_t colour, uint32_t alpha);
float DrawGetFogStart();
float DrawGetFogEnd();
float DrawGetFogAuxA();
float DrawGetFogAuxB();
