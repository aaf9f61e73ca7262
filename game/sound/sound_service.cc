/*
 * Puts one replaceable object between the game and the free sound functions. SoundCalls() follows
 * sound_service::current, which points at a stateless forwarding service until a SoundServiceScope
 * swaps in another and puts the default back when it ends. Code that calls the free functions
 * directly bypasses a swapped-in service.
 */
#include "game/sound/sound_service.h"

#include "game/services/audio/audio_engine.h"
#include "game/sound/sound_commands.h"
#include "game/sound/stream_channels.h"
#include "rex/base/fatal.h"

namespace {

// Calls the functions themselves.
class GameSoundService final : public SoundService {
 public:
  constexpr GameSoundService() = default;

  int32_t StreamPlay(int32_t channel, uint32_t entry_id, int32_t policy) override {
    // The leading :: matters in all these overrides: without it the name would find the member
    // itself and the call would recurse without end.
    return ::StreamPlay(channel, entry_id, policy);
  }
  int32_t StreamPlayFileByName(int32_t channel, uint32_t name, int32_t policy) override {
    return ::StreamPlayFileByName(channel, name, policy);
  }
  int32_t StreamPlayMemory(int32_t channel, uint32_t data, int32_t policy) override {
    return ::StreamPlayMemory(channel, data, policy);
  }
  void StreamStop(int32_t channel) override { ::StreamStop(channel); }
  int32_t StreamRefreshStatus(int32_t channel) override { return ::StreamRefreshStatus(channel); }
  int32_t StreamFailed(int32_t channel) override { return ::StreamFailed(channel); }
  int32_t StreamIsStopped(int32_t channel) override { return ::StreamIsStopped(channel); }
  int32_t StreamIsPlaying(int32_t channel) override { return ::StreamIsPlaying(channel); }
  void StreamPause(int32_t channel, int32_t flag) override { ::StreamPause(channel, flag); }
  void StreamSetVolume(int32_t channel, float volume) override { ::StreamSetVolume(channel, volume); }
  void StreamSetMasterVolume(float volume) override { ::StreamSetMasterVolume(volume); }

  void SoundCommandLoadBank(uint32_t cue) override { ::SoundCommandLoadBank(cue); }
  void SoundCommandStopSound(int32_t bank, int32_t sound, int32_t unused) override {
    ::SoundCommandStopSound(bank, sound, unused);
  }
  void SoundCommandStopBank(int32_t bank) override { ::SoundCommandStopBank(bank); }
  void SoundCommandKillBank(int32_t bank) override { ::SoundCommandKillBank(bank); }
  void SoundCommandSetOutputMode(int32_t flag) override { ::SoundCommandSetOutputMode(flag); }
  void SoundCommandSetVolume(int32_t which, float level) override { ::SoundCommandSetVolume(which, level); }
  void SoundMasterEffectEnable(uint8_t on) override { ::SoundMasterEffectEnable(on); }
};

constinit GameSoundService game_service;

}  // namespace

namespace sound_service {
// Initialised with a constant address, so it is valid even for code that runs during static
// initialisation.
SoundService* current = &game_service;
}  // namespace sound_service

void SoundSilenceEverything() {
  // The service is looked up once, so all four calls go to the same one, in this order.
  SoundService& sound = SoundCalls();
  sound.StreamStop(kEveryChannel);
  sound.SoundCommandKillBank(kKillEveryBank);
  sound.SoundCommandStopSound(0, kEverySound, 1);
  sound.SoundCommandStopBank(kEveryBank);
}

// Only the address is kept, so the service has to outlive the scope.
SoundServiceScope::SoundServiceScope(SoundService& service) {
  if (sound_service::current != &game_service) rex::Fatal("a sound service is already swapped in");
  sound_service::current = &service;
}

// Restoring the default needs no saved pointer, because the constructor accepts a swap only while
// the default is current.
SoundServiceScope::~SoundServiceScope() { sound_service::current = &game_service; }
