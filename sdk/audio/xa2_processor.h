// The host side of one audio engine: its mastering voice's effect chain and
// the processing thread. While the engine exists the thread takes blocks of
// frames at the voice's rate (silence: there are no source voices), runs the
// chain's effects on them in place on a guest thread, and hands them to the
// audio output, keeping about kQueuedFramesTarget frames queued there. With
// no output at all it keeps the same pace by the clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace sdk::audio {

inline constexpr uint32_t kBlockFrames = 480;          // 10 ms at 48 kHz
inline constexpr uint32_t kQueuedFramesTarget = 2048;  // what the output keeps queued
inline constexpr uint32_t kMaxChainEffects = 16;

class Xa2Processor {
 public:
  Xa2Processor();
  ~Xa2Processor();
  Xa2Processor(const Xa2Processor&) = delete;
  Xa2Processor& operator=(const Xa2Processor&) = delete;

  // Ends the processing thread; the voice and its chain stay as they are.
  void Stop();

  // The mastering voice whose blocks the thread processes; false (logged) without memory.
  bool AttachVoice(uint32_t voice, uint32_t channels, uint32_t rate);
  // Unlocks and releases the chain's effects and forgets the voice.
  void DetachVoice();

  // Installs a chain (0 removes it): each effect gets a reference and is locked
  // for the voice's format; a refused chain leaves the old one in place.
  uint32_t SetChain(uint32_t chain);
  uint32_t SetEnabled(uint32_t index, bool enabled);

 private:
  struct ChainEffect {
    uint32_t effect;
    bool enabled;
  };

  void Run();
  // Runs the chain over the block buffer and converts it to the output's layout.
  void ProcessBlock(std::vector<float>& output_frames);
  uint32_t CheckDescriptors(uint32_t count, uint32_t descriptors) const;
  uint32_t Prepare(uint32_t effect);
  void Retire(std::span<const ChainEffect> effects);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  uint32_t voice_ = 0;
  uint32_t channels_ = 0;
  uint32_t rate_ = 0;
  uint32_t block_ = 0;  // guest samples: kBlockFrames x channels_ big-endian floats
  std::vector<ChainEffect> chain_;
  std::thread thread_;
};

}  // namespace sdk::audio
