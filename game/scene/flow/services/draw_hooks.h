// The scene flow's four hooks of the draw hook table (slots 4 to 7), which the
// game start-up installs: save and restore of the draw parameters around the
// deferred drawing, and their copy into and out of a model instance. The
// parameters are the 256-byte gDrawParamBlock and the render core's two
// draw parameters gDrawParamA and gDrawParamB (the first words of the blocks
// the model code sets; nothing follows them here).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kSceneHookFirstSlot = 4;
inline constexpr uint32_t kDrawParamBlockBytes = 256;

struct DrawParamBlock {
  uint8_t bytes[kDrawParamBlockBytes];
};
REX_DECLARE_GLOBAL(DrawParamBlock, gDrawParamBlock);

// Where the hooks keep the parameters.
struct DrawParamSaved {
  DrawParamBlock block;
  rex::be<float> a;
  rex::be<float> b;
};
REX_DECLARE_GLOBAL(DrawParamSaved, gDrawParamSaved);

// The model instance's copies of the two parameters.
inline constexpr uint32_t kInstanceDrawParamB = 624;
inline constexpr uint32_t kInstanceDrawParamA = 628;

// Copies the parameters into gDrawParamSaved [DrawHookSaveBlocks].
void SceneHookSave();
// Copies them back [DrawHookRestoreBlocks].
void SceneHookRestore();
// object +624 = gDrawParamB, object +628 = gDrawParamA [DrawHookLoadPair].
void SceneHookCopyOut(uint32_t object);
// gDrawParamB = object +624, gDrawParamA = object +628 [DrawHookStorePair].
void SceneHookCopyIn(uint32_t object);
