/*
 * Carries out four script commands that pass stack words on to the vibration, port, file and data
 * services. All of them return kScriptContinue, even after a refused argument, so a bad word costs
 * the script that one command and never stops it.
 */
#include "game/script/loading/port_file_commands.h"

#include "game/core/steps/step_watch.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/script_load_queue.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_stack.h"
#include "game/script/resources/slot_tables.h"
#include "game/services/input/vibration.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

uint32_t EventCmdPadVibrate(uint32_t work, uint32_t thread) {
  const int32_t slot = CommandContextSlot(work);
  const int32_t data_slot = CommandWord(thread, 2);
  // The range is checked before the slot tables are indexed with the script's number; -1 or
  // kEventDataSlots itself ends here with a log entry and no vibration.
  if (data_slot < 0 || data_slot >= kEventDataSlots) {
    rex::log::Get("script").error("EventCmdPadVibrate: data slot {} does not exist (0..{})", data_slot,
                                  kEventDataSlots - 1);
    return kScriptContinue;
  }
  // The request needs a guest address because VibrationRequestAdd takes it by address, so it is a
  // guest stack local and not an ordinary C++ one.
  rex::GuestLocal<VibrationRequest> request;
  request->bank = static_cast<uint32_t>((*gEventDataSlots)[slot][data_slot].data);
  request->player = static_cast<uint32_t>(CommandWord(thread, 3));
  request->program_index = static_cast<uint32_t>(CommandWord(thread, 1));
  request->key = 0;
  // The stored value is one less than the script's word: 1 becomes 0, 3 becomes 2, and -1 becomes
  // -2.
  request->repeat = CommandWord(thread, 0) - 1;
  request->hold = 0;
  request->step = 1.0f;
  VibrationRequestAdd(request.address());
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPadVibrate, 0x8214EE18);

uint32_t EventCmdPortReset(uint32_t, uint32_t thread) {
  QVR1_STEP(PortReset, static_cast<uint32_t>(CommandWord(thread, 0)));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPortReset, 0x8214EEA8);

uint32_t EventCmdFileRequest(uint32_t work, uint32_t thread) {
  // Unlike the load commands, this parks no wait function, so the file may still be loading when
  // the next script command runs.
  ScriptLoadQueue(work, thread, {.by_name = true, .word = CommandWord(thread, 0)}, "EventCmdFileRequest");
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdFileRequest, 0x8214EED8);

uint32_t EventCmdDataRelease(uint32_t, uint32_t thread) {
  const uint32_t handle = static_cast<uint32_t>(CommandWord(thread, 0));
  // Zero stands for no handle, so it is logged and turned away before the loader is called.
  if (handle == 0) {
    rex::log::Get("script").error("EventCmdDataRelease: the handle word is 0; nothing is released");
    return kScriptContinue;
  }
  LoaderReleaseData(handle);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdDataRelease, 0x8214EF30);
