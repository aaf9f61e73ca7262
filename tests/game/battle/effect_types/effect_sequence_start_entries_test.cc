// The entries that start a sequence effect at a reference point: the hit
// values, sizes and colours they give the sequence by level and hit value (on
// an image whose constants are all distinct), the spawns of their helpers
// (those the helpers make when called directly) and bursts of their later
// steps, the bonus only at level 2 or more, and the aimed entry's model block
// cleared before it is filled.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_life.h"
#include "game/battle/effect/fx_sequence.h"
#include "game/battle/effect_types/one_shot_bursts.h"
#include "game/battle/effect_types/sequence_start_entries.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

using qvr1::testing::StepArguments;

float ImageValue(uint32_t address) { return static_cast<float>(address - 0x82000000u); }
uint32_t ColourRow(uint32_t row) { return qvr1::fx::kColourTable + 16u * row; }

// A spawner's call as it was heard: its name, count (1 for the single-model spawners) and the bytes of its block.
struct Spawn {
  std::string name;
  int32_t count;
  std::vector<uint8_t> block;
  bool operator==(const Spawn&) const = default;
};
// What a call made: the spawner calls heard, and the images of the nodes other than sequences made directly.
struct Made {
  std::vector<Spawn> heard;
  std::vector<qvr1::testing::NodeImage> nodes;
  bool operator==(const Made&) const = default;
  bool empty() const { return heard.empty() && nodes.empty(); }
};
std::vector<std::string> Names(const std::vector<Spawn>& spawns) {
  std::vector<std::string> names;
  for (const Spawn& spawn : spawns) names.push_back(spawn.name);
  return names;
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
    // The spawners of the timelines' bursts are heard and taken over; the launch and bonus effects make nodes.
    const std::map<std::string, size_t> bytes = {
        {"FxSpawnA", 104}, {"FxSpawnB", 128}, {"FxSpawnC", 104}, {"FxSpawnD", 144}, {"FxSpawnF", 140}};
    for (const auto& [name, size] : bytes) {
      recorder_.stand_ins[name] = [this, name, size](StepArguments a) -> std::optional<StepValue> {
        const bool one = name == "FxSpawnF";
        const uint8_t* block = rex::GuestPtr<uint8_t>(std::get<uint32_t>(a[one ? 0 : 1]));
        heard_.push_back({name, one ? 1 : std::get<int32_t>(a[0]), {block, block + size}});
        return StepValue{std::monostate{}};
      };
    }
  }
  // What one step of the entry for fighter 1 makes, from a restarted random generator.
  Made Step(void (*entry)(uint32_t, int32_t, int32_t), int32_t step) {
    return Play([&] { entry(FxFighterOf(1), 0, step); });
  }
  Made Play(const std::function<void()>& play) {
    heard_.clear();
    sdk::crt::srand(1);
    play();
    Made made{heard_, {}};
    for (const uint32_t node : LiveNodes()) {
      if (FxNodeAt(node).kind != kFxKindSequence) made.nodes.push_back(ImageOf(node));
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

  std::vector<Spawn> heard_;
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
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
    float colour_a, colour_b;         // the first float of each colour
    Helpers helpers;                  // the helpers whose spawns the step makes, or
    std::vector<std::string> bursts;  // the spawners of its own bursts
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
       {"FxSpawnA", "FxSpawnD"}},
      {"19", &FxSeqStartAtPoint19, 2, 4, 1.0f, std::nullopt, 0, 0, {}, {}},
  };
  std::vector<uint8_t> aimed_models;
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
    for (const Spawn& spawn : made.heard) {
      if (spawn.name == "FxSpawnD") aimed_models = spawn.block;
    }
    if (c.helpers) {
      const Made direct = Direct(c.helpers);
      EXPECT_FALSE(direct.empty());
      EXPECT_EQ(made, direct);
    } else {
      EXPECT_EQ(Names(made.heard), c.bursts);
      EXPECT_TRUE(made.nodes.empty());
    }
  }
  // The aimed entry's models come from a cleared block: the colour's w is 0, not the glow's resource word.
  ASSERT_EQ(aimed_models.size(), 144u);
  EXPECT_EQ(std::memcmp(aimed_models.data() + 92, "\0\0\0\0", 4), 0);
}

TEST_F(SequenceStartEntriesTest, LaterStepsThrowTheirBurstsAndTheBonusOnlyFromLevelTwo) {
  const struct {
    const char* name;
    void (*entry)(uint32_t, int32_t, int32_t);
    int16_t level;
    int32_t step;
    Helpers helpers;                  // the helpers whose spawns the step makes, or
    std::vector<std::string> bursts;  // the spawners of its own bursts
  } cases[] = {
      {"15, sparks", &FxSeqStartAtPoint15, 0, 1, {}, {"FxSpawnA", "FxSpawnA"}},
      {"14, the five-layer burst", &FxSeqStartAtPoint14, 0, 2, [](uint32_t f) { FxTimelineHelperJ(f); }, {}},
      {"aimed 15, sparks", &FxSeqStartAimedAtPoint15, 0, 1, {}, {"FxSpawnA"}},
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
      EXPECT_EQ(Names(made.heard), c.bursts);
      EXPECT_TRUE(made.nodes.empty());
    }
  }
}

}  // namespace
