/*
 * Issues the battle's sound commands: it silences banks and streams, pauses and resumes streams,
 * plays announcer cues and applies the volume settings. Pausing and resuming are linked by the
 * pause marks in the battle work, so BattleResumeStreams touches just the channels
 * BattlePauseStreams marked, while the stop and reset paths clear the marks. Functions that need
 * the battle work log and return when there is none; BattleSoundStopBanks and
 * BattleSetStreamVolumes do not use it.
 */
#include "game/battle/state/battle_sound.h"

#include <algorithm>

#include "game/battle/battle_log.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/constants.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/runtime.h"

namespace {

constexpr int32_t kBattleSoundBanks = 7;
constexpr int32_t kStreamIdle = 0;
constexpr int32_t kStreamPlayEnd = 5;

// The channels that have a pause mark: the driver's count, at most four (logged past them).
int32_t MarkedChannels() {
  const int32_t count = *gStreamChannelCount;
  if (count > kStreamChannels) {
    BattleLog().error("battle: stream channels {} and above have no pause mark; they are left alone", kStreamChannels);
  }
  // A count of 6 gives 4, which keeps the callers' indexes inside stream_pause_marks; a negative
  // count gives 0, so their loops do nothing.
  return std::clamp(count, 0, kStreamChannels);
}

void NoBattle(const char* caller) { BattleLog().error("battle: {} without a battle work does nothing", caller); }

}  // namespace

void BattleSoundStopBanks() {
  for (int32_t bank = 0; bank < kBattleSoundBanks; ++bank) SoundCalls().SoundCommandStopSound(bank, kEverySound, 1);
  SoundCalls().SoundCommandKillBank(kKillEveryBank);
  SoundCalls().SoundCommandStopBank(kEveryBank);
}

void BattleStopVoiceStreams() {
  if (BattleWorkGet() == nullptr) return NoBattle("BattleStopVoiceStreams");
  BattleWork& work = *BattleWorkGet();
  const int32_t channels = MarkedChannels();
  // Starts at 1 so the music on channel 0 plays on. A left-out mark is overwritten too, so that
  // channel takes part in the next pause.
  for (int32_t i = 1; i < channels; ++i) {
    SoundCalls().StreamStop(i);
    SoundCalls().StreamPause(i, 0);
    work.stream_pause_marks[i] = kStreamPlaying;
  }
}

void BattleSoundReset() {
  if (BattleWorkGet() == nullptr) return NoBattle("BattleSoundReset");
  BattleWork& work = *BattleWorkGet();
  BattleSoundStopBanks();
  SoundCalls().StreamStop(kEveryChannel);
  const int32_t channels = MarkedChannels();
  // One call stops every channel, but pause state and marks are cleared one by one, here with
  // channel 0 included.
  for (int32_t i = 0; i < channels; ++i) {
    SoundCalls().StreamPause(i, 0);
    work.stream_pause_marks[i] = kStreamPlaying;
  }
  BattleSetStreamVolumes();
}

void BattlePauseStreams() {
  if (BattleWorkGet() == nullptr) return NoBattle("BattlePauseStreams");
  BattleWork& work = *BattleWorkGet();
  const int32_t channels = MarkedChannels();
  for (int32_t i = 1; i < channels; ++i) {
    if (work.stream_pause_marks[i] == kStreamLeftOut) continue;
    const int32_t status = SoundCalls().StreamRefreshStatus(i);
    // An idle or finished stream gets no mark, so a later resume leaves its channel alone.
    if (status == kStreamIdle || status == kStreamPlayEnd) continue;
    SoundCalls().StreamPause(i, 1);
    work.stream_pause_marks[i] = kStreamPausedByBattle;
  }
}

void BattleResumeStreams() {
  if (BattleWorkGet() == nullptr) return NoBattle("BattleResumeStreams");
  BattleWork& work = *BattleWorkGet();
  const int32_t channels = MarkedChannels();
  for (int32_t i = 1; i < channels; ++i) {
    if (work.stream_pause_marks[i] != kStreamPausedByBattle) continue;
    SoundCalls().StreamPause(i, 0);
    work.stream_pause_marks[i] = kStreamPlaying;
  }
}

int32_t BattlePlayJingle(int32_t cue, int32_t variant) {
  if (BattleWorkGet() == nullptr) {
    NoBattle("BattlePlayJingle");
    return 0;
  }
  const int32_t kind = BattleWorkGet()->params.battle_kind;
  if (kind >= kBattleKinds || cue < 0 || cue >= kBattleMusicCues) {
    BattleLog().error("battle: no music cue {} of battle kind {}", cue, kind);
    return 0;
  }
  const BattleMusicCue entry = BattleMusicCueOf(cue);
  const int32_t n = entry.variants;
  // Returning here keeps the modulo below from dividing by zero and the clamp from giving index
  // -1.
  if (n <= 0) return 0;
  // With 3 variants, a request for 5 plays 2, and -1 picks one of 0..2.
  if (variant >= n) {
    variant = n - 1;
  } else if (variant < 0) {
    variant = sdk::crt::rand() % n;
  }
  SoundCalls().StreamPlay(kBattleCueChannel, static_cast<uint32_t>(entry.entries[variant]), 0);
  return variant;
}

void BattleSetStreamVolumes() {
  const GameSettings& settings = gGameState->settings;
  SoundCalls().StreamSetVolume(0, static_cast<float>(settings.volumes[0]));
  // The settings are not in channel order: channels 1 and 2 share volumes[2], and the cue channel
  // takes volumes[1].
  SoundCalls().StreamSetVolume(1, static_cast<float>(settings.volumes[2]));
  SoundCalls().StreamSetVolume(2, static_cast<float>(settings.volumes[2]));
  SoundCalls().StreamSetVolume(kBattleCueChannel, static_cast<float>(settings.volumes[1]));
}

REX_FUNC(BattleSoundReset);
REX_FUNC(BattlePauseStreams);
REX_FUNC(BattleResumeStreams);
REX_FUNC(BattlePlayJingle);
REX_FUNC(BattleSetStreamVolumes);
