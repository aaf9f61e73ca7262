/*
 * Records the owning thread's id in one global word and compares callers against it.
 */
#include "game/sound/library/core/api_thread.h"

#include "rex/base/fatal.h"
#include "rex/cpu/ppc_context.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<uint32_t>, gSoundLibThread);

// An owner of 0 lets any thread pass, so entries called before the start are not fatal.
void SoundLibCheckThread(const char* entry) {
  const uint32_t owner = *gSoundLibThread;
  if (owner != 0 && owner != rex::CurrentThreadId()) {
    rex::Fatal("{} was called on thread {}, but the sound library runs on thread {}", entry, rex::CurrentThreadId(),
               owner);
  }
}

void SoundLibBindThread() { *gSoundLibThread = rex::CurrentThreadId(); }

void SoundLibUnbindThread() { *gSoundLibThread = 0; }
