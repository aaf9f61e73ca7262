#include "tests/app/game_time_audio.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "media/os/player_lock.h"
#include "media/output/output_binding.h"
#include "media/output/output_voice.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/audio/mix/effect_chain.h"
#include "sdk/audio/mix/output_pump.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"
#include "sdk/test_seams.h"

namespace qvr1::testing {
namespace {

using Clock = std::chrono::steady_clock;
using sdk::audio::mix::kQueuedFramesTarget;

// The most samples one frame's mix takes from a voice at its own rate: the
// frame's samples and all but one of a block's, as the engine mixes whole
// blocks, and two more for the resampler's reach.
constexpr double kMostMixed = GameTimeAudio::kFrameSamples + sdk::audio::mix::kBlockFrames + 2;

uint32_t BuffersQueued(const MediaOutputVoice& voice) {
  rex::GuestLocal<sdk::audio::Xa2VoiceState> state;
  rex::GuestVirtualCall(voice.source_voice, sdk::audio::kSourceGetState, state.address(),
                        sdk::audio::kVoiceNoSamplesPlayed);
  return state->buffers_queued;
}

// The engine's voice of a stream voice that plays through one, and is not paused.
bool Audible(const MediaOutputVoice& voice) { return voice.source_voice != 0 && voice.paused == 0; }

// Whether a voice holds what a frame's mix takes from it: its pre-roll is
// over, and it holds, past the buffer playing (which may be all but played),
// the most a mix takes at its rate and pitch, or its input is over and all
// of it, the end block too, was handed to the engine.
bool FedForAMix(const MediaOutputVoice& voice) {
  if (voice.state == kMediaVoiceStarting) return false;
  if (voice.state != kMediaVoicePlaying || voice.end_of_stream_submitted != 0) return true;
  const double ratio = static_cast<double>(voice.applied_rate.Get()) * voice.applied_pitch.Get() / kMediaVoiceRate;
  const double buffer_frames = std::max(voice.frames_per_buffer.Get(), 1);
  return BuffersQueued(voice) >= 1 + static_cast<uint32_t>(std::ceil(kMostMixed * ratio / buffer_frames));
}

// A stream voice that is not fed for the next mix yet.
bool StreamUnfed() {
  media::PlayerLockScope hold;
  for (const MediaOutputBinding& binding : gMediaOutputBindingTable->bindings) {
    if (binding.in_use == 0 || binding.voice == 0) continue;
    const MediaOutputVoice& voice = media::VoiceAt(binding.voice);
    if (Audible(voice) && !FedForAMix(voice)) return true;
  }
  return false;
}

// A player still playing or draining whose voice played its last sample.
bool StreamEndUnseen() {
  media::PlayerLockScope hold;
  for (const MediaPlayerHandle& player : gMediaPlayerTable->players) {
    if (player.in_use == 0 || (player.status != kMediaPlayerPlaying && player.status != kMediaPlayerDraining)) continue;
    const uint32_t address = player.binding != 0 ? media::BindingAt(player.binding).voice.Get() : 0u;
    if (address == 0) continue;
    const MediaOutputVoice& voice = media::VoiceAt(address);
    if (!Audible(voice)) continue;
    if (voice.state == kMediaVoiceFinished) return true;
    if (voice.state == kMediaVoicePlaying && voice.end_of_stream_submitted != 0 && BuffersQueued(voice) == 0)
      return true;
  }
  return false;
}

// Looks every millisecond (the players and voices have no event to wait on)
// until `busy` is false or the deadline passes; whether it ended in time.
bool WaitWhile(const std::function<bool()>& busy, Clock::time_point deadline) {
  while (busy()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

GameTimeAudio::GameTimeAudio() { sdk::audio::SetAudioOutputOverride(this); }

GameTimeAudio::~GameTimeAudio() { Release(); }

bool GameTimeAudio::SubmitFrames(std::span<const float> interleaved_stereo) {
  {
    std::lock_guard lock(mutex_);
    mixed_ += interleaved_stereo.size() / kChannels;
  }
  mixed_more_.notify_all();
  return true;
}

uint32_t GameTimeAudio::QueuedFrames() const {
  std::lock_guard lock(mutex_);
  return mixed_ >= asked_ ? kQueuedFramesTarget : 0;
}

const std::string& GameTimeAudio::device_name() const {
  static const std::string kName = "the game's time";
  return kName;
}

std::string GameTimeAudio::PlayFrame(std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  {
    std::lock_guard lock(mutex_);
    if (released_) return {};
  }
  if (!WaitWhile(StreamUnfed, deadline)) return "a stream voice's feed";
  {
    std::unique_lock lock(mutex_);
    asked_ += kFrameSamples;
    if (!mixed_more_.wait_until(lock, deadline, [&] { return mixed_ >= asked_ || released_; }))
      return "the engine's mix";
  }
  if (!WaitWhile(StreamEndUnseen, deadline)) return "a stream's end";
  return {};
}

void GameTimeAudio::Release() {
  {
    std::lock_guard lock(mutex_);
    if (released_) return;
    released_ = true;
  }
  mixed_more_.notify_all();
  sdk::audio::SetAudioOutputOverride(nullptr);
}

}  // namespace qvr1::testing
