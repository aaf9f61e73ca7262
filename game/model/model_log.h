// The log category of the models, motion and drawing code.
#pragma once

#include "rex/logging/log.h"

namespace qvr1::model {

inline rex::log::Logger& Log() { return rex::log::Get("model"); }

}  // namespace qvr1::model
