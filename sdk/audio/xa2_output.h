// Where the audio engine's mixed frames go: the runtime's audio output, or a
// replacement that a test sets (sdk/test_seams.h). Null when there is neither (no runtime, or a
// runtime without sound output); the engine then paces itself by the clock.
#pragma once

#include <mutex>

#include "rex/audio/audio_system.h"

namespace sdk::audio {

// The output in use, held for as long as this lives: replacing the output waits
// until it is let go, so nothing reaches an output after it was replaced.
class Xa2OutputUse {
 public:
  Xa2OutputUse();
  rex::audio::AudioSystem* output() const { return output_; }

 private:
  std::unique_lock<std::mutex> lock_;
  rex::audio::AudioSystem* output_;
};

}  // namespace sdk::audio
