// A recording double of the sound service (game/sound/sound_service.h), swapped
// in for its own lifetime: it notes each call, by name and arguments, in a step
// watcher's log as that watcher hears a step (so that a test reads the calls and
// the steps in one order, and the calls a running step makes are not noted),
// and runs the function unless the watcher takes the call over (a
// StepRecorder's stand-in answers StreamIsPlaying or skips a stop).
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/steps/step_watch.h"
#include "game/services/audio/audio_engine.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"

namespace qvr1::testing {

class SoundCallsNoted final : public SoundService {
  // Defined before its uses, which deduce its result.
  template <auto Function, typename... A>
  auto Noted(std::string_view name, A... arguments) {
    return step_watch::StepOf<Function>::RunHeardBy(log_, name, arguments...);
  }

 public:
  explicit SoundCallsNoted(StepWatcher& log) : log_(log), scope_(*this) {}

  int32_t StreamPlay(int32_t channel, uint32_t entry_id, int32_t policy) override {
    return Noted<&::StreamPlay>("StreamPlay", channel, entry_id, policy);
  }
  int32_t StreamPlayFileByName(int32_t channel, uint32_t name, int32_t policy) override {
    return Noted<&::StreamPlayFileByName>("StreamPlayFileByName", channel, name, policy);
  }
  int32_t StreamPlayMemory(int32_t channel, uint32_t data, int32_t policy) override {
    return Noted<&::StreamPlayMemory>("StreamPlayMemory", channel, data, policy);
  }
  void StreamStop(int32_t channel) override { Noted<&::StreamStop>("StreamStop", channel); }
  int32_t StreamRefreshStatus(int32_t channel) override {
    return Noted<&::StreamRefreshStatus>("StreamRefreshStatus", channel);
  }
  int32_t StreamFailed(int32_t channel) override { return Noted<&::StreamFailed>("StreamFailed", channel); }
  int32_t StreamIsStopped(int32_t channel) override { return Noted<&::StreamIsStopped>("StreamIsStopped", channel); }
  int32_t StreamIsPlaying(int32_t channel) override { return Noted<&::StreamIsPlaying>("StreamIsPlaying", channel); }
  void StreamPause(int32_t channel, int32_t flag) override { Noted<&::StreamPause>("StreamPause", channel, flag); }
  void StreamSetVolume(int32_t channel, float volume) override {
    Noted<&::StreamSetVolume>("StreamSetVolume", channel, volume);
  }
  void StreamSetMasterVolume(float volume) override {
    Noted<&::StreamSetMasterVolume>("StreamSetMasterVolume", volume);
  }

  void SoundCommandLoadBank(uint32_t cue) override { Noted<&::SoundCommandLoadBank>("SoundCommandLoadBank", cue); }
  void SoundCommandStopSound(int32_t bank, int32_t sound, int32_t unused) override {
    Noted<&::SoundCommandStopSound>("SoundCommandStopSound", bank, sound, unused);
  }
  void SoundCommandStopBank(int32_t bank) override { Noted<&::SoundCommandStopBank>("SoundCommandStopBank", bank); }
  void SoundCommandKillBank(int32_t bank) override { Noted<&::SoundCommandKillBank>("SoundCommandKillBank", bank); }
  void SoundCommandSetOutputMode(int32_t flag) override {
    Noted<&::SoundCommandSetOutputMode>("SoundCommandSetOutputMode", flag);
  }
  void SoundCommandSetVolume(int32_t which, float level) override {
    Noted<&::SoundCommandSetVolume>("SoundCommandSetVolume", which, level);
  }
  void SoundMasterEffectEnable(uint8_t on) override {
    Noted<&::SoundMasterEffectEnable>("SoundMasterEffectEnable", on);
  }

 private:
  StepWatcher& log_;
  SoundServiceScope scope_;
};

}  // namespace qvr1::testing
