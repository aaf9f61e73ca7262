// The current matrix, its one-level save slot and the 32-deep matrix stack.
// Matrix arguments are guest addresses of Matrix44 records; the stack
// operations return -1 when done and 0 when refused.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kMatrixStackCapacity = 32;

// Slot 0 is the base, never written; slot d holds the d-th matrix on the stack.
struct MatrixStackSlots {
  Matrix44 slot[kMatrixStackCapacity + 1];
};

REX_DECLARE_GLOBAL(Matrix44, gMatrixCurrent);
REX_DECLARE_GLOBAL(Matrix44, gMatrixSaved);
REX_DECLARE_GLOBAL(MatrixStackSlots, gMatrixStack);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gMatrixStackTop);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gMatrixStackDepth);
// Constants of the game image.
REX_DECLARE_GLOBAL(Matrix44, gMatrixIdentity);
REX_DECLARE_GLOBAL(Vec4, gVecOrigin);

void MatrixStackInit();
int32_t MatrixPush(uint32_t load);
int32_t MatrixPop(int32_t count);
int32_t MatrixStackDiscard(int32_t count);
void MatrixCopyTop(uint32_t dst);
void MatrixGetCurrent(uint32_t dst);
void MatrixSetCurrent(uint32_t src);
void MatrixCopy(uint32_t dst, uint32_t src);
void MatrixIdentity(uint32_t m);
void MatrixSaveCurrent(uint32_t load);
void MatrixRestoreSaved();
void MatrixSwapSaved();

namespace qvr1::core {

// The given matrix, or the current matrix for a null address.
inline uint32_t MatrixOrCurrent(uint32_t m) { return m != 0 ? m : gMatrixCurrent.address(); }

}  // namespace qvr1::core
