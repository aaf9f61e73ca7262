// The seams through which a test puts a stand-in of its own in place of a
// host service that the SDK stand-in reaches. A replacement holds from the
// call until the next call; the call with null (or an empty value) gives the
// calls back to the host service, and a test makes it before it ends (the
// stand-ins of tests/sdk make it when they go out of scope). The program
// never calls these: there every call reaches the runtime's own services.
#pragma once

#include <cstdint>
#include <optional>

namespace rex::audio {
class AudioSystem;
}
namespace rex::input {
class InputSystem;
}

namespace sdk::audio {

// The audio engine's mixed frames go to `output` instead of the runtime's
// audio output. The call waits until the mixing thread has let go of the
// output in use, so nothing reaches the old output after it returns.
void SetAudioOutputOverride(rex::audio::AudioSystem* output);

}  // namespace sdk::audio

namespace sdk::sys {

// The controller calls (SysInputGetState, SysInputSetState) reach `system`
// instead of the runtime's input system.
void SetInputSystemOverride(rex::input::InputSystem* system);
// The content device reports `free_bytes` of free space instead of the free
// space of the host's disk under the content folder.
void SetContentFreeSpaceForTesting(std::optional<uint64_t> free_bytes);

}  // namespace sdk::sys
