// The entries that start a sequence effect at a reference point: the hit
// values, sizes and colours they give the sequence by level and hit value (on
// an image whose constants are all distinct), the spawns of their helpers
// (those the helpers make when called directly) and bursts of their later
// steps, the bonus only at level 2 or more, and the aimed entry's model block
// cleared before it is filled.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/sequence_start_entries.h"
#include "game/battle/effect_types/one_shot_bursts.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/effect_fixture.h"

namespace {

float ImageValue(uint32_t address) { return static_cast<float>(address - 0x82000000u); }
uint32_t ColourRow(uint32_t row) { return qvr1::fx::kColourTable + 16u * row; }

// The images of the nodes other than sequences a call made.
using Made = std::vector<qvr1::testing::NodeImage>;
// The kinds of the nodes made, run by run: sprite bursts, models, or other nodes by their update word.
using Runs = std::vector<std::pair<std::string, size_t>>;
Runs RunsOf(const Made& made) {
  Runs runs;
  for (const qvr1::testing::NodeImage& node : made) {
    const std::string kind = node.update == rex::GuestAddressOfFunction<&FxNodeTaskA>()   ? "sprites"
                             : node.update == rex::GuestAddressOfFunction<&FxNodeTaskD>() ? "models"
                                                                                          : std::to_string(node.update);
    if (runs.empty() || runs.back().first != kind) runs.emplace_back(kind, 0);
    ++runs.back().second;
  }
  return runs;
}

using Helpers = std::function<void(uint32_t)>;

class SequenceStartEntriesTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    for (const uint32_t a :
         {0x82023F88u, 0x820009F4u, 0x820009FCu, 0x820009E0u, 0x82000A00u, 0x820009E4u, 0x82000978u, 0x8201CAA4u}) {
      rex::Store<float>(a, ImageValue(a));
    }
    for (uint32_t k = 0; k < 5 * 4; ++k) rex::Store<float>(qvr1::fx::kColourTable + 4 * k, 100.0f + k);
    // The glow's resource word, which an uncleared model block would keep as its colour's w.
    FxPlayerRecordOf(1).file.chunks[9] = 0xD0000109u;
  }
  // What one step of the entry for fighter 1 makes, from a restarted random generator.
  Made Step(void (*entry)(uint32_t, int32_t, int32_t), int32_t step) {
    return Play([&] { entry(FxFighterOf(1), 0, step); });
  }
  static Made Play(const std::function<void()>& play) {
    sdk::crt::srand(1);
    play();
    Made made;
    for (const uint32_t node : LiveNodes()) {
      if (FxNodeAt(node).kind != kFxKindSequence) made.push_back(ImageOf(node));
    }
    return made;
  }
  // What the helpers make called directly on an empty list and pool.
  Made Direct(const Helpers& helpers) {
    TakeNodes();
    return Play([&] { helpers(FxFighterOf(1)); });
  }
  static std::vector<uint32_t> SequenceNodes() {
    std::vector<uint32_t> sequences;
    for (const uint32_t node : LiveNodes()) {
      if (FxNodeAt(node).kind == kFxKindSequence) sequences.push_back(node);
    }
    return sequences;
  }
  static FxSequenceSlot* LastSlot() {
    const std::vector<uint32_t> nodes = SequenceNodes();
    return nodes.empty() ? nullptr : &SlotOfNode(nodes.back());
  }
};

TEST_F(SequenceStartEntriesTest, StepZeroStartsTheSequenceWithTheLevelsValues) {
  const float k = ImageValue(0x82023F88);  // the scale from level 2 on
  const float flash = ImageValue(0x82000978);
  const struct {
    const char* name;
    void (*entry)(uint32_t, int32_t, int32_t);
    int16_t level;
    uint32_t kind;
    float hit_scale;
    std::optional<float> head_size;
    float colour_a, colour_b;  // the first float of each colour
    Helpers helpers;           // the helpers whose spawns the step makes, or
    Runs bursts;               // the nodes of its own bursts
  } cases[] = {
      {"15",
       &FxSeqStartAtPoint15,
       1,
       0,
       ImageValue(0x820009F4),
       ImageValue(0x820009FC),
       100.0f,
       100.0f,
       [&](uint32_t f) {
         FxTimelineHelperC(f, 15, ColourRow(4), flash);
         FxTimelineHelperD(f, 15, ColourRow(0), 1.0f);
       },
       {}},
      {"15 at level 2",
       &FxSeqStartAtPoint15,
       2,
       0,
       k * ImageValue(0x820009F4),
       k * ImageValue(0x820009FC),
       100.0f,
       100.0f,
       [&](uint32_t f) {
         FxTimelineHelperC(f, 15, ColourRow(4), k * flash);
         FxTimelineHelperD(f, 15, ColourRow(0), k);
       },
       {}},
      {"14",
       &FxSeqStartAtPoint14,
       3,
       1,
       k * ImageValue(0x820009F4),
       k * ImageValue(0x82000A00),
       104.0f,
       116.0f,
       {},
       {}},
      {"aimed 15",
       &FxSeqStartAimedAtPoint15,
       0,
       3,
       ImageValue(0x820009F4),
       std::nullopt,
       0,
       0,
       {},
       {{"sprites", 1}, {"models", 8}}},
      {"19", &FxSeqStartAtPoint19, 2, 4, 1.0f, std::nullopt, 0, 0, {}, {}},
  };
  std::optional<qvr1::testing::NodeImage> aimed_model;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FxListsReset();
    FxPlayerRecordOf(1).level = c.level;
    FxPlayerRecordOf(1).hit_value = -3;
    const Made made = Step(c.entry, 0);
    const FxSequenceSlot* s = LastSlot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hit_value, -3.0f);
    EXPECT_EQ(uint32_t{s->hit_kind}, c.kind);
    EXPECT_EQ(s->hit_scale, c.hit_scale);
    if (c.head_size) {
      const FxSequenceWork& w = FxSequenceWorkOf(SequenceNodes().back());
      EXPECT_EQ(w.head_size, *c.head_size);
      EXPECT_EQ(w.width_factor, ImageValue(0x82000978));
      EXPECT_EQ(w.colour_a.x, c.colour_a);
      EXPECT_EQ(w.colour_b.x, c.colour_b);
    }
    for (const qvr1::testing::NodeImage& node : made) {
      if (node.update == rex::GuestAddressOfFunction<&FxNodeTaskD>()) aimed_model = node;
    }
    if (c.helpers) {
      const Made direct = Direct(c.helpers);
      EXPECT_FALSE(direct.empty());
      EXPECT_EQ(made, direct);
    } else {
      EXPECT_EQ(RunsOf(made), c.bursts);
    }
  }
  // The aimed entry's models come from a cleared block: the colour's w is 0, not the glow's resource word.
  ASSERT_TRUE(aimed_model.has_value());
  EXPECT_EQ(std::memcmp(aimed_model->work.data() + offsetof(FxModelWork, colour_a) + 12, "\0\0\0\0", 4), 0);
}

TEST_F(SequenceStartEntriesTest, LaterStepsThrowTheirBurstsAndTheBonusOnlyFromLevelTwo) {
  const struct {
    const char* name;
    void (*entry)(uint32_t, int32_t, int32_t);
    int16_t level;
    int32_t step;
    Helpers helpers;  // the helpers whose spawns the step makes, or
    Runs bursts;      // the nodes of its own bursts
  } cases[] = {
      {"15, sparks", &FxSeqStartAtPoint15, 0, 1, {}, {{"sprites", 2}}},
      {"14, the five-layer burst", &FxSeqStartAtPoint14, 0, 2, [](uint32_t f) { FxTimelineHelperJ(f); }, {}},
      {"aimed 15, sparks", &FxSeqStartAimedAtPoint15, 0, 1, {}, {{"sprites", 1}}},
      {"15, no bonus at level 1", &FxSeqStartAtPoint15, 1, 16, {}, {}},
      {"15, bonus at level 2", &FxSeqStartAtPoint15, 2, 16, [](uint32_t f) { FxTimelineHelperG(f, 1, 0); }, {}},
      {"14, bonus at level 3", &FxSeqStartAtPoint14, 3, 16, [](uint32_t f) { FxTimelineHelperG(f, 14, 1); }, {}},
      {"aimed 15, bonus", &FxSeqStartAimedAtPoint15, 2, 16, [](uint32_t f) { FxTimelineHelperG(f, 15, 0); }, {}},
      {"15, step 3", &FxSeqStartAtPoint15, 2, 3, {}, {}},
      {"19, step 1", &FxSeqStartAtPoint19, 2, 1, {}, {}},
      {"19, step 16", &FxSeqStartAtPoint19, 2, 16, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FxListsReset();
    FxPlayerRecordOf(1).level = c.level;
    const Made made = Step(c.entry, c.step);
    EXPECT_TRUE(SequenceNodes().empty()) << "only step 0 starts a sequence";
    if (c.helpers) {
      const Made direct = Direct(c.helpers);
      EXPECT_FALSE(direct.empty());
      EXPECT_EQ(made, direct);
    } else {
      EXPECT_EQ(RunsOf(made), c.bursts);
    }
  }
}

}  // namespace
