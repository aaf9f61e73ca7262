// The server registry: eight levels of six server slots whose functions a
// server pass calls level by level, each level under its own lock; the
// test-and-set primitive; and the enter/leave hooks that bracket the
// library's public operations.
#pragma once

#include <cstdint>

#include "media/os/media_lock.h"

inline constexpr int32_t kMediaServerLevels = 8;
inline constexpr int32_t kMediaServerSlots = 6;

struct MediaServerSlot {
  rex::be<uint32_t> function;  // guest function (user word) -> 32-bit result; 0 = free
  rex::be<uint32_t> userWord;
  rex::be<uint32_t> name;  // guest address of the name given at registration
};

struct MediaServerRegistry {
  rex::be<int32_t> useCount;
  MediaServerSlot slots[kMediaServerLevels][kMediaServerSlots];
  MediaLockSlot levelLocks[kMediaServerLevels];
  rex::be<uint32_t> testAndSetFunction;
  rex::be<uint32_t> enterHook;
  rex::be<uint32_t> enterUser;
  rex::be<uint32_t> leaveHook;
  rex::be<uint32_t> leaveUser;
  rex::be<int32_t> enterDepth;
  rex::be<int32_t> enterTag;
  char defaultName[16];
};
REX_DECLARE_GLOBAL(MediaServerRegistry, gMediaServerRegistry);

void MediaRegistryInit();
void MediaRegistryFinish();
int32_t MediaServerRegister(int32_t level, uint32_t function, uint32_t user_word, uint32_t name);
void MediaServerRegisterAt(int32_t level, int32_t slot, uint32_t function, uint32_t user_word, uint32_t name);
void MediaServerUnregister(int32_t level, int32_t slot);
uint32_t MediaServerLevel(int32_t level);
void MediaLevelLock(int32_t level);
void MediaLevelUnlock(int32_t level);
int32_t MediaSetTestAndSet(uint32_t function);
int32_t MediaTestAndSet(uint32_t word);
int32_t MediaAtomicTestAndSet(uint32_t word);
void MediaSetEnterHook(uint32_t function, uint32_t user_word);
void MediaSetLeaveHook(uint32_t function, uint32_t user_word);
void MediaHookEnter(int32_t tag);
void MediaHookLeave(int32_t tag);
void MediaApiEnter();
void MediaApiLeave();
