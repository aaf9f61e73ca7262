// The sound commands through which the rest of the game uses the sound
// driver of the system work block: loading banks (with their key maps) and
// MIDI files into slots, playing and stopping sounds by bank and sound index
// (a sound starts at most once in four frames), the sequences, the bank and
// master volumes, the output mode, and the driver's per-frame tick. Failures
// are silent: a bank that is not ready plays nothing.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// A load cue (bank, key map) or a play cue (slot and sound in words 1 and 4).
struct SoundCue {
  rex::be<int32_t> slot;               // +0
  rex::be<uint32_t> key_map_size;      // +4 load only
  rex::be<uint32_t> bank_size;         // +8 load only
  rex::be<uint32_t> key_map_or_sound;  // +12 load: key-map text address (0 = none); cue commands: the sound
  rex::be<uint32_t> bank_address;      // +16 load only (0 = none)
};
REX_CHECK_SIZE(SoundCue, 20);

// A MIDI file for a slot.
struct SoundMidiDesc {
  rex::be<int32_t> slot;
  rex::be<uint32_t> size;
  rex::be<uint32_t> data;
};
REX_CHECK_SIZE(SoundMidiDesc, 12);

// 3 while a bank load waits for its bank to be ready, then 0.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSoundLoadState);

// The driver's per-frame update (main loop).
void SoundDriverTick();
// Loads the cue's bank and key map; gSoundLoadState is 3 until the bank is ready (left as it is when the cue
// registers no bank).
void SoundCommandLoadBank(uint32_t cue);
// Loads the descriptor's MIDI file into its slot when the data starts with "MThd".
void SoundCommandLoadSequence(uint32_t descriptor);
// Plays sound `sound` of the bank at full volume, centred (the other two words are not used).
void SoundCommandPlay(int32_t bank, int32_t unused_a, int32_t sound, int32_t unused_b);
// Releases the bank's voices that play the sound (-1: any sound); the third word is not used.
void SoundCommandStopSound(int32_t bank, int32_t sound, int32_t unused);
// The bank word that names every bank.
inline constexpr int32_t kEveryBank = -1;
// Releases every voice of the bank (kEveryBank: of every bank); its sequence plays on.
void SoundCommandStopBank(int32_t bank);
// Cuts every voice of the bank (-1: of every bank) at once and stops its sequence.
void SoundCommandKillBank(int32_t bank);
// The bank word with which the game kills every bank when it silences everything.
inline constexpr int32_t kKillEveryBank = 15;
// The sound word that names every sound of a bank.
inline constexpr int32_t kEverySound = -1;
// The bank's volume for sounds started afterwards, when the bank is ready.
void SoundCommandSetBankVolume(int32_t bank, float volume);
// Writes the bank's volume to the f32 at `out` when the bank is ready.
void SoundCommandGetBankVolume(int32_t bank, uint32_t out);
// Sets the bank volume and the pan of the bank's sounding voices, then plays the sound.
void SoundCommandReplay(int32_t bank, int32_t unused_a, int32_t unused_b, int32_t sound, float volume, float pan);
// SoundCommandReplay with the play cue's slot and sound.
void SoundCommandReplayCue(uint32_t cue, float volume, float pan);
// Releases the sound's voices, with SoundCommandReplay's argument positions.
void SoundCommandStopReplay(int32_t bank, int32_t unused_a, int32_t unused_b, int32_t sound);
// Releases the voices of the play cue's sound.
void SoundCommandStopCue(uint32_t cue);
// Starts or resumes the slot's sequence (-1: every slot).
void SoundCommandStartSequence(int32_t slot);
// Output mode 1 for a non-zero flag, else 0.
void SoundCommandSetOutputMode(int32_t flag);
// which 0 sets the master volume; other values of which do nothing.
void SoundCommandSetVolume(int32_t which, float level);
