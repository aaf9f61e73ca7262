// What an area's generated registry hands to the runtime at start-up.
#pragma once

#include "rex/cpu/function_table.h"
#include "rex/memory/guest_globals.h"

namespace rex {

struct AreaRegistry {
  AreaRegistry(const FunctionEntry* functions, GuestGlobalSlot* const* globals) {
    FunctionTable::Instance().Register(functions);
    GuestGlobals::Instance().Register(globals);
  }
};

}  // namespace rex
