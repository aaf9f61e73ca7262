// The flag that gives the loader the console's common AES-128 keys. The keys are
// never built into the program: players set them on the command line
// (--xex_keys=...), in the environment (REX_XEX_KEYS) or in qvr1.toml.
#pragma once

#include <string>
#include <vector>

#include "rex/cvar/define_flag.h"
#include "rex/loader/xex_crypto.h"

REX_DECLARE_FLAG(std::string, xex_keys);

namespace rex::loader {

// The keys the flag gives, in order; false with the reason when its text is malformed.
bool CommonKeysFromFlag(std::vector<AesKey>& keys, std::string& error);

}  // namespace rex::loader
