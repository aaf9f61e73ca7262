/*
 * Sets up the scratch area and the hook table, and resets the shared draw state through
 * DrawStateReset. DrawInit must run before the first DrawFrameReset, because the reset rewinds the
 * scratch cursor to the start address stored here.
 */
#include "game/render/state/draw_setup.h"

#include <algorithm>

#include "game/render/helpers/platform_helpers.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work_address.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(DrawHookTable, gDrawHookTable);
REX_GLOBAL(DrawScratchArea, gDrawScratch);

void DrawInit(uint32_t scratch, uint32_t /*size*/) {
  *gDrawScratch = {scratch, scratch + kDrawScratchBytes, scratch, scratch + kDrawScratchBytes};
  // Clear before installing, or the fill would wipe the default hook.
  std::ranges::fill(gDrawHookTable->hooks, 0u);
  rex::WriteOperationSlots(gDrawHookTable->hooks, {rex::Operation<&DrawHookDefault>(kDrawHookDefaultSlot)});
  DrawStateReset();
}

void DrawFrameReset() {
  DrawStateReset();
  *gDrawStateFlag = 0;
}

void DrawCopyPlatformRecord(uint32_t texture) { RenderCopyPlatformRecord(SystemWorkBlock(), texture); }

void DrawHookDefault(uint32_t buffer) { rex::Store<float>(buffer + kDrawHookDefaultWord, 0.0f); }

REX_FUNC(DrawInit);
REX_FUNC(DrawFrameReset);
REX_FUNC(DrawCopyPlatformRecord);
REX_FUNC(DrawHookDefault);
