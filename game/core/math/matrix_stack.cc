/*
 * Keeps the current matrix in a fixed guest record that the other operations read and write, with
 * a stack and a separate save slot to hold copies of it. A push stores the current matrix in the
 * next slot and a pop brings one back, while the save slot is independent of the stack's depth.
 */
#include "game/core/math/matrix_stack.h"

#include <cstring>

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL_AT(Matrix44, gMatrixCurrent, 0x82320890);
REX_GLOBAL(Matrix44, gMatrixSaved);
REX_GLOBAL(MatrixStackSlots, gMatrixStack);
REX_GLOBAL(rex::be<uint32_t>, gMatrixStackTop);
REX_GLOBAL(rex::be<int32_t>, gMatrixStackDepth);
REX_GLOBAL_AT(Matrix44, gMatrixIdentity, 0x822A0710);
REX_GLOBAL_AT(Vec4, gVecOrigin, 0x822A0810);

namespace {

uint32_t SlotAddress(int32_t depth) { return gMatrixStack.address() + static_cast<uint32_t>(depth) * sizeof(Matrix44); }

// Depth and top pointer change together here, so the top is the address of slot `depth`.
void SetDepth(int32_t depth) {
  *gMatrixStackDepth = depth;
  *gMatrixStackTop = SlotAddress(depth);
}

}  // namespace

void MatrixStackInit() { SetDepth(0); }
REX_FUNC(MatrixStackInit);

int32_t MatrixPush(uint32_t load) {
  const int32_t depth = *gMatrixStackDepth;
  // A refused push changes nothing, and `load` is not loaded either.
  if (depth >= kMatrixStackCapacity) {
    rex::log::Cpu().error("MatrixPush: the matrix stack is full ({} matrices); the push is refused", depth);
    return 0;
  }
  SetDepth(depth + 1);
  // The current matrix must be saved before `load` overwrites it.
  MatrixCopy(*gMatrixStackTop, gMatrixCurrent.address());
  if (load != 0) MatrixCopy(gMatrixCurrent.address(), load);
  return -1;
}
REX_FUNC(MatrixPush);

int32_t MatrixPop(int32_t count) {
  const int32_t depth = *gMatrixStackDepth;
  if (count < 1 || depth - count < 0) return 0;
  SetDepth(depth - count);
  // Restores the lowest matrix popped: from depth 3 with count 2, the depth becomes 1 and slot 2
  // is loaded.
  MatrixCopy(gMatrixCurrent.address(), SlotAddress(depth - count + 1));
  return -1;
}
REX_FUNC(MatrixPop);

int32_t MatrixStackDiscard(int32_t count) {
  const int32_t depth = *gMatrixStackDepth - count;
  // Discarding too many empties the stack, where MatrixPop would leave it as it was. The current
  // matrix stays untouched in both cases.
  if (depth < 0) {
    SetDepth(0);
    return 0;
  }
  SetDepth(depth);
  return -1;
}
REX_FUNC(MatrixStackDiscard);

// With a null dst this reloads the current matrix from the top without popping.
void MatrixCopyTop(uint32_t dst) { MatrixCopy(qvr1::core::MatrixOrCurrent(dst), *gMatrixStackTop); }
REX_FUNC(MatrixCopyTop);

void MatrixGetCurrent(uint32_t dst) { MatrixCopy(dst, gMatrixCurrent.address()); }
REX_FUNC(MatrixGetCurrent);

void MatrixSetCurrent(uint32_t src) { MatrixCopy(gMatrixCurrent.address(), src); }
REX_FUNC(MatrixSetCurrent);

void MatrixCopy(uint32_t dst, uint32_t src) {
  // memcpy needs separate ranges, so a copy onto itself is skipped; partly overlapping records are
  // not allowed.
  if (dst != src) std::memcpy(rex::GuestPtr(dst), rex::GuestPtr(src), sizeof(Matrix44));
}
REX_FUNC(MatrixCopy);

void MatrixIdentity(uint32_t m) { MatrixCopy(qvr1::core::MatrixOrCurrent(m), gMatrixIdentity.address()); }
REX_FUNC(MatrixIdentity);

void MatrixSaveCurrent(uint32_t load) {
  MatrixCopy(gMatrixSaved.address(), gMatrixCurrent.address());
  if (load != 0) MatrixCopy(gMatrixCurrent.address(), load);
}
REX_FUNC(MatrixSaveCurrent);

void MatrixRestoreSaved() { MatrixCopy(gMatrixCurrent.address(), gMatrixSaved.address()); }
REX_FUNC(MatrixRestoreSaved);

void MatrixSwapSaved() {
  // The host copy keeps the guest bytes unconverted while the current matrix is overwritten.
  Matrix44 held;
  std::memcpy(&held, gMatrixCurrent.get(), sizeof(Matrix44));
  MatrixCopy(gMatrixCurrent.address(), gMatrixSaved.address());
  std::memcpy(gMatrixSaved.get(), &held, sizeof(Matrix44));
}
REX_FUNC(MatrixSwapSaved);
