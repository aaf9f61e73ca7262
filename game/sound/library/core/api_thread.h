// The sound library takes no lock: its API and update run on the one thread
// that started it. Every entry point checks that, and a call from another
// thread while the library is started is fatal, naming the entry.
#pragma once

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The thread that started the library, 0 while it is not started.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSoundLibThread);

// Fatal when the library is started by another thread than the caller.
void SoundLibCheckThread(const char* entry);
// The caller becomes the library's thread; the end of the library forgets it.
void SoundLibBindThread();
void SoundLibUnbindThread();
