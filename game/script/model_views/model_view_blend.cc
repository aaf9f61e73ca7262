/*
 * Brackets a model's drawing with draw-flag overrides and a global colour. The caller keeps the
 * mode it entered with and gives it to ModelViewBlendLeave together with the returned word, so
 * that the release matches the entry.
 */
#include "game/script/model_views/model_view_blend.h"

#include "game/render/state/draw_state.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kBlendBits = 0x700;
constexpr uint32_t kBlendMode1 = 0x200;
constexpr uint32_t kBlendMode2 = 0x300;
constexpr uint32_t kInstanceBit = 0x800;
constexpr uint32_t kMode3Bit = 0x20000000;
constexpr uint64_t kMode3Qword = 0x44;
constexpr uint32_t kMode3Word = 0x0007000D;

void Override(uint32_t bits, uint32_t value) { DrawModifyFlags(bits, 0u, 0u, value, 0u); }
void Release(uint32_t bits) { DrawModifyFlags(0u, bits, 0u, 0u, 0u); }

}  // namespace

uint32_t ModelViewBlendEnter(ModelViewKind kind, const EventModelSlot& slot) {
  const int32_t mode = slot.blend_mode;
  const bool instance = kind == ModelViewKind::kInstance;
  // Mode 3 counts only for the instance view; for the other kinds it returns here with no flag or
  // colour changed.
  if (mode != 1 && mode != 2 && !(instance && mode == 3)) return 0;
  Override(kBlendBits, mode == 1 ? kBlendMode1 : kBlendMode2);
  if (instance) Override(kInstanceBit, kInstanceBit);
  uint32_t saved = 0;
  if (mode == 3) {
    Override(kMode3Bit, kMode3Bit);
    DrawSwapModeQword(0, kMode3Qword);
    // Only mode 3 swaps this word. Modes 1 and 2 return 0, which the leave ignores.
    saved = DrawSwapModeWord(0, kMode3Word);
  }
  DrawSetGlobalColorVec(rex::GuestAddressOf(&slot.colour));
  return saved;
}

void ModelViewBlendLeave(ModelViewKind kind, int32_t mode, uint32_t saved_mode_word) {
  if (mode == 0) return;
  Release(kBlendBits);
  if (kind != ModelViewKind::kInstance) return;
  Release(kInstanceBit);
  if (mode != 3) return;
  Release(kMode3Bit);
  DrawSwapModeWord(0, saved_mode_word);
}
