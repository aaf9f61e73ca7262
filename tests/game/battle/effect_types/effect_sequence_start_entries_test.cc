// The entries that start a sequence effect at a reference point: the hit
// values, sizes and colours they give the sequence by level and hit value (on
// an image whose constants are all distinct), the helpers and bursts of their
// later steps, the bonus only at level 2 or more, and the aimed entry's model
// block cleared before it is filled.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_life.h"
#include "game/battle/effect/fx_sequence.h"
#include "game/battle/effect_types/sequence_start_entries.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

using qvr1::testing::StepArguments;

float ImageValue(uint32_t address) { return static_cast<float>(address - 0x82000000u); }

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
    for (const char* name :
         {"FxSpawnA", "FxSpawnD", "FxTimelineHelperC", "FxTimelineHelperD", "FxTimelineHelperG", "FxTimelineHelperJ"}) {
      recorder_.stand_ins[name] = [this, name](StepArguments a) -> std::optional<StepValue> {
        heard_.push_back(name);
        if (std::string(name) == "FxSpawnD")
          std::memcpy(models_, rex::GuestPtr<uint8_t>(std::get<uint32_t>(a[1])), 144);
        return StepValue{std::monostate{}};
      };
    }
  }
  std::vector<std::string> Step(void (*entry)(uint32_t, int32_t, int32_t), int32_t step) {
    heard_.clear();
    entry(FxFighterOf(1), 0, step);
    return heard_;
  }
  static FxSequenceSlot* LastSlot() {
    const std::vector<uint32_t> nodes = LiveNodes();
    return nodes.empty() ? nullptr : &SlotOfNode(nodes.back());
  }

  std::vector<std::string> heard_;
  uint8_t models_[144] = {};
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
};

TEST_F(SequenceStartEntriesTest, StepZeroStartsTheSequenceWithTheLevelsValues) {
  const float k = ImageValue(0x82023F88);  // the scale from level 2 on
  const struct {
    const char* name;
    void (*entry)(uint32_t, int32_t, int32_t);
    int16_t level;
    uint32_t kind;
    float hit_scale;
    std::optional<float> head_size;
    float colour_a, colour_b;  // the first float of each colour
    std::vector<std::string> helpers;
  } cases[] = {
      {"15",
       &FxSeqStartAtPoint15,
       1,
       0,
       ImageValue(0x820009F4),
       ImageValue(0x820009FC),
       100.0f,
       100.0f,
       {"FxTimelineHelperC", "FxTimelineHelperD"}},
      {"15 at level 2",
       &FxSeqStartAtPoint15,
       2,
       0,
       k * ImageValue(0x820009F4),
       k * ImageValue(0x820009FC),
       100.0f,
       100.0f,
       {"FxTimelineHelperC", "FxTimelineHelperD"}},
      {"14", &FxSeqStartAtPoint14, 3, 1, k * ImageValue(0x820009F4), k * ImageValue(0x82000A00), 104.0f, 116.0f, {}},
      {"aimed 15",
       &FxSeqStartAimedAtPoint15,
       0,
       3,
       ImageValue(0x820009F4),
       std::nullopt,
       0,
       0,
       {"FxSpawnA", "FxSpawnD"}},
      {"19", &FxSeqStartAtPoint19, 2, 4, 1.0f, std::nullopt, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FxListsReset();
    FxPlayerRecordOf(1).level = c.level;
    FxPlayerRecordOf(1).hit_value = -3;
    EXPECT_EQ(Step(c.entry, 0), c.helpers);
    const FxSequenceSlot* s = LastSlot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hit_value, -3.0f);
    EXPECT_EQ(uint32_t{s->hit_kind}, c.kind);
    EXPECT_EQ(s->hit_scale, c.hit_scale);
    if (c.head_size) {
      const FxSequenceWork& w = FxSequenceWorkOf(LiveNodes().back());
      EXPECT_EQ(w.head_size, *c.head_size);
      EXPECT_EQ(w.width_factor, ImageValue(0x82000978));
      EXPECT_EQ(w.colour_a.x, c.colour_a);
      EXPECT_EQ(w.colour_b.x, c.colour_b);
    }
  }
  // The aimed entry's models come from a cleared block: the colour's w is 0, not the glow's resource word.
  EXPECT_EQ(std::memcmp(models_ + 92, "\0\0\0\0", 4), 0);
}

TEST_F(SequenceStartEntriesTest, LaterStepsThrowTheirBurstsAndTheBonusOnlyFromLevelTwo) {
  const struct {
    const char* name;
    void (*entry)(uint32_t, int32_t, int32_t);
    int16_t level;
    int32_t step;
    std::vector<std::string> heard;
  } cases[] = {
      {"15, sparks", &FxSeqStartAtPoint15, 0, 1, {"FxSpawnA", "FxSpawnA"}},
      {"14, the five-layer burst", &FxSeqStartAtPoint14, 0, 2, {"FxTimelineHelperJ"}},
      {"aimed 15, sparks", &FxSeqStartAimedAtPoint15, 0, 1, {"FxSpawnA"}},
      {"15, no bonus at level 1", &FxSeqStartAtPoint15, 1, 16, {}},
      {"15, bonus at level 2", &FxSeqStartAtPoint15, 2, 16, {"FxTimelineHelperG"}},
      {"14, bonus at level 3", &FxSeqStartAtPoint14, 3, 16, {"FxTimelineHelperG"}},
      {"aimed 15, bonus", &FxSeqStartAimedAtPoint15, 2, 16, {"FxTimelineHelperG"}},
      {"15, step 3", &FxSeqStartAtPoint15, 2, 3, {}},
      {"19, step 1", &FxSeqStartAtPoint19, 2, 1, {}},
      {"19, step 16", &FxSeqStartAtPoint19, 2, 16, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FxListsReset();
    FxPlayerRecordOf(1).level = c.level;
    EXPECT_EQ(Step(c.entry, c.step), c.heard);
    EXPECT_TRUE(LiveNodes().empty()) << "only step 0 starts a sequence";
  }
}

}  // namespace
