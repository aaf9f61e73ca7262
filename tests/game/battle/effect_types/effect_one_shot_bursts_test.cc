// The one-shot bursts: the nodes each makes, those the blocks of a numpy
// reference make handed to their spawners directly (on an image whose
// constants are all distinct), per colour set, player, character, colour row
// and scale, the anchored bursts along a fixed cached aim; their sounds, read
// from the sound rig; the hit bursts by the sequence's burst kind; the entries
// at reference point 1; and the large burst's refused colour sets.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_launch_effects.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect_sequences/fx_hit_callback.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_types/one_shot_bursts.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/battle/fighter_sound_banks.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

using qvr1::testing::StepArguments;

// Makes directly the nodes of a spawner call given in the reference's words, in the window of player 1's
// fighter when `windowed` (else in the window the call finds); `direction` stands for "axis". The models'
// spawner D takes a word for its direction and no spread; the single-model spawners E and F take their block
// alone.
void SpawnAsReferenced(const std::string& line, uint32_t direction, bool windowed) {
  std::istringstream in(line);
  std::string word, name, along, spread, bytes;
  int32_t count = 0;
  in >> word >> name >> count >> along >> spread >> bytes;
  ASSERT_TRUE(in) << line;
  rex::GuestLocal<std::array<uint8_t, 256>> block;
  block->fill(0);
  ASSERT_LE(bytes.size(), 2 * block->size());
  for (size_t i = 0; 2 * i < bytes.size(); ++i)
    (*block)[i] = static_cast<uint8_t>(std::stoul(bytes.substr(2 * i, 2), nullptr, 16));
  std::optional<FxSpawnOwnerScope> owner;
  if (windowed) owner.emplace(FxFighterOf(1));
  if (name == "FxSpawnD") return FxSpawnD(count, block.address(), std::stoi(along));
  if (name == "FxSpawnE") return FxSpawnE(block.address());
  if (name == "FxSpawnF") return FxSpawnF(block.address());
  const uint32_t d = along == "axis" ? direction : 0u;
  const float s = std::bit_cast<float>(static_cast<uint32_t>(std::stoul(spread, nullptr, 16)));
  if (name == "FxSpawnA") return FxSpawnA(count, block.address(), d, s);
  if (name == "FxSpawnB") return FxSpawnB(count, block.address(), d, s);
  if (name == "FxSpawnC") return FxSpawnC(count, block.address(), d, s);
  ADD_FAILURE() << "no spawner " << name;
}

// What a call played: the sounds heard and the images of the nodes made, on an empty list and pool from
// seed 1.
struct Played {
  std::vector<std::string> sounds;
  std::vector<qvr1::testing::NodeImage> nodes;
  bool operator==(const Played&) const = default;
  bool empty() const { return sounds.empty() && nodes.empty(); }
};

class OneShotBurstTest : public qvr1::testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    sound_.emplace();
    for (uint32_t k = 0; k < 32; ++k) {
      gFxSpawnContext->common.chunks[k] = 0xC0000000u | k;
      for (uint32_t p = 0; p < 2; ++p)
        FxPlayerRecordOf(static_cast<int32_t>(p)).file.chunks[k] = 0xD0000000u | p << 8 | k;
    }
  }
  void TearDown() override {
    sound_.reset();
    EffectTest::TearDown();
  }
  // What one call of `play` plays from seed 1: the sounds, and the nodes made after those already live; the
  // list and the pool are then empty again and the generator at seed 1.
  Played Play(const std::function<void()>& play) {
    heard_.clear();
    const size_t before = LiveNodes().size();
    sdk::crt::srand(1);
    sound_->Clear();
    sounds_noted_ = 0;
    play();
    NoteSounds();
    Played played{heard_, {}};
    const std::vector<uint32_t> nodes = LiveNodes();
    for (size_t i = before; i < nodes.size(); ++i) played.nodes.push_back(ImageOf(nodes[i]));
    TakeNodes();
    return played;
  }
  // Notes the sounds started since the last look, in the order they started.
  void NoteSounds() {
    const std::vector<qvr1::testing::SlotSound> started = sound_->Voices();
    for (; sounds_noted_ < started.size(); ++sounds_noted_) {
      const qvr1::testing::SlotSound& s = started[sounds_noted_];
      heard_.push_back("sound " + std::to_string(s.sound) + " bank " + std::to_string(s.slot));
    }
  }

  std::vector<std::string> heard_;
  std::optional<qvr1::testing::FighterSoundRig> sound_;
  size_t sounds_noted_ = 0;  // the started sounds already noted in heard_
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

TEST_F(OneShotBurstTest, EachBurstHandsItsSpawnersTheBlocksOfItsTables) {
  std::ifstream file(QVR1_ONE_SHOT_BURST_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_ONE_SHOT_BURST_REFERENCE;
  std::string line;
  std::getline(file, line);
  std::istringstream image(line);
  std::string word;
  image >> word;
  while (image >> word) {
    const uint32_t address = static_cast<uint32_t>(std::stoul(word, nullptr, 16));
    rex::Store<float>(address, static_cast<float>(address - 0x82000000u));
  }
  rex::GuestLocal<Vec4> position;
  *position = Vec4{10.5f, -2.25f, 3.0f, 1.0f};
  Fighter(1).ref_points[1] = *position;
  Fighter(1).ref_points[14] = *position;
  rex::GuestLocal<Vec4> along;
  *along = Vec4{0.0f, 1.0f, 0.0f, 0.0f};
  // The anchored bursts aim along player 1's cached aim; D hands its spawner the aim reversed.
  FxPlayerRecord& aiming = FxPlayerRecordOf(1);
  aiming.aim = Vec4{0.25f, -0.5f, 0.75f, 1.0f};
  aiming.aim_valid = 1;
  rex::GuestLocal<Vec4> away;
  *away = Vec4{-0.25f, 0.5f, -0.75f, 1.0f};
  struct Call {
    std::string routine;
    int32_t arg;
    float scale;
    std::vector<std::string> expected;
  };
  std::vector<Call> calls;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    in >> word;
    if (word == "call") {
      Call c;
      std::string scale;
      in >> c.routine >> c.arg >> scale;
      c.scale = std::strtof(scale.c_str(), nullptr);
      calls.push_back(c);
    } else {
      ASSERT_FALSE(calls.empty());
      calls.back().expected.push_back(word == "sound" ? line + " bank 2" : line);
    }
  }
  ASSERT_EQ(calls.size(), 29u);
  const uint32_t at = position.address();
  const uint32_t axis = along.address();
  for (const Call& c : calls) {
    SCOPED_TRACE(c.routine + " " + std::to_string(c.arg) + " scale " + std::to_string(c.scale));
    // The anchored and colour-set bursts spawn from their own blocks, along the reversed aim; they and the
    // character-coloured bursts spawn in the window of their fighter's player.
    const bool own =
        std::set<std::string>{"helper_c", "helper_d", "helper_e", "helper_f", "helper_g"}.contains(c.routine);
    const bool windowed = own || c.routine == "helper_a" || c.routine == "helper_b";
    const Played played = Play([&] {
      if (c.routine == "big") FxTimelineBig(at, axis, c.arg, c.scale);
      if (c.routine == "bigb") FxTimelineBigB(at, axis, FxFighterOf(c.arg), c.scale);
      if (c.routine == "bigc") FxTimelineBigC(at, axis, FxFighterOf(c.arg), c.scale);
      if (c.routine == "bigd") FxTimelineBigD(at, FxFighterOf(c.arg), c.scale);
      Fighter(1).character = static_cast<int16_t>(c.arg);
      if (c.routine == "helper_a") FxTimelineHelperA(FxFighterOf(1));
      if (c.routine == "helper_b") FxTimelineHelperB(FxFighterOf(1));
      if (c.routine == "helper_j") FxTimelineHelperJ(FxFighterOf(1));
      const uint32_t colour = 0x82308FE0u + 16u * static_cast<uint32_t>(c.arg);
      if (c.routine == "helper_c") FxTimelineHelperC(FxFighterOf(1), 1, colour, c.scale);
      if (c.routine == "helper_d") FxTimelineHelperD(FxFighterOf(1), 1, colour, c.scale);
      if (c.routine == "helper_e") FxTimelineHelperE(FxFighterOf(1), 1, colour, c.scale);
      if (c.routine == "helper_f") FxTimelineHelperF(FxFighterOf(1), 1, c.arg);
      if (c.routine == "helper_g") FxTimelineHelperG(FxFighterOf(1), 1, c.arg);
    });
    // The nodes made are those of direct calls of the referenced spawns.
    const Played expected = Play([&] {
      for (const std::string& e : c.expected) {
        if (e.starts_with("spawn ")) {
          SpawnAsReferenced(e, own ? away.address() : axis, windowed);
        } else {
          heard_.push_back(e);
        }
      }
    });
    EXPECT_FALSE(played.nodes.empty());
    ASSERT_EQ(played.nodes.size(), expected.nodes.size());
    for (size_t i = 0; i < played.nodes.size(); ++i)
      EXPECT_TRUE(played.nodes[i] == expected.nodes[i]) << "node " << i + 1;
    EXPECT_EQ(played.sounds, expected.sounds);
  }
}

TEST_F(OneShotBurstTest, TheLargeBurstRefusesColourSetsItHasNoRowsFor) {
  rex::GuestLocal<Vec4> position;
  for (const int32_t set : {-1, 3, 4}) {
    SCOPED_TRACE(set);
    EXPECT_TRUE(Play([&] { FxTimelineBig(position.address(), 0u, set, 1.0f); }).empty());
  }
}

TEST_F(OneShotBurstTest, AHitPlaysTheBurstOfTheSequencesKindAtItsPointAlongItsFlight) {
  rex::GuestLocal<Vec4> position;
  *position = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  // A floor hit bursts at the slot's position along its reversed velocity.
  rex::GuestLocal<Vec4> reversed;
  const uint32_t at = position.address();
  const uint32_t axis = reversed.address();
  const struct {
    uint32_t kind;
    std::function<void()> direct;
  } cases[] = {
      {4, [&] { FxTimelineBigB(at, axis, FxFighterOf(1), 1.0f); }},
      {3, [&] { FxTimelineBigC(at, axis, FxFighterOf(1), 0.75f); }},
      {0, [&] { FxTimelineBig(at, axis, 0, 0.75f); }},
      {2, [&] { FxTimelineBig(at, axis, 2, 0.75f); }},
      {7, [] {}},  // no colour set 7: refused
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const uint32_t node = StartSequence({.owner = 1, .position = *position, .velocity = {0.5f, 1.0f, -2.0f, 0.0f}});
    FxSequenceSlot& s = SlotOfNode(node);
    s.hit_kind = c.kind;
    s.hit_scale = 0.75f;
    *reversed = Vec4{-s.velocity.x, -s.velocity.y, -s.velocity.z, s.velocity.w};
    const Played hit = Play([&] { FxSequenceHitCallback(rex::GuestAddressOf(&s), 4); });
    EXPECT_EQ(hit, Play(c.direct));
  }
}

TEST_F(OneShotBurstTest, TheEntriesPlayAtReferencePointOneTheSecondInTheOpponentsResources) {
  const uint32_t fighter = FxFighterOf(0);
  Fighter(0).ref_points[1] = Vec4{4.0f, 5.0f, 6.0f, 1.0f};
  rex::GuestLocal<Vec4> point;
  FighterGetRefPoint(point.address(), fighter, 1);
  EXPECT_EQ(Play([&] { FxEntryBigAtPoint1(fighter); }), Play([&] { FxTimelineBig(point.address(), 0u, 2, 1.0f); }));
  const Played entry = Play([&] { FxEntryBigDAtPoint1(fighter); });
  EXPECT_FALSE(entry.nodes.empty());
  EXPECT_EQ(entry, Play([&] { FxTimelineBigD(point.address(), FxFighterOf(1), 1.0f); }));
  EXPECT_NE(entry, Play([&] { FxTimelineBigD(point.address(), fighter, 1.0f); }));
}

}  // namespace

namespace {

TEST_F(OneShotBurstTest, TheCharacterColouredBurstsPutBackTheCallersSpawnWindow) {
  recorder_.stand_ins.clear();
  // A caller's window (player 0, kind 8) open around a character-coloured burst of fighter 1.
  FxSpawnContext& context = *gFxSpawnContext;
  for (void (*helper)(uint32_t) : {&FxTimelineHelperA, &FxTimelineHelperB}) {
    FxListsReset();
    context.spawn_owner = 1u;
    context.spawn_id = 0u;
    context.spawn_kind = 8u;
    helper(FxFighterOf(1));
    const std::vector<uint32_t> burst = LiveNodes();
    ASSERT_FALSE(burst.empty());
    for (const uint32_t node : burst) {
      EXPECT_EQ(FxNodeAt(node).id, 1);
      EXPECT_EQ(FxNodeAt(node).kind, kFxKindPlayerSubEffect);
    }
    EXPECT_EQ(uint32_t{context.spawn_owner}, 1u);
    // The caller's next sub-effect is still its own.
    FxTimelineHelperJ(FxFighterOf(1));
    const std::vector<uint32_t> after = LiveNodes();
    ASSERT_GT(after.size(), burst.size());
    for (size_t i = burst.size(); i < after.size(); ++i) {
      EXPECT_EQ(FxNodeAt(after[i]).id, 0);
      EXPECT_EQ(FxNodeAt(after[i]).kind, 8);
    }
  }
  context.spawn_owner = 0u;
}

}  // namespace
