/*
 * Turns the script's load commands into calls of EventLoadRequest that differ in two arguments
 * alone: the resource kind, and whether the file is given by path or by id. The kind decides which
 * words are read, which wait function is parked as pre hook B, and later which set-up function
 * installs the file. Nothing is kept here: the request lives in the work area, where the wait
 * function finds it on later frames. The result is handed back unchanged, so 3 parks the thread
 * and 1 lets the script go on without the file.
 */
#include "game/script/loading/load_commands.h"

#include "game/script/loading/load_chain.h"
#include "rex/cpu/registration.h"

// With words 0 = 64 and 1 = 3, the path at offset 64 of the script's data is loaded for slot 3.
// The set-up of this kind also receives the work area, so work matters here beyond holding the
// request.
uint32_t EventCmdLoadModelTrackedNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kModelTracked, true);
}
REX_FUNC_AT(EventCmdLoadModelTrackedNamed, 0x82155B40);
// The flag selects the slot word as well as the meaning of word 0: with false the slot comes from
// word 2, so a wrong flag would misread both the file and its destination.
uint32_t EventCmdLoadModelTracked(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kModelTracked, false);
}
REX_FUNC_AT(EventCmdLoadModelTracked, 0x82155BB0);
uint32_t EventCmdLoadModelNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kModel, true);
}
REX_FUNC_AT(EventCmdLoadModelNamed, 0x82155C18);
uint32_t EventCmdLoadModel(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kModel, false);
}
REX_FUNC_AT(EventCmdLoadModel, 0x82155C88);
uint32_t EventCmdLoadModelExtraNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kModelExtra, true);
}
REX_FUNC_AT(EventCmdLoadModelExtraNamed, 0x82155CF0);
uint32_t EventCmdLoadModelExtra(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kModelExtra, false);
}
REX_FUNC_AT(EventCmdLoadModelExtra, 0x82155D60);
// The motion entry takes word 0 and pushes the rest up by one: words 5, 64, 3 load the path at
// offset 64 into motion entry 5 of slot 3.
uint32_t EventCmdLoadModelMotionNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kModelMotion, true);
}
REX_FUNC_AT(EventCmdLoadModelMotionNamed, 0x82155DC8);
// Two shifts add up here, one for the motion entry and one for the id form: word 0 = 5, word 1 =
// 120 and word 3 = 2 load file 120 into motion entry 5 of slot 2.
uint32_t EventCmdLoadModelMotion(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kModelMotion, false);
}
REX_FUNC_AT(EventCmdLoadModelMotion, 0x82155E38);
// Uses the same word layout as the model motion pair, because EventLoadKindHasEntry is true for
// both kinds; the difference lies in the set-up function that receives the file.
uint32_t EventCmdLoadBindingMotionNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kBindingMotion, true);
}
REX_FUNC_AT(EventCmdLoadBindingMotionNamed, 0x82155EA0);
uint32_t EventCmdLoadBindingMotion(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kBindingMotion, false);
}
REX_FUNC_AT(EventCmdLoadBindingMotion, 0x82155F10);
uint32_t EventCmdLoadPictureNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kPicture, true);
}
REX_FUNC_AT(EventCmdLoadPictureNamed, 0x82155F78);
uint32_t EventCmdLoadPicture(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kPicture, false);
}
REX_FUNC_AT(EventCmdLoadPicture, 0x82155FE8);
uint32_t EventCmdLoadCameraNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kCamera, true);
}
REX_FUNC_AT(EventCmdLoadCameraNamed, 0x82156050);
uint32_t EventCmdLoadCamera(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kCamera, false);
}
REX_FUNC_AT(EventCmdLoadCamera, 0x821560C0);
uint32_t EventCmdLoadLightNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kLight, true);
}
REX_FUNC_AT(EventCmdLoadLightNamed, 0x82156128);
uint32_t EventCmdLoadLight(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kLight, false);
}
REX_FUNC_AT(EventCmdLoadLight, 0x82156198);
uint32_t EventCmdLoadDataNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kData, true);
}
REX_FUNC_AT(EventCmdLoadDataNamed, 0x82156200);
uint32_t EventCmdLoadData(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kData, false);
}
REX_FUNC_AT(EventCmdLoadData, 0x82156270);
// From this pair to the end of the file, the set-up functions of the kinds take the size of the
// finished request in addition to its data.
uint32_t EventCmdLoadExtraFileNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kExtraFile, true);
}
REX_FUNC_AT(EventCmdLoadExtraFileNamed, 0x821562D8);
uint32_t EventCmdLoadExtraFile(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kExtraFile, false);
}
REX_FUNC_AT(EventCmdLoadExtraFile, 0x82156348);
uint32_t EventCmdLoadSequenceNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kSequenceFile, true);
}
REX_FUNC_AT(EventCmdLoadSequenceNamed, 0x821563B0);
uint32_t EventCmdLoadSequence(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kSequenceFile, false);
}
REX_FUNC_AT(EventCmdLoadSequence, 0x82156420);
// The two bank pairs read their words alike, so the kind alone decides whether the first or the
// second bank set-up gets the file.
uint32_t EventCmdLoadBankFirstNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kBankFirst, true);
}
REX_FUNC_AT(EventCmdLoadBankFirstNamed, 0x82156488);
uint32_t EventCmdLoadBankFirst(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kBankFirst, false);
}
REX_FUNC_AT(EventCmdLoadBankFirst, 0x821564F8);
uint32_t EventCmdLoadBankSecondNamed(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kBankSecond, true);
}
REX_FUNC_AT(EventCmdLoadBankSecondNamed, 0x82156560);
uint32_t EventCmdLoadBankSecond(uint32_t work, uint32_t thread) {
  return EventLoadRequest(work, thread, EventLoadKind::kBankSecond, false);
}
REX_FUNC_AT(EventCmdLoadBankSecond, 0x821565D0);
