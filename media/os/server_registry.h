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
  rex::be<uint32_t> user_word;
  rex::be<uint32_t> name;  // guest address of the name given at registration
};

struct MediaServerRegistry {
  rex::be<int32_t> use_count;
  MediaServerSlot slots[kMediaServerLevels][kMediaServerSlots];
  MediaLockSlot level_locks[kMediaServerLevels];
  rex::be<uint32_t> test_and_set_function;
  rex::be<uint32_t> enter_hook;
  rex::be<uint32_t> enter_user;
  rex::be<uint32_t> leave_hook;
  rex::be<uint32_t> leave_user;
  rex::be<int32_t> enter_depth;
  rex::be<int32_t> enter_tag;
  char default_name[16];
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
