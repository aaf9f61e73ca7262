/*
 * Replaces the loader requests an interpreter task holds with a new one, named by path or by file
 * id. The old requests are closed first; a path must then end inside the script's data and stay in
 * the game data before the loader is given it. The new request is stored last, so a false result
 * leaves both held words 0.
 */
#include "game/script/command_helpers/script_load_queue.h"

#include <optional>
#include <string>

#include "game/core/steps/step_watch.h"
#include "game/script/engine/script_data_text.h"
#include "game/script/engine/script_records.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_paths.h"
#include "rex/filesystem/guest_path.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Closes the request a work word holds and clears the word.
void CloseHeldRequest(rex::be<uint32_t>& word) {
  // Neither 0 nor kLoaderNoRecord stands for an open request, so neither is handed to LoaderClose;
  // the word ends as 0 in both cases.
  if (word != 0 && word != kLoaderNoRecord) LoaderClose(word, 0);
  word = 0;
}

// The request for a path in the script's data; kLoaderNoRecord (logged) when the path is refused.
uint32_t RequestByName(uint32_t thread, int32_t offset, std::string_view command) {
  const ScriptThread& record = ScriptThreadAt(thread);
  const std::optional<std::string> path = ScriptDataText(record, offset);
  if (!path) {
    rex::log::Get("script").error("{}: no path ends inside the script's data at offset {:#x}", command, offset);
    return kLoaderNoRecord;
  }
  if (!ScriptPathStaysInGameData(*path)) {
    rex::log::Get("script").error("{}: \"{}\" leaves the game data; the load is refused", command, *path);
    return kLoaderNoRecord;
  }
  // The loader gets the address of the text in the script's data; the copy in path serves the
  // checks and the log.
  const uint32_t path_address = record.v[kRegDataStart] + static_cast<uint32_t>(offset);
  const uint32_t request = QVR1_STEP(LoaderRequestByName, path_address, 0u, 1);
  if (request == kLoaderNoRecord) {
    rex::log::Get("script").error("{}: the loader took no request for \"{}\"", command, *path);
  }
  return request;
}

}  // namespace

bool ScriptPathStaysInGameData(std::string_view path) {
  std::string_view below = path;
  if (rex::filesystem::HasPathPrefix(path, kGamePathPrefix)) {
    // The game data's own prefix comes off first, so the tests below judge just the rest; a path
    // that is the prefix alone leaves nothing and is refused.
    below = path.substr(kGamePathPrefix.size());
  }
  if (below.empty() || below.front() == '\\' || below.front() == '/') return false;
  if (below.find(':') != std::string_view::npos) return false;
  return rex::filesystem::SplitRelativePath(below).has_value();
}

bool ScriptLoadQueue(uint32_t work, uint32_t thread, ScriptLoadSource source, std::string_view command) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  CloseHeldRequest(held.second_request);
  CloseHeldRequest(held.pending_request);
  uint32_t request = kLoaderNoRecord;
  if (source.by_name) {
    request = RequestByName(thread, source.word, command);
  } else {
    request = QVR1_STEP(LoaderRequest, source.word, 0u, 1);
    if (request == kLoaderNoRecord) {
      rex::log::Get("script").error("{}: the loader took no request for file id {:#x}", command, source.word);
    }
  }
  if (request == kLoaderNoRecord) return false;
  held.pending_request = request;
  return true;
}
