// The checks of the files a motion binding reads: a model file whose switch
// nodes it drives by name, and a motion whose channel tracks it samples.
#pragma once

#include <cstdint>

// A model file as a binding's target: one terminated 32-byte name per switch
// node in the name table at +36, inside the file. The rest of the file is
// ModelFileAccepted's.
bool BindingTargetAccepted(uint32_t file, const char* user);
// A motion set as a binding's motion: its channel names, and for every entry
// (clip) a table of one track address per channel, each a track of 4-byte
// keys with at least one key, all inside the file.
bool BindingMotionAccepted(uint32_t motion, const char* user);
