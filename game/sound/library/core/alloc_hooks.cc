/*
 * Routes the library's allocations through two replaceable guest functions. The hooks are read on
 * each call, so changing them while blocks are held sends those blocks to a different release
 * function.
 */
#include "game/sound/library/core/alloc_hooks.h"

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(SoundLibAllocHooks, gSoundLibAllocHooks);

uint32_t SoundLibAlloc(uint32_t size) {
  const uint32_t hook = gSoundLibAllocHooks->allocate;
  return hook != 0 ? rex::GuestCall<uint32_t>(hook, size) : sdk::crt::malloc(size);
}

void SoundLibFree(uint32_t block) {
  if (block == 0) return;
  const uint32_t hook = gSoundLibAllocHooks->release;
  if (hook != 0) {
    rex::GuestCall(hook, block);
  } else {
    sdk::crt::free(block);
  }
}
