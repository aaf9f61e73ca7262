/*
 * Gives each resource kind its own hook function with the plain (work, thread) signature, since a
 * parked thread's hook has no argument for the kind. A load command parks the thread on one of
 * these, and it is polled each frame until EventLoadWait finds the request loaded, runs the set-up
 * and clears the hook.
 */
#include "game/script/loading/load_waits.h"

#include "game/script/loading/load_chain.h"
#include "rex/cpu/registration.h"

// The kind must match that of the command that queued the request, because nothing but this
// constant tells EventLoadWait which set-up function gets the loaded data.
uint32_t EventWaitModelTracked(uint32_t work, uint32_t thread) {
  return EventLoadWait(work, thread, EventLoadKind::kModelTracked);
}
REX_FUNC_AT(EventWaitModelTracked, 0x82153518);
uint32_t EventWaitModel(uint32_t work, uint32_t thread) { return EventLoadWait(work, thread, EventLoadKind::kModel); }
REX_FUNC_AT(EventWaitModel, 0x821535A0);
uint32_t EventWaitModelExtra(uint32_t work, uint32_t thread) {
  return EventLoadWait(work, thread, EventLoadKind::kModelExtra);
}
REX_FUNC_AT(EventWaitModelExtra, 0x82153620);
// The motion kinds need a motion entry besides the slot when the file is set up, so the wait works
// with one more value than for the other model kinds.
uint32_t EventWaitModelMotion(uint32_t work, uint32_t thread) {
  return EventLoadWait(work, thread, EventLoadKind::kModelMotion);
}
REX_FUNC_AT(EventWaitModelMotion, 0x821536A0);
uint32_t EventWaitBindingMotion(uint32_t work, uint32_t thread) {
  return EventLoadWait(work, thread, EventLoadKind::kBindingMotion);
}
REX_FUNC_AT(EventWaitBindingMotion, 0x82153728);
uint32_t EventWaitPicture(uint32_t work, uint32_t thread) {
  return EventLoadWait(work, thread, EventLoadKind::kPicture);
}
REX_FUNC_AT(EventWaitPicture, 0x821537B0);
uint32_t EventWaitCamera(uint32_t work, uint32_t thread) { return EventLoadWait(work, thread, EventLoadKind::kCamera); }
REX_FUNC_AT(EventWaitCamera, 0x82153830);
uint32_t EventWaitLight(uint32_t work, uint32_t thread) { return EventLoadWait(work, thread, EventLoadKind::kLight); }
REX_FUNC_AT(EventWaitLight, 0x821538B0);
uint32_t EventWaitData(uint32_t work, uint32_t thread) { return EventLoadWait(work, thread, EventLoadKind::kData); }
REX_FUNC_AT(EventWaitData, 0x82153978);
uint32_t EventWaitExtraFile(uint32_t work, uint32_t thread) {
  return EventLoadWait(work, thread, EventLoadKind::kExtraFile);
}
REX_FUNC_AT(EventWaitExtraFile, 0x82153A28);
uint32_t EventWaitSequenceFile(uint32_t work, uint32_t thread) {
  return EventLoadWait(work, thread, EventLoadKind::kSequenceFile);
}
REX_FUNC_AT(EventWaitSequenceFile, 0x82153AB0);
uint32_t EventWaitBankFirst(uint32_t work, uint32_t thread) {
  return EventLoadWait(work, thread, EventLoadKind::kBankFirst);
}
REX_FUNC_AT(EventWaitBankFirst, 0x82153B38);
// Differs from the first bank's wait in the set-up alone; swapping the two kinds would still load
// the file but install it through the other bank function.
uint32_t EventWaitBankSecond(uint32_t work, uint32_t thread) {
  return EventLoadWait(work, thread, EventLoadKind::kBankSecond);
}
REX_FUNC_AT(EventWaitBankSecond, 0x82153BC0);
