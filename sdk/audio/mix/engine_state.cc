/*
 * Keeps one engine's voices and mixes them block by block. Sources play first and deliver to the
 * voices they send to, the submixes follow in stage order, and the mastering voice is folded onto
 * the output last. The map owns the voices while the lists and sends hold plain pointers to them,
 * so Remove must clear those before it erases. Nothing here takes the mutex itself: callers hold
 * the guard from Lock().
 */
#include "sdk/audio/mix/engine_state.h"

#include <algorithm>
#include <atomic>

#include "rex/logging/log.h"
#include "sdk/audio/xa2_voice_records.h"

namespace sdk::audio::mix {
namespace {

// Shared by all engines and guarded by no engine's lock, hence atomic. It is read for each block,
// so a change is heard from the next one on.
std::atomic<float> g_music_volume{1.0f};

float GainOf(const Voice& voice) { return (voice.flags & kVoiceMusic) != 0 ? MusicVolume() : 1.0f; }

}  // namespace

void SetMusicVolume(float volume) { g_music_volume.store(std::clamp(volume, 0.0f, 1.0f)); }
float MusicVolume() { return g_music_volume.load(); }

Voice* EngineState::Find(uint32_t address) const {
  const auto found = voices_.find(address);
  return found != voices_.end() ? found->second.get() : nullptr;
}

Voice& EngineState::Add(std::unique_ptr<Voice> voice) {
  // The reference is taken before the pointer moves into the map. It stays valid, as do the list
  // entries, because the voice itself never moves when the map grows.
  Voice& added = *voice;
  added.input.assign(size_t{kBlockFrames} * added.channels, 0.0f);
  switch (added.kind) {
    case VoiceKind::kSource:
      sources_.push_back(&added);
      break;
    case VoiceKind::kSubmix: {
      // upper_bound goes past equal stages: a new stage 1 voice among stages 0, 1, 1, 2 lands just
      // before the 2.
      const auto after = std::upper_bound(submixes_.begin(), submixes_.end(), added.stage,
                                          [](uint32_t stage, const Voice* v) { return stage < v->stage; });
      submixes_.insert(after, &added);
      break;
    }
    case VoiceKind::kMastering:
      mastering_ = &added;
      break;
  }
  voices_[added.address] = std::move(voice);
  return added;
}

void EngineState::Remove(uint32_t address) {
  Voice* gone = Find(address);
  if (gone == nullptr) return;
  // A later Commit must not run a change made for a voice that is gone.
  std::erase_if(pending_, [address](const Pending& p) { return p.voice == address; });
  for (auto& [other_address, other] : voices_) {
    for (Send& send : other->sends) {
      if (send.destination != gone) continue;
      rex::log::Get("audio").warn(
          "voice 0x{:08X} is destroyed while voice 0x{:08X} sends to it; that send carries nothing", address,
          other_address);
      send.destination = nullptr;
    }
  }
  std::erase(sources_, gone);
  std::erase(submixes_, gone);
  if (mastering_ == gone) mastering_ = nullptr;
  gone->chain.Clear();
  voices_.erase(address);
}

std::vector<uint32_t> EngineState::VoiceAddresses() const {
  std::vector<uint32_t> addresses;
  for (const Voice* voice : sources_) addresses.push_back(voice->address);
  for (auto voice = submixes_.rbegin(); voice != submixes_.rend(); ++voice) addresses.push_back((*voice)->address);
  if (mastering_ != nullptr) addresses.push_back(mastering_->address);
  return addresses;
}

// Whatever a deferred change captures has to stay valid until its set is committed.
void EngineState::Apply(uint32_t operation_set, uint32_t voice, std::function<void()> change) {
  if (operation_set == kXa2CommitNow) {
    change();
  } else {
    pending_.push_back({operation_set, voice, std::move(change)});
  }
}

void EngineState::Commit(uint32_t operation_set) {
  // The due changes are taken out before any runs, so a change that calls Apply does not disturb
  // the list being walked. With sets 3, 5, 3 pending, Commit(3) runs the first and third and keeps
  // the 5.
  std::vector<Pending> due;
  std::vector<Pending> kept;
  for (Pending& pending : pending_) {
    (operation_set == kXa2CommitAll || pending.operation_set == operation_set ? due : kept)
        .push_back(std::move(pending));
  }
  pending_ = std::move(kept);
  for (Pending& pending : due) pending.change();
}

void EngineState::RenderSource(Voice& voice, uint32_t rate) {
  SourcePlayback& source = *voice.source;
  // A stopped source is still rendered, from silence, while its effects ring on.
  if (!source.started() && !source.tails()) return;
  // Scratch space shared by the sources in turn, resized for each one's channels.
  block_.resize(size_t{kBlockFrames} * voice.channels);
  if (source.started()) {
    source.Render(block_, rate);
    voice.chain.Run(block_, true);
  } else if (!voice.chain.Run(block_, false)) {
    source.TailsEnded();  // the effects have played out
    return;
  }
  voice.Deliver(block_, GainOf(voice));
}

void EngineState::Render(std::span<float> output, uint32_t channels, uint32_t rate) {
  if (stopped_ || mastering_ == nullptr) return;
  // All inputs are cleared before any voice plays; clearing one later would lose what had already
  // been sent to it.
  for (Voice* voice : submixes_) std::fill(voice->input.begin(), voice->input.end(), 0.0f);
  std::fill(mastering_->input.begin(), mastering_->input.end(), 0.0f);
  for (Voice* voice : sources_) RenderSource(*voice, rate);
  for (Voice* voice : submixes_) {
    voice->chain.Run(voice->input, true);
    voice->Deliver(voice->input, GainOf(*voice));
  }
  Voice& master = *mastering_;
  if (!master.chain.Run(master.input, true)) return;
  const auto fold = FoldMatrix(master.channels, channels);
  const float gain = master.volume;
  for (uint32_t i = 0; i < kBlockFrames; ++i) {
    for (uint32_t d = 0; d < channels; ++d) {
      float sum = 0.0f;
      for (uint32_t s = 0; s < master.channels; ++s)
        sum += fold[d * master.channels + s] * master.input[i * master.channels + s];
      // Added, not assigned, because several engines may share the output; the caller clears it
      // beforehand.
      output[size_t{i} * channels + d] += sum * gain;
    }
  }
}

}  // namespace sdk::audio::mix
