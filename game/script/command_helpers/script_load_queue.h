// The start of a load from a script command: the file is named by a path in
// the script's own data or by a file id of the loader's archives, and the
// request is held at work +28 of the interpreter task until the command's
// chain closes it.
#pragma once

#include <cstdint>
#include <string_view>

// Where a load's file comes from: `word` is the offset of a zero-terminated
// path in the script's data (by name) or a file id (by id).
struct ScriptLoadSource {
  bool by_name;
  int32_t word;
};

// Closes the requests the work area holds (+24, +28; both become 0), then
// queues the load (destination 0, a handle wanted) and holds it at work +28.
// False, logged under `command`'s name with work +28 left 0, when the path is
// refused or the loader has no free request.
bool ScriptLoadQueue(uint32_t work, uint32_t thread, ScriptLoadSource source, std::string_view command);

// Whether a path from script data stays inside the game data: no ".." part,
// no leading separator and no device other than the game data's own.
bool ScriptPathStaysInGameData(std::string_view path);
