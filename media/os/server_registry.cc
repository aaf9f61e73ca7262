/*
 * Keeps a table of guest callbacks by level and slot, and runs a level's callbacks in slot order
 * under that level's lock. Registration calls run inside the enter and leave hooks and then take
 * the level lock, while a pass takes the level lock alone. The table, locks, hooks and
 * test-and-set function share one global record, which the first initialisation clears and the
 * last finish clears again. MediaRegistryInit must therefore come before any hook is installed or
 * server registered.
 */
#include "media/os/server_registry.h"

#include <cstring>

#include "media/base/guest_record.h"
#include "media/base/media_error.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_atomic.h"

REX_GLOBAL(MediaServerRegistry, gMediaServerRegistry);

namespace {

constexpr char kDefaultServerName[] = "media server";

bool ValidLevel(int32_t level) { return level >= 0 && level < kMediaServerLevels; }
bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kMediaServerSlots; }

// Wipes slots, lock handles, hooks and the test-and-set function together. The use count is
// carried across the wipe because callers manage it themselves.
void ClearRegistry() {
  MediaServerRegistry& registry = *gMediaServerRegistry;
  const int32_t use_count = registry.use_count;
  media::ClearRecord(registry);
  registry.use_count = use_count;
  // The text and its terminator take 13 of the 16 bytes; a longer default name must still fit
  // default_name.
  std::memcpy(registry.default_name, kDefaultServerName, sizeof(kDefaultServerName));
}

void StoreServer(MediaServerSlot& slot, uint32_t function, uint32_t user_word, uint32_t name) {
  slot.function = function;
  slot.user_word = user_word;
  // A zero name becomes the guest address of the default text inside the registry, so a filled
  // slot has a nonzero name. Nothing copies the caller's name: only its address is kept, so the
  // text must outlive the registration.
  slot.name = name != 0 ? name : rex::GuestAddressOf(gMediaServerRegistry->default_name);
}

// Brackets a registration operation with the hooks (tag 1) and the level's lock.
class RegistrationScope {
 public:
  RegistrationScope() { MediaHookEnter(1); }
  ~RegistrationScope() { MediaHookLeave(1); }
};

// Ties the level lock to a scope, so every return path releases it, including a return from inside
// a search loop.
class LevelScope {
 public:
  explicit LevelScope(int32_t level) : level_(level) { MediaLevelLock(level_); }
  ~LevelScope() { MediaLevelUnlock(level_); }

 private:
  int32_t level_;
};

}  // namespace

void MediaRegistryInit() {
  MediaServerRegistry& registry = *gMediaServerRegistry;
  if (registry.use_count == 0) {
    // The wipe has to precede lock creation, since it zeroes the handles and the storage in
    // level_locks.
    ClearRegistry();
    for (int32_t level = 0; level < kMediaServerLevels; ++level) {
      MediaLockSlot& lock = registry.level_locks[level];
      lock.lock = MediaLockCreate(media::LockStorage(lock), kMediaLockBufferSize);
      if (lock.lock == 0) {
        media::ReportError(fmt::format("media registry: lock of level {} cannot be created", level));
        return;
      }
    }
  }
  registry.use_count = registry.use_count + 1;
}

void MediaRegistryFinish() {
  MediaServerRegistry& registry = *gMediaServerRegistry;
  // The first test keeps an unmatched finish from taking the count negative; the second lets only
  // the last user tear down.
  if (registry.use_count <= 0 || --registry.use_count != 0) return;
  for (MediaLockSlot& lock : registry.level_locks) {
    if (lock.lock != 0) MediaLockDestroy(lock.lock);
  }
  // Clearing comes after the locks are destroyed because it erases their handles.
  ClearRegistry();
  media::ClearErrorPrintHook();
}

void MediaLevelLock(int32_t level) {
  if (!ValidLevel(level)) {
    media::ReportError(fmt::format("media registry: lock of level {} outside 0..7", level));
    return;
  }
  if (MediaLockEnter(gMediaServerRegistry->level_locks[level].lock) < 0) {
    media::NotifyErrorf("media registry: lock of level {} cannot be entered", level);
  }
}

void MediaLevelUnlock(int32_t level) {
  if (!ValidLevel(level)) {
    media::ReportError(fmt::format("media registry: unlock of level {} outside 0..7", level));
    return;
  }
  if (MediaLockLeave(gMediaServerRegistry->level_locks[level].lock) < 0) {
    media::NotifyErrorf("media registry: lock of level {} cannot be left", level);
  }
}

// Callbacks run while the level lock is held, so registration at this level from another thread
// waits until the pass ends. The results are ORed together: callbacks returning 1 and 4 give 5. An
// empty level gives 0, as does a level out of range.
uint32_t MediaServerLevel(int32_t level) {
  if (!ValidLevel(level)) {
    media::ReportError(fmt::format("media registry: run of level {} outside 0..7", level));
    return 0;
  }
  LevelScope hold(level);
  uint32_t result = 0;
  for (const MediaServerSlot& slot : gMediaServerRegistry->slots[level]) {
    // Unregistering leaves holes between used slots, so a free slot is skipped and does not end
    // the pass.
    if (const uint32_t function = slot.function; function != 0) {
      result |= rex::GuestCall<uint32_t>(function, static_cast<uint32_t>(slot.user_word));
    }
  }
  return result;
}

// Takes the lowest free slot and returns its index, or -1 when the level is invalid or full. With
// slots 0 to 3 used and slot 1 then unregistered, the next call returns 1. The function must be
// nonzero, because a stored 0 marks the slot as free.
int32_t MediaServerRegister(int32_t level, uint32_t function, uint32_t user_word, uint32_t name) {
  RegistrationScope bracket;
  if (!ValidLevel(level)) {
    media::ReportError(fmt::format("media registry: register at level {} outside 0..7", level));
    return -1;
  }
  // Declared after the bracket, so it is destroyed first: the level lock is released before the
  // leave hook runs.
  LevelScope hold(level);
  MediaServerSlot* slots = gMediaServerRegistry->slots[level];
  for (int32_t slot = 0; slot < kMediaServerSlots; ++slot) {
    if (slots[slot].function == 0) {
      StoreServer(slots[slot], function, user_word, name);
      return slot;
    }
  }
  media::ReportError(fmt::format("media registry: level {} is full", level));
  return -1;
}

void MediaServerRegisterAt(int32_t level, int32_t slot, uint32_t function, uint32_t user_word, uint32_t name) {
  RegistrationScope bracket;
  if (!ValidLevel(level) || !ValidSlot(slot)) {
    media::ReportError(fmt::format("media registry: register at level {} slot {} outside 0..7 / 0..5", level, slot));
    return;
  }
  LevelScope hold(level);
  MediaServerSlot& target = gMediaServerRegistry->slots[level][slot];
  if (target.function != 0) {
    // This is a report only; the new server still replaces the old one below.
    media::ReportError(fmt::format("media registry: level {} slot {} is taken and is overwritten", level, slot));
  }
  StoreServer(target, function, user_word, name);
}

void MediaServerUnregister(int32_t level, int32_t slot) {
  RegistrationScope bracket;
  if (!ValidLevel(level) || !ValidSlot(slot)) {
    media::ReportError(fmt::format("media registry: unregister at level {} slot {} outside 0..7 / 0..5", level, slot));
    return;
  }
  LevelScope hold(level);
  media::ClearRecord(gMediaServerRegistry->slots[level][slot]);
}

// The first nonzero function installed wins: later calls return 0 and change nothing until the
// registry is cleared.
int32_t MediaSetTestAndSet(uint32_t function) {
  if (gMediaServerRegistry->test_and_set_function != 0) return 0;
  gMediaServerRegistry->test_and_set_function = function;
  return 1;
}

// An installed function replaces the built-in path completely. The built-in path brackets its read
// and write with the hooks and treats any value but 1 as free: a word of 0 or 5 returns 1, a word
// of 1 returns 0.
int32_t MediaTestAndSet(uint32_t word) {
  if (const uint32_t function = gMediaServerRegistry->test_and_set_function; function != 0) {
    return rex::GuestCall<int32_t>(function, word);
  }
  RegistrationScope bracket;
  const uint32_t previous = rex::Load<uint32_t>(word);
  rex::Store<uint32_t>(word, 1);
  return previous != 1 ? 1 : 0;
}

// Here only 0 counts as free, unlike the version above: a word of 5 returns 0. The word holds 1
// afterwards in either case.
int32_t MediaAtomicTestAndSet(uint32_t word) { return rex::GuestAtomicExchange(word, 1) == 0 ? 1 : 0; }

void MediaSetEnterHook(uint32_t function, uint32_t user_word) {
  gMediaServerRegistry->enter_hook = function;
  gMediaServerRegistry->enter_user = function != 0 ? user_word : 0;
}

void MediaSetLeaveHook(uint32_t function, uint32_t user_word) {
  gMediaServerRegistry->leave_hook = function;
  gMediaServerRegistry->leave_user = function != 0 ? user_word : 0;
}

void MediaHookEnter(int32_t tag) {
  MediaServerRegistry& registry = *gMediaServerRegistry;
  const uint32_t hook = registry.enter_hook;
  if (hook == 0) return;
  // The hook runs before the depth and tag are touched, so they change inside whatever exclusion
  // the hook provides; MediaHookLeave mirrors this by calling its hook last.
  rex::GuestCall(hook, static_cast<uint32_t>(registry.enter_user));
  // Only the outermost enter records its tag. Enter 1, enter 2, leave 2, leave 1 keeps tag 1
  // throughout, and the comparison happens at the final leave, when the depth returns to 0.
  if (registry.enter_depth == 0) registry.enter_tag = tag;
  registry.enter_depth = registry.enter_depth + 1;
}

void MediaHookLeave(int32_t tag) {
  MediaServerRegistry& registry = *gMediaServerRegistry;
  const uint32_t hook = registry.leave_hook;
  if (hook == 0) return;
  registry.enter_depth = registry.enter_depth - 1;
  if (registry.enter_depth == 0) {
    if (registry.enter_tag != tag) {
      static constexpr char kFormat[] = "media hooks: leave does not match the enter with tag %d";
      // MediaErrorf takes a guest address, so the host literal is first copied to the guest stack;
      // sizeof includes the terminator.
      rex::GuestStackAllocation format(sizeof(kFormat));
      rex::WriteGuestString(format.address(), kFormat, sizeof(kFormat));
      MediaErrorf(format.address(), static_cast<uint32_t>(registry.enter_tag), 0, 0, 0, 0, 0, 0);
    }
    registry.enter_tag = 0;
  }
  rex::GuestCall(hook, static_cast<uint32_t>(registry.leave_user));
}

// Uses the same tag as RegistrationScope, so a registration made inside a public operation nests
// without a mismatch.
void MediaApiEnter() { MediaHookEnter(1); }
void MediaApiLeave() { MediaHookLeave(1); }

REX_FUNC(MediaRegistryInit);
REX_FUNC(MediaRegistryFinish);
REX_FUNC(MediaServerRegister);
REX_FUNC(MediaServerRegisterAt);
REX_FUNC(MediaServerUnregister);
REX_FUNC(MediaServerLevel);
REX_FUNC(MediaLevelLock);
REX_FUNC(MediaLevelUnlock);
REX_FUNC(MediaSetTestAndSet);
REX_FUNC(MediaTestAndSet);
REX_FUNC(MediaAtomicTestAndSet);
REX_FUNC(MediaSetEnterHook);
REX_FUNC(MediaSetLeaveHook);
REX_FUNC(MediaHookEnter);
REX_FUNC(MediaHookLeave);
REX_FUNC(MediaApiEnter);
REX_FUNC(MediaApiLeave);
