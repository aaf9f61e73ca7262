/*
 * Turns game-side sound calls into work on the one SoundDriver inside the system work block. The
 * load commands translate a cue or descriptor in guest memory into a SoundLoadRequest and pass it
 * to SoundLoadSequence; the others forward their arguments to the driver's voice, sequence, volume
 * and output functions. Bank loading spans frames: SoundCommandLoadBank raises gSoundLoadState,
 * and SoundDriverTick has to keep running for SoundDriverUpdate to bring it back to 0.
 */
#include "game/sound/sound_commands.h"

#include "game/render/work/system_work_address.h"
#include "game/sound/driver/driver_voices.h"
#include "game/sound/midi/sequence_work.h"
#include "game/sound/sound_driver.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<uint32_t>, gSoundLoadState);

namespace {

constexpr int32_t kMasterVolume = 0;
constexpr uint32_t kBankLoading = 3;

// Looked up through gSystemWork on every call, so no driver address is cached here.
SoundDriver& Driver() { return SystemWorkSoundDriver(*gSystemWork); }
uint32_t DriverAddress() { return rex::GuestAddressOf(&Driver()); }

// SoundLoadSequence takes a guest address, so the request is copied to the guest stack. The copy
// lasts only until this call returns, which is enough because the fields are read during the load.
void Load(const SoundLoadRequest& fields) {
  rex::GuestLocal<SoundLoadRequest> request;
  *request = fields;
  SoundLoadSequence(DriverAddress(), request.address());
}

}  // namespace

void SoundDriverTick() { SoundDriverUpdate(DriverAddress(), rex::GuestAddressOf(&*gSoundLoadState)); }

void SoundCommandLoadBank(uint32_t cue_address) {
  const auto& cue = *rex::GuestPtr<SoundCue>(cue_address);
  // midi_data stays 0 from the value initialisation, so loading a bank leaves the slot's sequence
  // alone.
  SoundLoadRequest request{};
  request.slot = cue.slot;
  request.bank_data = cue.bank_address;
  request.key_map_text = cue.key_map_or_sound;
  request.bank_size = cue.bank_size;
  request.key_map_size = cue.key_map_size;
  Load(request);
  // Loading waits only while a bank is registered and not yet ready: a cue without a bank, or a refused
  // bank, leaves the state as it is.
  if (Driver().loading_slot >= 0) *gSoundLoadState = kBankLoading;
}

void SoundCommandLoadSequence(uint32_t descriptor_address) {
  const auto& descriptor = *rex::GuestPtr<SoundMidiDesc>(descriptor_address);
  // The size test has to precede the read of the four-byte id. A descriptor refused here leaves
  // the slot's present sequence in place; one that passes gives it up even if the file then proves
  // unreadable, since LoadMidi releases first.
  if (descriptor.data == 0 || descriptor.size < 4 || rex::Load<uint32_t>(descriptor.data) != kSmfHeaderId) return;
  SoundLoadRequest request{};
  request.slot = descriptor.slot;
  request.midi_data = descriptor.data;
  request.midi_size = descriptor.size;
  Load(request);
}

void SoundCommandPlay(int32_t bank, int32_t /*unused_a*/, int32_t sound, int32_t /*unused_b*/) {
  SoundSequencePlay(Driver(), bank, sound, 1.0f, 0.0f, 0);
}

void SoundCommandStopSound(int32_t bank, int32_t sound, int32_t /*unused*/) {
  SoundSequenceStopVoices(Driver(), bank, sound);
}

void SoundCommandStopBank(int32_t bank) { SoundSequenceStopVoices(Driver(), bank, -1); }

void SoundCommandKillBank(int32_t bank) { SoundSequenceKill(Driver(), bank); }

void SoundCommandSetBankVolume(int32_t bank, float volume) { SoundSequenceSetVolume(Driver(), bank, volume); }

void SoundCommandGetBankVolume(int32_t bank, uint32_t out) { SoundSequenceGetVolume(Driver(), bank, out); }

void SoundCommandReplay(int32_t bank, int32_t /*unused_a*/, int32_t /*unused_b*/, int32_t sound, float volume,
                        float pan) {
  // The bank volume reaches only sounds started afterwards, so it has to be set before the play.
  SoundSequenceSetVolume(Driver(), bank, volume);
  SoundSequenceSetPan(Driver(), bank, pan);
  SoundCommandPlay(bank, 0, sound, 0);
}

void SoundCommandReplayCue(uint32_t cue_address, float volume, float pan) {
  const auto& cue = *rex::GuestPtr<SoundCue>(cue_address);
  SoundCommandReplay(cue.slot, 0, 0, static_cast<int32_t>(static_cast<uint32_t>(cue.key_map_or_sound)), volume, pan);
}

void SoundCommandStopReplay(int32_t bank, int32_t /*unused_a*/, int32_t /*unused_b*/, int32_t sound) {
  SoundSequenceStopVoices(Driver(), bank, sound);
}

void SoundCommandStopCue(uint32_t cue_address) {
  const auto& cue = *rex::GuestPtr<SoundCue>(cue_address);
  // The inner cast reads the big-endian word and the outer one makes it signed: 0xFFFFFFFF becomes
  // -1, which releases every sound of the bank.
  SoundSequenceStopVoices(Driver(), cue.slot, static_cast<int32_t>(static_cast<uint32_t>(cue.key_map_or_sound)));
}

void SoundCommandStartSequence(int32_t slot) { SoundSequenceStart(Driver(), slot); }

void SoundCommandSetOutputMode(int32_t flag) { SoundDriverSetOutputMode(Driver(), flag != 0 ? 1 : 0); }

void SoundCommandSetVolume(int32_t which, float level) {
  if (which == kMasterVolume) SoundDriverSetMasterVolume(Driver(), level);
}

REX_FUNC(SoundDriverTick);
REX_FUNC(SoundCommandLoadBank);
REX_FUNC(SoundCommandLoadSequence);
REX_FUNC(SoundCommandPlay);
REX_FUNC(SoundCommandStopSound);
REX_FUNC(SoundCommandStopBank);
REX_FUNC(SoundCommandKillBank);
REX_FUNC(SoundCommandSetBankVolume);
REX_FUNC(SoundCommandGetBankVolume);
REX_FUNC(SoundCommandReplay);
REX_FUNC(SoundCommandReplayCue);
REX_FUNC(SoundCommandStopReplay);
REX_FUNC(SoundCommandStopCue);
REX_FUNC(SoundCommandStartSequence);
REX_FUNC(SoundCommandSetOutputMode);
REX_FUNC(SoundCommandSetVolume);
