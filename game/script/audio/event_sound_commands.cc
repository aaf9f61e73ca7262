/*
 * Carries out the event scripts' sound commands: each takes its arguments from the thread's stack
 * words, makes its driver call and lets the script continue. The sequence commands read no words
 * and work on the fixed slot kEventSequenceSlot. The volume reads hand a game setting back in the
 * thread's f[0], and the load wait holds the script through the work record's pre hook B until
 * gSoundLoadState is 0.
 */
#include "game/script/audio/event_sound_commands.h"

#include "game/core/steps/step_watch.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/audio/constants.h"
#include "game/script/audio/sound_file_commands.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "rex/cpu/registration.h"

namespace {

uint32_t SetF0(uint32_t thread, uint32_t setting) {
  ScriptThreadAt(thread).f[0] = gGameState->settings.volumes[setting];
  return kScriptContinue;
}

}  // namespace

uint32_t EventCmdSoundPlay(uint32_t, uint32_t thread) {
  // Word 0 was pushed last, so the driver's first argument is the highest word: the bank is word 2
  // and the sound word 0.
  SoundCommandPlay(CommandWord(thread, 2), CommandWord(thread, 1), CommandWord(thread, 0), 0);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSoundPlay, 0x82150750);

uint32_t EventCmdSoundReplay(uint32_t, uint32_t thread) {
  SoundCommandReplay(CommandWord(thread, 6), CommandWord(thread, 5), CommandWord(thread, 4), CommandWord(thread, 3),
                     CommandFloat(thread, 2), CommandFloat(thread, 1));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSoundReplay, 0x82150788);

uint32_t EventCmdSoundStopBank(uint32_t, uint32_t thread) {
  SoundCalls().SoundCommandStopBank(CommandWord(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSoundStopBank, 0x821507E0);

uint32_t EventCmdSoundStopVoices(uint32_t, uint32_t thread) {
  // kEverySound stands in for a sound number, so the bank is the one choice left to the script.
  SoundCalls().SoundCommandStopSound(CommandWord(thread, 0), kEverySound, 0);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSoundStopVoices, 0x821508E0);

uint32_t EventCmdSoundSetMasterVolume(uint32_t, uint32_t thread) {
  SoundCalls().SoundCommandSetVolume(CommandWord(thread, 1), CommandFloat(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSoundSetMasterVolume, 0x82150810);

uint32_t EventCmdSoundSetBankVolume(uint32_t, uint32_t thread) {
  SoundCommandSetBankVolume(CommandWord(thread, 1), CommandFloat(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSoundSetBankVolume, 0x82150840);

uint32_t EventCmdSequenceStart(uint32_t, uint32_t) {
  QVR1_STEP(SoundCommandStartSequence, kEventSequenceSlot);
  // The slot number serves as the bank number here. The setting is read at each start, so a
  // sequence begins at the volume the player has set by then.
  SoundCommandSetBankVolume(kEventSequenceSlot, static_cast<float>(gGameState->settings.volumes[kSoundVolumeSetting]));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSequenceStart, 0x82150878);

uint32_t EventCmdSequenceKill(uint32_t, uint32_t) {
  SoundCalls().SoundCommandKillBank(kEventSequenceSlot);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSequenceKill, 0x821508B8);

uint32_t EventCmdSoundLoadWait(uint32_t work, uint32_t) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  if (*gSoundLoadState != 0) {
    // Installing the command as its own hook makes it run again and test the load state anew,
    // without the script issuing it a second time.
    held.pre_hook_b = rex::GuestAddressOfFunction<&EventCmdSoundLoadWait>();
    return kScriptWaitResume;
  }
  // Without this the finished wait would stay installed as the hook.
  held.pre_hook_b = 0;
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSoundLoadWait, 0x82150718);

uint32_t EventCmdSoundVolumeGet(uint32_t, uint32_t thread) { return SetF0(thread, kSoundVolumeSetting); }
REX_FUNC_AT(EventCmdSoundVolumeGet, 0x82151310);

uint32_t EventCmdStreamVolumeGet(uint32_t, uint32_t thread) { return SetF0(thread, kStreamVolumeSetting); }
REX_FUNC_AT(EventCmdStreamVolumeGet, 0x82151328);
