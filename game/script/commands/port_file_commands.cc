/*
 * Runs script commands that hand work to the pad and loader services: vibration, a port reset, a
 * file load and the release of loaded data. Each takes its arguments from the stack words and
 * returns result 1 whether or not the work was accepted, so the result tells a script nothing of a
 * failure. A file load keeps its request in the task's work area, where the next load closes it if
 * it is still held.
 */
#include "game/script/commands/port_file_commands.h"

#include <optional>
#include <string>

#include "game/core/steps/step_watch.h"
#include "game/script/commands/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_data_text.h"
#include "game/script/engine/script_stack.h"
#include "game/script/resources/slot_tables.h"
#include "game/services/input/vibration.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_paths.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/filesystem/guest_path.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Closes the request a work word holds and clears the word.
void CloseHeldRequest(rex::be<uint32_t>& word) {
  // kLoaderNoRecord is a non-zero word with no request behind it, so a test for 0 alone would pass
  // it to LoaderClose.
  if (word != 0 && word != kLoaderNoRecord) QVR1_STEP(LoaderClose, static_cast<uint32_t>(word), 0);
  word = 0;
}

}  // namespace

bool ScriptPathStaysInGameData(std::string_view path) {
  std::string_view below = path;
  if (rex::filesystem::HasPathPrefix(path, kGamePathPrefix)) {
    below = path.substr(kGamePathPrefix.size());
  }
  // An empty rest or a leading separator is refused: "/a.bin" fails here, while "a.bin" goes on to
  // the later tests.
  if (below.empty() || below.front() == '\\' || below.front() == '/') return false;
  // A colon left after the prefix could name another device, as in "D:a.bin".
  if (below.find(':') != std::string_view::npos) return false;
  return rex::filesystem::SplitRelativePath(below).has_value();
}

uint32_t EventCmdPadVibrate(uint32_t work, uint32_t thread) {
  const int32_t slot = CommandContextSlot(work);
  const int32_t data_slot = CommandWord(thread, 2);
  if (data_slot < 0 || data_slot >= kEventDataSlots) {
    rex::log::Get("script").error("EventCmdPadVibrate: data slot {} does not exist (0..{})", data_slot,
                                  kEventDataSlots - 1);
    return kScriptContinue;
  }
  // VibrationRequestAdd takes a guest address, so the request is built in guest memory and not as
  // an ordinary local.
  rex::GuestLocal<VibrationRequest> request;
  request->bank = static_cast<uint32_t>((*gEventDataSlots)[slot][data_slot].data);
  request->player = static_cast<uint32_t>(CommandWord(thread, 3));
  request->program_index = static_cast<uint32_t>(CommandWord(thread, 1));
  request->key = 0;
  // Word 0 is stored less one: 1 gives a repeat of 0, and 3 gives 2.
  request->repeat = CommandWord(thread, 0) - 1;
  request->hold = 0;
  request->step = 1.0f;
  QVR1_STEP(VibrationRequestAdd, request.address());
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPadVibrate, 0x8214EE18);

uint32_t EventCmdPortReset(uint32_t, uint32_t thread) {
  QVR1_STEP(PortReset, static_cast<uint32_t>(CommandWord(thread, 0)));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPortReset, 0x8214EEA8);

uint32_t EventCmdFileRequest(uint32_t work, uint32_t thread) {
  // Both requests are closed before the new path is looked at, so a refused load still drops them
  // and leaves pending_request 0.
  CloseHeldRequest(ScriptWorkAt(work).second_request);
  CloseHeldRequest(ScriptWorkAt(work).pending_request);
  const int32_t offset = CommandWord(thread, 0);
  const std::optional<std::string> path = ScriptDataText(ScriptThreadAt(thread), offset);
  if (!path) {
    rex::log::Get("script").error("EventCmdFileRequest: no path ends inside the script's data at offset {:#x}", offset);
    return kScriptContinue;
  }
  if (!ScriptPathStaysInGameData(*path)) {
    rex::log::Get("script").error("EventCmdFileRequest: \"{}\" leaves the game data; the load is refused", *path);
    return kScriptContinue;
  }
  // The address is formed after the checks, so the loader is given text that was found to end
  // inside the script's data.
  const uint32_t path_address = ScriptThreadAt(thread).v[kRegDataStart] + static_cast<uint32_t>(offset);
  const uint32_t request = QVR1_STEP(LoaderRequestByName, path_address, 0u, 1);
  if (request == kLoaderNoRecord) {
    rex::log::Get("script").error("EventCmdFileRequest: the loader took no request for \"{}\"", *path);
    return kScriptContinue;
  }
  ScriptWorkAt(work).pending_request = request;
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdFileRequest, 0x8214EED8);

uint32_t EventCmdDataRelease(uint32_t, uint32_t thread) {
  const uint32_t handle = static_cast<uint32_t>(CommandWord(thread, 0));
  // Handle 0 stops here with a logged error; other values go to the loader as they are.
  if (handle == 0) {
    rex::log::Get("script").error("EventCmdDataRelease: the handle word is 0; nothing is released");
    return kScriptContinue;
  }
  QVR1_STEP(LoaderReleaseData, handle);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdDataRelease, 0x8214EF30);
