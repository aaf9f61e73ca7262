// Puts every registered flag back to its default and forgets which were given
// for the run, so tests that change flags (the program's and the runtime's)
// leave none changed behind them.
#pragma once

#include "rex/cvar/registry.h"

namespace qvr1::testing {

inline void ResetAllFlags() {
  for (const std::string& name : rex::cvar::FlagNames()) {
    std::optional<rex::cvar::FlagEntry> entry = rex::cvar::FindFlag(name);
    if (entry) entry->setter(entry->default_value);
  }
  rex::cvar::ForgetFlagsGivenForRun();
}

}  // namespace qvr1::testing
