// The two-part burst over the real effect task list: its eleven pieces from
// both forms with the streak speeds' clamp, a block without an aim record, and
// the pieces' lifetimes, colour cycle and fade.
#include "game/stage/objects/effect_burst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/math/vec4.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {
namespace {

namespace st = qvr1::stage;

constexpr float kLeastSpeed = 0.25f;
constexpr float kTop = 0.75f;  // a cycling channel's upper bound, the disc's start alpha
// The alpha a disc loses in one update is this divided by its lifetime: 0.125 / 4.0 = 0.03125.
// With a lifetime of 0.0 the whole 0.125 goes at once.
constexpr float kLoss = 0.125f;

// Each test spawns into an empty effect list, so a burst's pieces have fixed places: slots 0 to 9
// hold the streaks and slot 10 the disc. The accessors below rest on that order.
class EffectBurstTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    EffectTaskInit();
    // The burst shares constants with other effects, so their names do not tell their use here:
    // kEffectIdRise holds the disc's alpha loss, and kEffectIdDarkGrey both its start alpha and
    // the bound of its cycling channels.
    for (const auto& [address, value] : std::vector<std::pair<uint32_t, float>>{
             {st::kBurstMinimumSpeed, kLeastSpeed},
             {st::kRandomAngleScale, 0.01f},
             {st::kMinusOne, -1.0f},
             {st::kBurstStreakLife, 2.0f},
             {st::kEffectIdGrowFast, 0.5f},
             {st::kEffectIdRise, kLoss},
             {st::kEffectIdDarkGrey, kTop},
             {st::kBurstDiscLife, 4.0f},
             {st::kHitTolerance, 0.5f},
         }) {
      rex::Store<float>(address, value);
    }
    // Made after the base set-up and reset in TearDown before the base's own, so the rig never
    // outlives the stage it was built on.
    sound_.emplace(std::initializer_list<int32_t>{kEffectSoundSlot});
  }
  void TearDown() override {
    sound_.reset();
    StageTest::TearDown();
  }

  // The work area is read as a streak without a check of the record's kind. Use it only while slot
  // i holds a live streak: an ended record leaves 0 in its slot.
  static BurstStreakWork& Streak(uint32_t i) {
    return *rex::GuestPtr<BurstStreakWork>(EffectWorkArea(gEffectTaskList->slots[i].address()));
  }
  static BurstDiscWork& Disc(uint32_t i) {
    return *rex::GuestPtr<BurstDiscWork>(EffectWorkArea(gEffectTaskList->slots[i].address()));
  }
  // VecLength takes a guest address, so the velocity is measured where it lies in guest memory
  // rather than in a host copy.
  static float Speed(uint32_t i) { return VecLength(rex::GuestAddressOf(&Streak(i).velocity)); }

  // The sounds the effects started on the driver, in order.
  std::vector<int32_t> Started() const { return sound_->Sounds(kEffectSoundSlot); }
  std::optional<SoundDriverRig> sound_;
};

// The block is 80 bytes: origin at +0, direction at +16, the aim record's address at +32, the aim
// itself at +48 and the aim record at +64. Form A therefore follows two pointers, +32 to +64 to
// +48, before it has the aim.
TEST_F(EffectBurstTest, BothFormsSpawnTenStreaksAndADiscWithTheirSpeeds) {
  // Form A block: origin, direction, the aim record pointing to the aim (+y).
  rex::GuestLocal<std::array<Vec4, 5>> block;
  (*block)[0] = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  (*block)[3] = Vec4{0.0f, 1.0f, 0.0f, 1.0f};
  rex::Store<uint32_t>(block.address() + 32, block.address() + 64);  // the aim record at +64
  rex::Store<uint32_t>(block.address() + 64, block.address() + 48);  // whose first word is the aim
  struct Case {
    const char* name;
    Vec4 direction;
    bool form_b;
    float speed;
  };
  // A zero direction is raised to 0.25 on each of the three axes, so the length is sqrt(3 x
  // 0.0625), about 0.433, and not 0.25.
  const float diagonal = std::sqrt(3.0f) * kLeastSpeed;
  const Case cases[] = {
      {"a hit event's zero direction: the least speed on each axis", Vec4{}, false, diagonal},
      {"a long direction is cut to 1.0", Vec4{0.0f, 2.0f, 0.0f, 0.0f}, false, 1.0f},
      {"a direction of 1.0 stays", Vec4{0.0f, 0.0f, 1.0f, 0.0f}, false, 1.0f},
      {"form B keeps its length", Vec4{0.0f, 2.0f, 0.0f, 0.0f}, true, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the list puts this case's pieces back at slots 0 to 10. Without it the live count
    // would grow by eleven with each case.
    EffectTaskInit();
    sound_->Clear();
    (*block)[1] = c.direction;
    if (c.form_b) {
      // Form B gets the address of the direction as a second argument and does without an aim
      // record, as the next test shows with a zeroed block.
      EffectSpawnTwoPartB(block.address(), block.address() + 16);
    } else {
      EffectSpawnTwoPart(block.address());
    }
    // An assertion, because the checks below follow slots 0 to 10 and must not run when a piece is
    // absent.
    ASSERT_EQ(gEffectTaskList->live_count, 11u);
    for (uint32_t i = 0; i < 10; ++i) {
      // The speed is compared within a tolerance because each streak's velocity has been turned by
      // random angles. A turn keeps the length, but only up to rounding.
      EXPECT_NEAR(Speed(i), c.speed, 1e-5f) << i;
      EXPECT_EQ(Streak(i).start.y, 2.0f);
      EXPECT_EQ(gEffectTaskList->slots[i]->flags & kEffectPassMask, 2u);
      EXPECT_EQ(gEffectTaskList->slots[i]->priority, kBurstPriority);
    }
    // The length checks would also pass if all ten streaks flew the same way, so the turn needs a
    // check of its own.
    EXPECT_NE(Streak(0).velocity.x, Streak(1).velocity.x) << "each streak turned its own way";
    const BurstDiscWork& disc = Disc(10);
    EXPECT_EQ(disc.colour.w, kTop);
    EXPECT_EQ(disc.lifetime, 4.0f);
    // One sound for the whole burst, not one for each of its eleven pieces.
    EXPECT_EQ(Started(), std::vector<int32_t>{40});
  }
  // Form A's disc turns +z onto the aim (+y): a quarter turn about -x.
  EffectTaskInit();
  (*block)[1] = Vec4{};
  // The direction is zero here, so the turn can only come from the aim record. A quarter turn
  // about -x is the quaternion (-sin 45, 0, 0, cos 45), hence -0.7071 and 0.7071.
  EffectSpawnTwoPart(block.address());
  EXPECT_FLOAT_EQ(Disc(10).aim.x, -std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(Disc(10).aim.w, std::sqrt(0.5f));
}

// In the zeroed block the word at +32 is a null aim record. Form A then logs one message and makes
// neither a piece nor a sound.
TEST_F(EffectBurstTest, ABlockWithoutAnAimRecordSpawnsNothingAndSilentBurstsStillSpawn) {
  rex::GuestLocal<std::array<Vec4, 3>> block;
  *block = {};
  LogCapture log;
  EffectSpawnTwoPart(block.address());
  EXPECT_EQ(gEffectTaskList->live_count, 0u);
  EXPECT_EQ(log.messages().size(), 1u);
  EXPECT_TRUE(Started().empty());
  // With this flag set the eleven pieces still come and only the sound is left out.
  gEffectWork->no_manager_tasks = 1;
  EffectSpawnTwoPartB(block.address(), block.address() + 16);
  EXPECT_EQ(gEffectTaskList->live_count, 11u);
  EXPECT_TRUE(Started().empty());
}

TEST_F(EffectBurstTest, ThePiecesCycleFadeAndEndPastTheirLifetimes) {
  rex::GuestLocal<std::array<Vec4, 3>> block;
  *block = {};
  EffectSpawnTwoPartB(block.address(), block.address() + 16);
  const uint32_t streak = gEffectTaskList->slots[0].address();
  const uint32_t disc = gEffectTaskList->slots[10].address();
  // A streak's age equal to its lifetime keeps it.
  gEffectWork->time_step = 2.0f;
  // The streak's lifetime is 2.0 and the step 2.0: the first update brings the age to 2.0, which
  // is not past the lifetime, and the second to 4.0, which ends it.
  EffectStreakUpdate(streak);
  EXPECT_EQ(gEffectTaskList->slots[0], streak);
  EffectStreakUpdate(streak);
  // Ending a record clears its own slot and moves no other, so the disc can still be found in slot
  // 10 below.
  EXPECT_EQ(gEffectTaskList->slots[0], 0u);

  // The disc: green 0.5 + 0.5 x step overshoots 0.75 and drops to 0.0; the alpha
  // loses loss / lifetime per update, also with a step of 0.0.
  struct Case {
    const char* name;
    float step, lifetime;
    Vec4 colour;
    float age;
    Vec4 want_colour;
    float want_age;
    bool alive;
  };
  const Case cases[] = {
      {"a step of 0.0: the alpha still falls", 0.0f, 4.0f, Vec4{0.0f, 0.5f, 0.125f, 0.75f}, 1.0f,
       Vec4{0.0f, 0.5f, 0.125f, 0.75f - kLoss / 4.0f}, 1.0f, true},
      {"channels past the bound drop to 0.0", 1.0f, 4.0f, Vec4{0.0f, 0.5f, 0.125f, 0.75f}, 1.0f,
       Vec4{0.5f, 0.0f, 0.625f, 0.75f - kLoss / 4.0f}, 2.0f, true},
      {"an age equal to the lifetime stays", 1.0f, 4.0f, Vec4{}, 3.0f, Vec4{0.5f, 0.5f, 0.5f, -kLoss / 4.0f}, 4.0f,
       true},
      {"time standing still", -1.0f, 4.0f, Vec4{0.0f, 0.5f, 0.125f, 0.75f}, 1.0f, Vec4{0.0f, 0.5f, 0.125f, 0.75f}, 1.0f,
       true},
      {"a lifetime of 0.0 loses the whole loss and ends", 0.5f, 0.0f, Vec4{}, 0.0f, Vec4{0.25f, 0.25f, 0.25f, -kLoss},
       0.5f, false},
  };
  // All cases reuse the one disc, with lifetime, colour and age set anew. The case that ends it
  // has to stay last, since no live record would be left for another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BurstDiscWork& work = *rex::GuestPtr<BurstDiscWork>(EffectWorkArea(disc));
    work.lifetime = c.lifetime;
    work.colour = c.colour;
    work.age = c.age;
    gEffectWork->time_step = c.step;
    EffectDiscUpdate(disc);
    // These reads also follow the update that ends the disc. They work because ending a record
    // leaves the contents of its work area in place.
    EXPECT_EQ(work.colour.x, c.want_colour.x);
    EXPECT_EQ(work.colour.y, c.want_colour.y);
    EXPECT_EQ(work.colour.z, c.want_colour.z);
    EXPECT_EQ(work.colour.w, c.want_colour.w);
    EXPECT_EQ(work.age, c.want_age);
    EXPECT_EQ(gEffectTaskList->slots[10] != 0, c.alive);
  }
}

}  // namespace
}  // namespace qvr1::testing
