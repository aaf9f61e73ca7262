// A draw scratch area of its own for the event 3D pass's view blocks: room
// for the pass's most blocks, which the view parameter blocks are made in.
#pragma once

#include <cstdint>

#include "game/render/state/draw_setup.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/ui/view/view_pass.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

class PassBlockScratch {
 public:
  // Makes the region the draw scratch area (once the fixture has zeroed the guest globals).
  void Use() const {
    const uint32_t start = region_.address();
    *gDrawScratch = DrawScratchArea{start, start + kBytes, start, start + kBytes};
  }

 private:
  static constexpr uint32_t kBytes = kEventPassBlocks * sizeof(ViewBlock);
  GuestRegion region_{kBytes};
};

}  // namespace qvr1::testing
