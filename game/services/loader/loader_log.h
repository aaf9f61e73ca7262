// The log category of the resource loader.
#pragma once

#include "rex/logging/log.h"

namespace qvr1::loader {

inline rex::log::Logger& Log() { return rex::log::Get("loader"); }

}  // namespace qvr1::loader
