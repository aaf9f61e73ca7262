// Script commands that hand the calling context's loaded sound files to the
// sound driver: a bank made of files B (key map) and C (bank) of a sound file
// record, the sequence file, and file A, whose player is a do-nothing stub.
// Each clears the thread's pre hook B and returns 1 (the script continues in
// the same frame).
#pragma once

#include <cstdint>

// The sequence slot of the sound driver that event sequences are loaded into.
inline constexpr int32_t kEventSequenceSlot = 15;

// Word 0 the sound file record and bank slot. With file B or C not loaded it
// loads nothing and leaves pre hook B as it is.
uint32_t EventCmdBankLoad(uint32_t work, uint32_t thread);
// Word 0 the sequence entry; its file is loaded into sequence slot 15.
uint32_t EventCmdSequenceLoad(uint32_t work, uint32_t thread);
// Word 0 the sound file record, whose file A the stub player is given.
uint32_t EventCmdExtraFileStart(uint32_t work, uint32_t thread);
