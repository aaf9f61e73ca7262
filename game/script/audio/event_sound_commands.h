// Script commands that hand the sound driver its bank and sequence
// operations, wait for a bank load, and read the volume settings into f0.
// Each has the form result = command(work, thread); the words are the
// thread's stack words, word 0 the last pushed. All but the load wait give 1.
#pragma once

#include <cstdint>

// Word 2 the bank, word 1 passed on, word 0 the sound.
uint32_t EventCmdSoundPlay(uint32_t work, uint32_t thread);
// Word 6 the bank, words 5 and 4 passed on, word 3 the sound, word 2 the
// volume and word 1 the pan (floats); word 0 is not used.
uint32_t EventCmdSoundReplay(uint32_t work, uint32_t thread);
// Word 0 the bank (-1: every bank): its voices are released.
uint32_t EventCmdSoundStopBank(uint32_t work, uint32_t thread);
// Word 0 the bank: every voice of it, whatever its sound, is released.
uint32_t EventCmdSoundStopVoices(uint32_t work, uint32_t thread);
// Word 1 which volume (0 the master volume), word 0 the level (a float).
uint32_t EventCmdSoundSetMasterVolume(uint32_t work, uint32_t thread);
// Word 1 the bank, word 0 the volume (a float).
uint32_t EventCmdSoundSetBankVolume(uint32_t work, uint32_t thread);
// Starts the sequence of the event sequence slot at the sound volume setting.
uint32_t EventCmdSequenceStart(uint32_t work, uint32_t thread);
// Cuts the voices and the sequence of the event sequence slot.
uint32_t EventCmdSequenceKill(uint32_t work, uint32_t thread);
// A command and its own pre hook B: while a bank load is pending it installs
// itself and gives 3; otherwise it removes itself and gives 1. It holds the
// thread in a paused context too.
uint32_t EventCmdSoundLoadWait(uint32_t work, uint32_t thread);
// f0 = the sound volume setting / the volume setting of the stream channels other than 0.
uint32_t EventCmdSoundVolumeGet(uint32_t work, uint32_t thread);
uint32_t EventCmdStreamVolumeGet(uint32_t work, uint32_t thread);
