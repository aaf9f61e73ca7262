#include "game/render/state/draw_setup.h"

#include <algorithm>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(DrawHookTable, gDrawHookTable);
REX_GLOBAL(DrawScratchArea, gDrawScratch);

void DrawInit(uint32_t scratch, uint32_t /*size*/) {
  *gDrawScratch = {scratch, scratch + kDrawScratchBytes, scratch, scratch + kDrawScratchBytes};
  std::ranges::fill(gDrawHookTable->hooks, 0u);
  rex::WriteOperationSlots(gDrawHookTable->hooks, {rex::Operation<&DrawHookDefault>(kDrawHookDefaultSlot)});
}

// Resets nothing.
void DrawFrameReset() {}

// Does nothing.
void DrawHookDefault() {}

REX_FUNC(DrawInit);
REX_FUNC(DrawFrameReset);
REX_FUNC(DrawHookDefault);
