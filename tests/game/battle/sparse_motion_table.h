// A motion table in a loaded file whose listed actions all have one empty
// entry (clip 0 of motion slot 0, no frame limit, no tracks) and whose other
// actions, up to 511, have none.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/game/model/support/model_builder.h"

namespace qvr1::testing {

// The table, in `file`, which it makes.
uint32_t MotionTableWith(std::unique_ptr<GuestFile>& file, const std::vector<uint32_t>& with);

}  // namespace qvr1::testing
