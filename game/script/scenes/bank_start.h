// The start of a loaded script bank in a context of its own, as the event-scene
// loader and the script-start command do it.
#pragma once

#include <cstdint>

#include "game/render/resources/loader_records.h"

// The words a context is started with (its words +44 to +60).
struct ScriptContextHooks {
  uint32_t extension_set;
  uint32_t start_hook;
  uint32_t context_end_hook;
  uint32_t end_hook;
  uint32_t thread_exit_hook;
};

// Binds the bank (data range bank .. bank + length, owner value) to the
// allocated context, installs the hooks and starts script `script`.
void ScriptBankStart(int32_t slot, uint32_t bank, uint32_t length, int32_t owner, const ScriptContextHooks& hooks,
                     int32_t script);

// Why a finished request cannot serve as a script bank (its load failed, it
// holds no loaded-data handle, or fewer bytes than a bank's header), or null
// when it can.
const char* ScriptBankRefusal(const LoadRequest& request);
