// The sound service: the streamed channels' plays, stops, pauses, volumes and
// status (failure included), and the sound commands that load, stop and kill banks, set the
// master volume, the output mode and the master effect. The game calls them
// through SoundCalls(), whose default service calls the functions
// (stream_channels.h, sound_commands.h, game/services/audio/audio_engine.h);
// a test swaps in another service for a scope's lifetime (a recording double
// in tests/support/doubles/sound_calls_noted.h). A call costs one indirect call.
#pragma once

#include <cstdint>

class SoundService {
 public:
  virtual ~SoundService() = default;

  virtual int32_t StreamPlay(int32_t channel, uint32_t entry_id, int32_t policy) = 0;
  virtual int32_t StreamPlayFileByName(int32_t channel, uint32_t name, int32_t policy) = 0;
  virtual int32_t StreamPlayMemory(int32_t channel, uint32_t data, int32_t policy) = 0;
  virtual void StreamStop(int32_t channel) = 0;
  virtual int32_t StreamRefreshStatus(int32_t channel) = 0;
  virtual int32_t StreamFailed(int32_t channel) = 0;
  virtual int32_t StreamIsStopped(int32_t channel) = 0;
  virtual int32_t StreamIsPlaying(int32_t channel) = 0;
  virtual void StreamPause(int32_t channel, int32_t flag) = 0;
  virtual void StreamSetVolume(int32_t channel, float volume) = 0;
  virtual void StreamSetMasterVolume(float volume) = 0;

  virtual void SoundCommandLoadBank(uint32_t cue) = 0;
  virtual void SoundCommandStopSound(int32_t bank, int32_t sound, int32_t unused) = 0;
  virtual void SoundCommandStopBank(int32_t bank) = 0;
  virtual void SoundCommandKillBank(int32_t bank) = 0;
  virtual void SoundCommandSetOutputMode(int32_t flag) = 0;
  virtual void SoundCommandSetVolume(int32_t which, float level) = 0;
  virtual void SoundMasterEffectEnable(uint8_t on) = 0;
};

namespace sound_service {
// The service in use: the default one unless a scope swapped another in.
extern SoundService* current;
}  // namespace sound_service

inline SoundService& SoundCalls() { return *sound_service::current; }

// Silences everything through SoundCalls(), as a screen does before it loads its own sounds: stops
// every stream, kills every bank, releases bank 0's sounds and every bank's voices.
void SoundSilenceEverything();

// Swaps in a service for its own lifetime; a second one while it lives is fatal.
class SoundServiceScope {
 public:
  explicit SoundServiceScope(SoundService& service);
  ~SoundServiceScope();
  SoundServiceScope(const SoundServiceScope&) = delete;
  SoundServiceScope& operator=(const SoundServiceScope&) = delete;
};
