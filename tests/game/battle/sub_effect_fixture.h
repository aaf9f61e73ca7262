// The sub-effect drawing tests' set-up over the render core's recording
// renderer: the image's 1.0, -1.0, tilt unit and identity matrix, an empty node pool, spawn
// context and node list, a time step of 1; the live nodes in list order, and
// the floats of the numpy references, written as the hexadecimal bits of
// their float32 value.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/state/node_pool.h"
#include "game/core/math/matrix_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/fx_live_nodes.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/support/references/float_bits.h"

namespace qvr1::testing {

inline constexpr float kSubEffectTiltUnit = 0.017453292f;

class SubEffectDrawTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    rex::Store<float>(qvr1::fx::kImageOne, 1.0f);
    rex::Store<float>(qvr1::fx::kImageMinusOne, -1.0f);
    rex::Store<float>(qvr1::fx::kTiltSpreadToRadians, kSubEffectTiltUnit);
    for (int32_t i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;  // the image's identity
    NodePoolInit();
    FxContextClear();
    FxListsReset();
    gFxSpawnContext->time_step = 1.0f;
  }
  void TearDown() override {
    FxListsReset();
    BatchTest::TearDown();
  }

  static std::vector<uint32_t> Nodes() { return FxLiveNodes(); }
};

}  // namespace qvr1::testing
