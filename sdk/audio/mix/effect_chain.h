// The effect chain of one voice: its effects, each referenced and locked for
// the voice's format (32-bit float, the voice's channels and rate, blocks of
// kBlockFrames), run in place in order on a guest copy of each block.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sdk::audio::mix {

inline constexpr uint32_t kMixRate = 48000;    // every voice's output, and the desktop's
inline constexpr uint32_t kBlockFrames = 480;  // 10 ms at kMixRate
inline constexpr uint32_t kMaxChainEffects = 16;

class EffectChain {
 public:
  EffectChain() = default;
  ~EffectChain();
  EffectChain(const EffectChain&) = delete;
  EffectChain& operator=(const EffectChain&) = delete;

  // The format every effect is locked for; false (logged) without memory for the block.
  bool SetFormat(uint32_t channels, uint32_t rate);
  // Installs a chain record (0 removes the chain): each effect gets a reference
  // and is locked; a refused chain (logged) leaves the old one in place.
  uint32_t Set(uint32_t chain);
  // Checks an effect index (logged when it is past the chain).
  uint32_t CheckIndex(uint32_t index, const char* what) const;
  void SetEnabled(uint32_t index, bool enabled) { effects_[index].enabled = enabled; }
  // Hands parameters to effect `index` at once; an effect without parameters refuses.
  uint32_t SetParameters(uint32_t index, uint32_t parameters, uint32_t size);
  // Unlocks and releases every effect.
  void Clear();
  bool empty() const { return effects_.empty(); }

  // Runs the chain over one block (kBlockFrames frames of the format's
  // channels, interleaved) in place; `audible` says whether the block holds
  // sound. Returns whether the chain's output holds sound.
  bool Run(std::span<float> block, bool audible);

 private:
  struct Effect {
    uint32_t effect;
    bool enabled;
  };

  uint32_t CheckDescriptors(uint32_t count, uint32_t descriptors) const;
  uint32_t Prepare(uint32_t effect);
  static void Retire(std::span<const Effect> effects);

  uint32_t channels_ = 0;
  uint32_t rate_ = 0;
  uint32_t block_ = 0;  // guest samples: kBlockFrames x channels_ big-endian floats
  std::vector<Effect> effects_;
};

}  // namespace sdk::audio::mix
