/*
 * Turns sound numbers and voice categories into sound commands, with the volume read from the
 * settings at the moment of play. An effect sound gets a new cue on the guest stack, numbered from
 * the battle's running serial. A voice goes through the cue kept in the fighter's own work, which
 * is how a later voice or FighterStopVoice can name the one to stop. Voice categories pass a
 * chance roll first, and nothing is stopped until the new voice is sure to play.
 */
#include "game/battle/fighter_core/fighter_sounds.h"

#include "game/battle/battle_log.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

constexpr int32_t kSoundCommonBank = 2;
constexpr int32_t kSoundFighterBank = 3;
// The effect serial wraps to 0 after this value, which keeps it below kVoiceRequestBase and apart
// from the voices' request words.
constexpr uint32_t kSoundRequestLast = 0x0FFFFFFF;
// The settings' volumes of effect sounds and of voices.
constexpr int32_t kSoundEffectVolume = 1;
constexpr int32_t kSoundVoiceVolume = 2;
// The voice categories and their chances.
constexpr int32_t kVoiceNone = 400;
constexpr int32_t kVoiceTableFirst = 100;
constexpr int32_t kVoiceTableLast = 299;
constexpr int32_t kVoiceRareFirst = 300;
constexpr int32_t kVoiceOftenFirst = 600;
constexpr int32_t kVoiceRareChance = 30;
constexpr int32_t kVoiceOftenChance = 60;
constexpr int32_t kVoiceAlways = 100;
// The voice entry of category c lies at 4 x (c - 88) of the character parameters.
constexpr int32_t kVoiceEntryBias = 88;

// One table entry: the category's sounds are the numbers first to first + count - 1. Category 100
// has its entry at byte 48 of the parameters, category 299 at byte 844.
struct VoiceEntry {
  rex::be<int16_t> first;
  int8_t count;
  int8_t chance;
};
REX_CHECK_SIZE(VoiceEntry, 4);

FighterWork& SoundFighter(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }

// A roll of 1 to 100 that plays when it is not above the chance.
bool VoiceRoll(int32_t chance) {
  // The subtraction is r modulo 100. With a chance of 30, r = 1329 gives 30 and plays, r = 1330
  // gives 31 and does not.
  const int32_t r = sdk::crt::rand();
  return r - 100 * (r / 100) + 1 <= chance;
}

void VoiceStopStream(const FighterWork& f) { SoundCalls().StreamStop(f.player_index == 0 ? 1 : 2); }

}  // namespace

void FighterPlayEffectCue(uint32_t cue) {
  SoundCommandReplayCue(cue, float{gGameState->settings.volumes[kSoundEffectVolume]}, 0.0f);
}

void FighterPlaySound(uint32_t fighter, int32_t sound) {
  BattleWork* work = BattleWorkGet();
  rex::GuestLocal<FighterCue> cue;
  cue->slot = fighter == 0u ? kSoundCommonBank : SoundFighter(fighter).player_index + kSoundFighterBank;
  // Without battle work the sound still plays, with request 0 and no serial to advance.
  cue->request = work == nullptr ? 0u : uint32_t{work->voice_serial};
  cue->bank_size = 0u;
  cue->sound = static_cast<uint32_t>(sound);
  FighterPlayEffectCue(cue.address());
  if (work == nullptr) return;
  const uint32_t next = work->voice_serial + 1;
  work->voice_serial = next > kSoundRequestLast ? 0u : next;
}

// Outside 100 to 299 the category is itself the sound number. The returns all come before the stop
// below, so a failed roll or an empty category leaves the running voice alone.
void FighterPlayVoice(uint32_t fighter, int32_t category) {
  FighterWork& f = SoundFighter(fighter);
  int32_t sound = category;
  if (category == kVoiceNone) return;
  if (category >= kVoiceOftenFirst) {
    if (!VoiceRoll(kVoiceOftenChance)) return;
  } else if (category >= kVoiceRareFirst) {
    if (!VoiceRoll(kVoiceRareChance)) return;
  } else if (category >= kVoiceTableFirst) {
    if (f.character_row == 0u || category > kVoiceTableLast) return;
    const VoiceEntry& entry =
        *rex::GuestPtr<VoiceEntry>(f.character_row + 4u * static_cast<uint32_t>(category - kVoiceEntryBias));
    if (entry.chance < kVoiceAlways && !VoiceRoll(entry.chance)) return;
    if (entry.count <= 0) {
      BattleLog().error("battle: voice category {} of fighter {} has no sounds; nothing plays", category,
                        int32_t{f.player_index});
      return;
    }
    // With first 40 and count 3, a rand() of 7 gives 40 + 1 = 41. The count check above also keeps
    // this from dividing by zero.
    sound = entry.first + sdk::crt::rand() % entry.count;
  }
  VoiceStopStream(f);
  const uint32_t cue = rex::GuestAddressOf(&f.voice_cue);
  // The stop goes out while the cue still holds the old sound and request; the lines below
  // overwrite both.
  SoundCommandStopCue(cue);
  f.voice_cue.sound = static_cast<uint32_t>(sound);
  const uint32_t base = kVoiceRequestBase + kVoiceRequestsPerPlayer * static_cast<uint32_t>(int32_t{f.player_index});
  const uint32_t request = f.voice_cue.request + 1;
  // Player 1's words run from 0x12000010 to 0x1200001F, and the next one wraps to 0x12000010, so
  // the two players' ranges stay apart.
  f.voice_cue.request = request >= base + kVoiceRequestsPerPlayer ? base : request;
  SoundCommandReplayCue(cue, float{gGameState->settings.volumes[kSoundVoiceVolume]}, 0.0f);
}

void FighterStopVoice(uint32_t fighter, int32_t stop_stream) {
  FighterWork& f = SoundFighter(fighter);
  if (stop_stream != 0) VoiceStopStream(f);
  SoundCommandStopCue(rex::GuestAddressOf(&f.voice_cue));
}

REX_FUNC(FighterPlaySound);
REX_FUNC(FighterPlayVoice);
REX_FUNC(FighterStopVoice);
