// The sound library's file interface (five callbacks: open, close, read,
// seek and a fifth that answers 0) and its default over the platform's file
// functions: 16 open files, identified from 765.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kSoundFileRecords = 16;
inline constexpr uint32_t kSoundFirstFileId = 765;

enum SoundFileHook : uint32_t {
  kSoundFileOpen = 0,
  kSoundFileClose = 1,
  kSoundFileRead = 2,
  kSoundFileSeek = 3,
  kSoundFileZero = 4,
  kSoundFileHookCount = 5,
};

struct SoundLibFileRecord {
  rex::be<uint64_t> position;  // 0 after open, moved by every successful read and seek
  rex::be<int32_t> handle;     // the platform's handle, -1 when none
  rex::be<uint32_t> in_use;
};
REX_CHECK_SIZE(SoundLibFileRecord, 16);

struct SoundLibFileTable {
  SoundLibFileRecord records[kSoundFileRecords];
  rex::be<uint32_t> ready;  // [installed flag] 1 once initialised
};
REX_CHECK_OFFSET(SoundLibFileTable, ready, 256);

using SoundLibFileInterface = rex::be<uint32_t>[kSoundFileHookCount];
REX_DECLARE_GLOBAL(SoundLibFileInterface, gSoundLibFileInterface);
REX_DECLARE_GLOBAL(SoundLibFileTable, gSoundLibFileTable);

// Every record closed (position 0, handle -1) and the table ready, unless it is ready already.
void SoundLibFileTableInit();
// [SoundFileHooksInit] Makes the table ready, and installs the five defaults
// when the interface has no open callback.
void SoundLibFileInstallDefaults();
// Opens an existing file for shared reading: its identifier 765..780,
// kSoundFileNoRecord when all 16 are open, kSoundFileOpenFailed.
uint32_t SoundLibFileOpen(uint32_t path);
uint32_t SoundLibFileClose(uint32_t id);
// The bytes read (the position moves by them), or kSoundFileIoFailed.
uint32_t SoundLibFileRead(uint32_t id, uint32_t destination, uint32_t count);
// Moves to the absolute offset and returns it, or kSoundFileIoFailed.
uint64_t SoundLibFileSeek(uint32_t id, uint64_t offset);
// [SoundFileHooksClose] Closes 765..780 and leaves the table not ready, when it is ready.
void SoundLibFileCloseAll();
