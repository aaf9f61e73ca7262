// How the SDK stand-in joins the runtime: the file wrappers read through the
// runtime's file system and the C runtime's clock starts when it is set up; as
// it goes, the graphics stand-in's vertical blanks and every audio engine's
// processing stop, and the file wrappers let go of its file system.
#pragma once

#include "rex/runtime/runtime_config.h"

namespace sdk {

// Fills the config's join and leave steps.
void LinkToRuntime(rex::RuntimeConfig& config);

}  // namespace sdk
