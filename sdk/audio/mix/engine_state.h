// The host side of one audio engine: its voices, the changes waiting for
// their operation set's commit, and the rendering of one block of the
// engine's sound. Every call from the guest and every block rendered holds
// the engine's lock, so the media server threads, the game thread and the
// output thread meet safely.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "sdk/audio/mix/voice.h"

namespace sdk::audio::mix {

class EngineState {
 public:
  std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

  // The voice whose guest record is at `address`, or null.
  Voice* Find(uint32_t address) const;
  Voice* mastering() const { return mastering_; }
  Voice& Add(std::unique_ptr<Voice> voice);
  // Forgets a voice: its pending changes go, its effects are released, and
  // sends that name it carry nothing from now on (logged).
  void Remove(uint32_t address);
  // Every voice, senders before the voices they send to.
  std::vector<uint32_t> VoiceAddresses() const;

  // Runs `change` now for operation set 0, else when the set is committed.
  void Apply(uint32_t operation_set, uint32_t voice, std::function<void()> change);
  // Runs the pending changes of one set (0: of every set) in the order they were made.
  void Commit(uint32_t operation_set);

  // A stopped engine renders nothing and its voices stand still.
  void Stop() { stopped_ = true; }

  // Adds one block of the engine's sound (kBlockFrames frames at `rate`,
  // folded onto `channels` interleaved channels) to `output`.
  void Render(std::span<float> output, uint32_t channels, uint32_t rate);

 private:
  struct Pending {
    uint32_t operation_set;
    uint32_t voice;
    std::function<void()> change;
  };

  void RenderSource(Voice& voice, uint32_t rate);

  std::mutex mutex_;
  std::unordered_map<uint32_t, std::unique_ptr<Voice>> voices_;
  std::vector<Voice*> sources_;   // in creation order
  std::vector<Voice*> submixes_;  // in stage order, then creation order
  Voice* mastering_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<float> block_;
  bool stopped_ = false;
};

// The gain of voices made with kVoiceMusic (the host's music volume, 0 to 1).
void SetMusicVolume(float volume);
float MusicVolume();

}  // namespace sdk::audio::mix
