#include "game/render/state/draw_setup.h"

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(DrawHookTable, gDrawHookTable);
REX_GLOBAL(DrawScratchArea, gDrawScratch);

void DrawInit(uint32_t scratch, uint32_t /*size*/) {
  *gDrawScratch = {scratch, scratch + kDrawScratchBytes, scratch, scratch + kDrawScratchBytes};
  for (rex::be<uint32_t>& hook : gDrawHookTable->hooks) hook = 0;
  gDrawHookTable->hooks[kDrawHookDefaultSlot] = rex::GuestAddressOfFunction<DrawHookDefault>();
}

// For now resets nothing: the shared draw state comes with the model drawing's issue.
void DrawFrameReset() {}

// For now does nothing: the default hook's work comes with the model drawing's issue.
void DrawHookDefault() {}

REX_FUNC(DrawInit);
REX_FUNC(DrawFrameReset);
REX_FUNC(DrawHookDefault);
