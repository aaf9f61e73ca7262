// The one thread that mixes every engine of the process into the desktop's
// audio output: block by block it renders each engine alive (a guest thread,
// so that their effects run) into one stereo block at the output's rate and
// hands it to the runtime's audio output (or a test's), keeping about
// kQueuedFramesTarget frames queued there; with no output at all it keeps the
// same pace by the clock. All engines share one clock: none can drift from
// another or leave a gap the others fill.
#pragma once

#include <cstdint>
#include <memory>

#include "sdk/audio/mix/engine_state.h"

namespace sdk::audio::mix {

inline constexpr uint32_t kQueuedFramesTarget = 2048;

// Adds an engine to the mix; the thread starts with the first.
void PumpAdd(uint32_t engine, std::shared_ptr<EngineState> state);
// Takes an engine out of the mix (after its block in progress); the thread
// ends with the last.
void PumpRemove(uint32_t engine);
// The engine's state, or null for an address that is no engine.
std::shared_ptr<EngineState> PumpFind(uint32_t engine);
// Ends the thread; the engines stay as they are, silent, and the next engine
// made starts it again.
void PumpStop();

}  // namespace sdk::audio::mix
