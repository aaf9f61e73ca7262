// The effect-id spawn groups A and B over the real effect task list: the
// records and sounds each id of a contact spawns, the contact road from the
// trigger table, a request that meets the full list, and the updates' motion,
// fade and end.
#include "game/stage/objects/effect_id_groups.h"
#include "game/stage/objects/effect_id_group_c.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/render/state/draw_state.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/hits/stage_surfaces.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {
namespace {

namespace st = qvr1::stage;

// As a rounded double product 3.0 x this is exactly 1.0. Only a fused multiply, which rounds once
// at the end, keeps the missing 2^-54, so the value tells the two ways of computing apart.
constexpr double kCurveD1 = 1.0 / 3.0;  // three of it fall short of 1.0 by one part in 2^54

// Holds one contact ready for the groups: a spawn record, a model reference and a triangle with
// its normal, all in guest memory because the groups take guest addresses. A test then varies the
// point, the own id and the fighter's list.
class EffectIdGroupsTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    EffectTaskInit();
    // The values are chosen so that the sums in the tests come out exact, not to look like real
    // effects. Several are equal, so an expected number alone does not tell which constant it came
    // from.
    for (const auto& [address, value] : std::vector<std::pair<uint32_t, float>>{
             {st::kEffectIdSpread, 8.0f},      {st::kEffectIdGrey, 0.75f},        {st::kHalf, 0.5f},
             {st::kEffectIdCurveStep, 0.5f},   {st::kEffectIdCurveStartA, 3.0f},  {st::kEffectIdCurveStartB, 3.0f},
             {st::kEffectIdGrowSlow, 0.5f},    {st::kEffectIdGrowFast, 0.5f},     {st::kEffectIdGrowLinear, 0.25f},
             {st::kEffectIdFadeCurve, 0.25f},  {st::kEffectIdFadeLinearA, 0.25f}, {st::kEffectIdFadeLinearB, 0.125f},
             {st::kEffectIdRise, 4.0f},        {st::kRandomAngleScale, 0.01f},    {st::kMinusOne, -1.0f},
             {st::kEffectIdGrowSpread, 0.5f},  {st::kHitTolerance, 0.25f},        {st::kEffectIdDriftSize, 8.0f},
             {st::kEffectIdDriftSpread, 8.0f}, {st::kEffectIdDriftRise, 2.0f},
         }) {
      rex::Store<float>(address, value);
    }
    // These two are stored as doubles, eight bytes each, unlike the floats above.
    rex::Store<double>(st::kEffectIdCurveD1, kCurveD1);
    rex::Store<double>(st::kEffectIdCurveD2, 1.0);
    sound_.emplace(std::initializer_list<int32_t>{kEffectSoundSlot});
    spawn_.emplace();
    ref_.emplace();
    // The fighter in array place 0 acts as player 1, so the tests fill list 1. A lookup by array
    // place would miss it.
    Fighter().player_index = 1;
    spawn()->position = Vec4{2.0f, 5.0f, -3.0f, 1.0f};
    spawn()->fighter = rex::GuestAddressOf(&Fighter());
    *ref() = EffectModelRef{0, 4};
    // The contact triangle's reference: its first word points to the face normal (+x).
    triangle_.emplace();
    // The first vector serves as the triangle's reference: its first word is the address of the
    // second vector, 16 bytes on, which is the normal.
    rex::Store<uint32_t>(triangle()->address(), triangle()->address() + 16);
    *rex::GuestPtr<Vec4>(triangle()->address() + 16) = Vec4{1.0f, 0.0f, 0.0f, 1.0f};
    spawn()->triangle = triangle()->address();
  }
  // The guest locals go in the reverse of the order SetUp made them, so their lifetimes nest as
  // those of ordinary locals would, and all of them go before the base tear-down.
  void TearDown() override {
    sound_.reset();
    triangle_.reset();
    ref_.reset();
    spawn_.reset();
    StageTest::TearDown();
  }

  static FighterWork& Fighter() { return gBattleWorkBlock->fighters[0]; }
  rex::GuestLocal<EffectIdSpawnRecord>& spawn() { return *spawn_; }
  rex::GuestLocal<EffectModelRef>& ref() { return *ref_; }
  // Unlike spawn() and ref() this returns the optional itself, so -> reaches the guest local and
  // its address() rather than the vectors inside.
  std::optional<rex::GuestLocal<std::array<Vec4, 2>>>& triangle() { return triangle_; }

  // Sets only the point and the own id. The position, fighter and triangle remain as SetUp left
  // them, and the fighter's list is not touched, so a caller that wants an empty list has to see
  // to its count.
  void Request(void (*group)(uint32_t, uint32_t), int32_t point, int16_t own_id) {
    spawn()->point = point;
    spawn()->own_id = own_id;
    group(spawn().address(), ref().address());
  }

  // The records in the order they were made, as their draws (models with
  // their updates), runs of one draw counted: "ParticleDrawA*5".
  static std::vector<std::string> Made() {
    std::vector<std::string> made;
    std::string last;
    int32_t run = 0;
    // Writes out the run gathered so far, with "*n" only for more than one. Before the first
    // record the run is 0 and nothing is written.
    const auto close = [&] {
      if (run > 0) made.push_back(run == 1 ? last : last + "*" + std::to_string(run));
    };
    // A record stores its functions as guest addresses. The function table gives back their names,
    // which makes the expected lists readable.
    const auto name = [](uint32_t address) { return std::string(rex::FunctionTable::Instance().NameOf(address)); };
    // Stops at the first empty slot, so the list must have no gaps. That holds when records were
    // made after EffectTaskInit and none has ended since.
    for (uint32_t i = 0; i < kEffectTaskCapacity && gEffectTaskList->slots[i] != 0; ++i) {
      const EffectTask& task = *gEffectTaskList->slots[i];
      // Cuts the six letters of "Effect", so EffectParticleDrawB becomes ParticleDrawB.
      std::string what = name(task.draw).substr(6);
      // Different updates can share one model draw, so a model's name carries its update as well.
      // Eleven letters, "EffectModel", are cut there: EffectModelLinearUpdateB becomes
      // LinearUpdateB.
      if (what.starts_with("Model")) what += " " + name(task.update).substr(11);
      if (what == last) {
        ++run;
        continue;
      }
      close();
      last = what;
      run = 1;
    }
    // The loop writes a run only when the next one begins, so the last run is still open here.
    close();
    return made;
  }

  std::optional<rex::GuestLocal<EffectIdSpawnRecord>> spawn_;
  std::optional<rex::GuestLocal<EffectModelRef>> ref_;
  std::optional<rex::GuestLocal<std::array<Vec4, 2>>> triangle_;
  // The sounds the effects started on the driver, in order.
  std::vector<int32_t> Started() const { return sound_->Sounds(kEffectSoundSlot); }
  std::optional<SoundDriverRig> sound_;
};

using Strings = std::vector<std::string>;
using Ids = std::vector<int16_t>;
using Sounds = std::vector<int32_t>;

TEST_F(EffectIdGroupsTest, EveryIdOfAContactSpawnsItsMemberAndSounds) {
  using Group = void (*)(uint32_t, uint32_t);
  const Group a = &EffectIdSpawnGroupA;
  const Group b = &EffectIdSpawnGroupB;
  struct Case {
    const char* name;
    Group group;
    int32_t point;
    Ids list;
    int16_t own_id;
    Strings made;
    Sounds sounds;  // started: a sound again in the same frame falls within the driver's repeat filter
  };
  // A point's base is taken off the own id to find the member: 0 for point 0, 16 for point 13, 32
  // for 12, 48 for 15 and 64 for 14. Own id 67 at point 14 is thus member 3. Point 3 has no base,
  // so neither its list nor its own id spawns anything.
  const Case cases[] = {
      {"A, point 13, own id base + 2", a, 13, {}, 18, {"ModelDrawB LinearUpdateB", "ParticleDrawB*5"}, {10}},
      {"A, point 13, own id base + 5: no sound", a, 13, {}, 21, {"ModelDrawB LinearUpdateB", "ParticleDrawB*5"}, {}},
      {"A, own id the base: sound 0 alone", a, 12, {}, 32, {}, {0}},
      {"A, own id below the base", a, 13, {}, 10, {}, {}},
      {"A, a point without a base", a, 3, {1}, 1, {}, {}},
      {"A, the list before the own id",
       a,
       0,
       {1, 4},
       1,
       {"ModelDrawA CurveUpdateA", "ParticleDrawA*5", "ModelDrawD LinearUpdateA*2", "ModelDrawA CurveUpdateA",
        "ParticleDrawA*5"},
       {1, 17}},
      {"A, base + 3", a, 14, {}, 67, {"ModelDrawC CurveUpdateB", "ParticleDrawC*5"}, {12}},
      {"B, base + 1", b, 14, {}, 65, {"ModelDrawA CurveUpdateC", "ParticleDrawD*5"}, {1}},
      {"B, base + 2", b, 0, {}, 2, {"ModelDrawE LinearUpdateB", "ParticleDrawE*10"}, {10}},
      {"B, base + 3", b, 0, {}, 3, {"ModelDrawC CurveUpdateB", "ParticleDrawF*10"}, {12}},
      {"B, base + 4", b, 15, {}, 52, {"ModelDrawF LinearUpdateB", "ParticleDrawG*10"}, {17}},
      {"B, an id past the members", b, 0, {6}, 9, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectTaskInit();
    // Several cases expect the same sound, 10 for instance, so each starts from a cleared driver
    // as well as an empty list.
    sound_->Clear();
    // The count is written for an empty list too. Otherwise the ids of the case before would be
    // played again.
    gEffectWork->fighter_effect_count[1] = static_cast<int16_t>(c.list.size());
    for (size_t i = 0; i < c.list.size(); ++i) gEffectWork->fighter_effect_ids[1][i] = c.list[i];
    Request(c.group, c.point, c.own_id);
    EXPECT_EQ(Made(), c.made);
    EXPECT_EQ(Started(), c.sounds);
  }
  // Outside the battle's tasks the same records come, without a sound.
  EffectTaskInit();
  sound_->Clear();
  // The request repeats the first case, whose sound was 10, so its records are known and only the
  // sound may differ.
  gEffectWork->no_manager_tasks = 1;
  Request(a, 13, 18);
  EXPECT_EQ(Made(), (Strings{"ModelDrawB LinearUpdateB", "ParticleDrawB*5"}));
  EXPECT_TRUE(Started().empty());
}

// The own id's result with an empty list serves as the measure. The lists are then filled for
// players 0 and 1, and an owner of index 2, 3 or -1 must give the same records and sounds as
// before.
TEST_F(EffectIdGroupsTest, AnOwnerOfNoPlayerZeroOrOneHasNoListAndKeepsItsOwnId) {
  for (const auto group : {&EffectIdSpawnGroupA, &EffectIdSpawnGroupB, &EffectIdSpawnGroupC}) {
    // What the own id alone makes: player 1 with an empty list.
    EffectTaskInit();
    sound_->Clear();
    // Needed on each pass, since the previous group's pass left an id in list 1.
    gEffectWork->fighter_effect_count[1] = 0;
    Request(group, 0, 1);
    const Strings own_made = Made();
    const Sounds own_sounds = Started();
    // If the own id made nothing, the comparisons below would hold between two empty lists and
    // show nothing.
    ASSERT_FALSE(own_made.empty());
    for (const int32_t player : {0, 1}) {  // lists that a player index taken modulo 2 would reach
      gEffectWork->fighter_effect_count[player] = 1;
      gEffectWork->fighter_effect_ids[player][0] = 4;
    }
    for (const int32_t player : {2, 3, -1}) {
      SCOPED_TRACE(player);
      Fighter().player_index = player;
      EffectTaskInit();
      sound_->Clear();
      Request(group, 0, 1);
      EXPECT_EQ(Made(), own_made);
      EXPECT_EQ(Started(), own_sounds);
    }
    // The next group's measure is taken with player 1 again. The loop above leaves the index at
    // -1.
    Fighter().player_index = 1;
  }
}

// The difference shows at point 13 with base 16: a list id of 18 is reduced to member 2 and spawns
// the columns, while an own id of 18 stays 18 and names no member.
TEST_F(EffectIdGroupsTest, GroupCPlaysItsOwnIdUnreducedByTheBase) {
  struct Case {
    const char* name;
    int32_t point;
    Ids list;
    int16_t own_id;
    Strings made;
    Sounds sounds;
  };
  // The same number can mean different things in the two places: own id 1 gives the turned model
  // and the ring, but a list id reduced to 1 gives the ring alone. The columns likewise sound from
  // the list as member 2 and are silent as own id 5.
  const Case cases[] = {
      {"own id 1: the turned model, then the ring",
       14,
       {},
       1,
       {"ModelDrawG GrowUpdateA", "ModelDrawH GrowUpdateB"},
       {6, 7}},
      {"a list id of base + 1: the ring alone", 13, {17}, 9, {"ModelDrawH GrowUpdateB"}, {7}},
      {"own id 18 is past the members", 13, {}, 18, {}, {}},
      {"a list id of base + 2: columns, then sound 10",
       13,
       {18},
       -1,
       {"ModelDrawI GrowUpdateC", "DriftParticleDraw*5"},
       {10}},
      {"own id 0", 0, {}, 0, {"ModelDrawG GrowUpdateA"}, {6}},
      {"own id 5: columns without sound", 12, {}, 5, {"ModelDrawI GrowUpdateC", "DriftParticleDraw*5"}, {}},
      {"own id 3", 15, {}, 3, {"ModelDrawJ GrowUpdateD"}, {16}},
      {"own id 4", 0, {}, 4, {"ModelDrawK GrowUpdateD"}, {19}},
      {"a point without a base", 11, {}, 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectTaskInit();
    sound_->Clear();
    gEffectWork->fighter_effect_count[1] = static_cast<int16_t>(c.list.size());
    for (size_t i = 0; i < c.list.size(); ++i) gEffectWork->fighter_effect_ids[1][i] = c.list[i];
    Request(&EffectIdSpawnGroupC, c.point, c.own_id);
    EXPECT_EQ(Made(), c.made);
    EXPECT_EQ(Started(), c.sounds);
  }
  // The guest address is part of the contract: a trigger table entry names its spawn function by
  // address, as the contact test further down does for group B.
  EXPECT_EQ(rex::GuestAddressOfFunction<&EffectIdSpawnGroupC>(), 0x820B9950u);
}

// The test repeats the seed and then makes the same calls as the spawn, in the same order. Any
// extra, absent or swapped draw shifts the values that follow.
TEST_F(EffectIdGroupsTest, GroupCTurnsOntoTheNormalAndThrowsDriftParticlesFromOneSeed) {
  sdk::crt::srand(11);
  Request(&EffectIdSpawnGroupC, 0, 0);  // the turned model
  Request(&EffectIdSpawnGroupC, 0, 5);  // the columns and their particles
  // One turned model in slot 0, the columns in slot 1 and five drift particles in slots 2 to 6.
  ASSERT_EQ(gEffectTaskList->live_count, 7u);
  const auto model = [](uint32_t i) -> EffectIdModelWork& {
    return *rex::GuestPtr<EffectIdModelWork>(EffectWorkArea(gEffectTaskList->slots[i].address()));
  };
  // The shortest turn from +x onto +y: a quarter turn about z.
  EXPECT_FLOAT_EQ(model(0).rotation.z, std::sqrt(0.5f));
  // The quaternion of a quarter turn has the sine and cosine of 45 degrees in z and w, both
  // sqrt(0.5).
  EXPECT_FLOAT_EQ(model(0).rotation.w, std::sqrt(0.5f));
  EXPECT_EQ(model(1).fade.w, 0.75f);
  // Red, green, width (parity, size), height (parity, size), then the direction, per particle.
  sdk::crt::srand(11);
  // The generator has just been seeded again, although two models were made before the particles.
  // This works because neither model draws a number.
  rex::GuestLocal<std::array<float, 4>> bounds;
  for (std::size_t i = 0; i < 3; ++i) rex::Store<float>(bounds.address() + 4 * i, 8.0f);
  rex::GuestLocal<Vec4> rise;
  *rise = Vec4{0.0f, 2.0f, 0.0f, 1.0f};
  rex::GuestLocal<Vec4> velocity;
  // Two draws: the first gives the sign, the second a number from 0 to 9. An even first draw and a
  // second of 4 give 8.0 - 4 x 0.25 = 7.0, and the range is 5.75 to 10.25. Width and height each
  // take their own pair.
  const auto size = [] {
    const bool odd = (sdk::crt::rand() & 1) != 0;
    const float m = static_cast<float>(sdk::crt::rand() % 10);
    return odd ? 8.0f + m * 0.25f : 8.0f - m * 0.25f;
  };
  for (uint32_t i = 2; i < 7; ++i) {
    SCOPED_TRACE(i);
    const auto& drift = *rex::GuestPtr<EffectDriftParticleWork>(EffectWorkArea(gEffectTaskList->slots[i].address()));
    // The remainder is 0 to 8, so the channel lies between 1.0 and 1.0 - 8 x 0.5 = -3.0. Red is
    // drawn before green, and the checks must stay in that order because each uses up a number.
    EXPECT_EQ(drift.colour.x, 1.0f - static_cast<float>(sdk::crt::rand() % 9) * 0.5f);
    EXPECT_EQ(drift.colour.y, 1.0f - static_cast<float>(sdk::crt::rand() % 9) * 0.5f);
    EXPECT_EQ(drift.width, size());
    EXPECT_EQ(drift.height, size());
    // Runs the helper from the same generator state as the spawn did, so this checks both the
    // bounds and base passed to it and its place after the two sizes.
    EffectRandomVector(velocity.address(), 1, bounds.address(), rise.address());
    EXPECT_EQ(drift.velocity.x, velocity->x);
    EXPECT_EQ(drift.velocity.y, velocity->y);
    EXPECT_EQ(drift.position.y, 5.0f);
    EXPECT_EQ(gEffectTaskList->slots[i]->flags & kEffectPassMask, 1u);
  }
}

TEST_F(EffectIdGroupsTest, TheRecordsStartAtTheContactWithTheirMembersValues) {
  sdk::crt::srand(7);
  // Written before the request because it stands for bits left in the record that the first twin
  // will take. The check further down expects them to survive the spawn.
  gEffectTaskList->records[0].flags = 0x24;  // what the first twin's record last held
  Request(&EffectIdSpawnGroupA, 0, 4);       // the twins
  Request(&EffectIdSpawnGroupB, 0, 4);       // a model of group A's priority, particles of B's
  // Slots 0 and 1 are the twins, slot 2 is group B's model and slots 3 to 12 are its ten
  // particles.
  ASSERT_EQ(gEffectTaskList->live_count, 13u);
  const auto task = [](uint32_t i) -> EffectTask& { return *gEffectTaskList->slots[i]; };
  const auto model = [&](uint32_t i) -> EffectIdModelWork& {
    return *rex::GuestPtr<EffectIdModelWork>(EffectWorkArea(gEffectTaskList->slots[i].address()));
  };
  EXPECT_EQ(task(0).flags, 0x24u);  // the first twin keeps its bits
  EXPECT_EQ(task(1).flags & kEffectPassMask, 1u);
  EXPECT_EQ(task(2).priority, kEffectIdGroupAPriority);
  EXPECT_EQ(model(2).fade.w, 0.5f);
  EXPECT_EQ(task(3).priority, kEffectIdGroupBPriority);
  for (const uint32_t i : {0u, 1u, 2u}) {
    EXPECT_EQ(model(i).spawn.position.y, 5.0f);
    EXPECT_EQ(model(i).model_ref, ref().address());
    // The model keeps the address of the reference passed with the request, not a copy, so that
    // reference has to outlive the model.
    EXPECT_EQ(model(i).age, 0.0f);
    // A model starts with no size and gets it from its updates.
    EXPECT_EQ(model(i).scale.x, 0.0f);
  }
  EXPECT_EQ(model(0).fade.w, 1.0f);
  // The particles' directions are drawn in their order from the one generator.
  sdk::crt::srand(7);
  rex::GuestLocal<std::array<float, 3>> bounds;
  // The spread of 8.0 on each axis and the upward base repeat what the group passes to the helper.
  // The models made earlier take no random numbers, so the seed applies directly to the first
  // particle.
  for (std::size_t i = 0; i < 3; ++i) rex::Store<float>(bounds.address() + 4 * i, 8.0f);
  rex::GuestLocal<Vec4> up;
  *up = Vec4{0.0f, 1.0f, 0.0f, 1.0f};
  rex::GuestLocal<Vec4> expected;
  for (uint32_t i = 3; i < 13; ++i) {
    const auto& particle = *rex::GuestPtr<EffectIdParticleWork>(EffectWorkArea(gEffectTaskList->slots[i].address()));
    // Called once for each particle in slot order, because each call moves the generator on to
    // where the next particle began.
    EffectRandomVector(expected.address(), 1, bounds.address(), up.address());
    EXPECT_EQ(particle.direction.x, expected->x) << i;
    EXPECT_EQ(particle.direction.z, expected->z) << i;
    EXPECT_EQ(particle.start.x, 2.0f);
    EXPECT_EQ(particle.colour.w, 1.0f);
    EXPECT_EQ(task(i).flags & kEffectPassMask, 2u);
  }
}

// Follows the whole road from a fighter's reference point through the surface and its trigger to
// the table's function, where the other tests call the group directly.
TEST_F(EffectIdGroupsTest, AContactOnATriggeringSurfaceReachesTheGroupThroughTheTable) {
  InstallStage(0);
  // Installing the stage also fills the effect list. Emptying it lets Made() show only what the
  // contact spawns.
  EffectTaskInit();  // without the scenery
  EXPECT_EQ(rex::GuestAddressOfFunction<&EffectIdSpawnGroupA>(), 0x820B9560u);
  EXPECT_EQ(rex::GuestAddressOfFunction<&EffectIdSpawnGroupB>(), 0x820B9758u);
  const uint32_t b = gEffectWork->installed.files[1];
  // Goes from the stage file to its first object. The next step follows that object's list at +12
  // to its first entry, whose word at +4 is the trigger number.
  const uint32_t object = rex::Load<uint32_t>(rex::Load<uint32_t>(b + 8));
  rex::Store<int32_t>(rex::Load<uint32_t>(rex::Load<uint32_t>(object + 12)) + 4, 2);  // the surface fires trigger 2
  // Triggers count from 1 and an entry takes 12 bytes, so trigger 2 lies at +12. The word at +8 in
  // the entry is the address of the function to call, here group B.
  rex::Store<uint32_t>(st::kStageAreaTriggers + 12 + 8, 0x820B9758u);
  // The point is at height 9.0 and was at 10.0 before. The surface below is at 5.0, and that is
  // where the effect has to appear.
  Fighter().ref_points[0] = Vec4{50.0f, 9.0f, -40.0f, 1.0f};
  Fighter().ref_points_prev[0] = Vec4{49.0f, 10.0f, -42.0f, 1.0f};
  // The request is laid out by hand: the fighter's address at +0, the point at +4 and the 16-bit
  // own id at +8. Point 0 has base 0, so own id 3 is member 3.
  rex::GuestLocal<std::array<uint8_t, 12>> request;
  rex::Store<uint32_t>(request.address(), rex::GuestAddressOf(&Fighter()));
  rex::Store<int32_t>(request.address() + 4, 0);
  rex::Store<int16_t>(request.address() + 8, 3);
  // The call returns the surface's height at x = 50 and z = -40, the same 5.0 the spawned model
  // gets as its y.
  EXPECT_EQ(EffectStageFighterUpdate(50.0f, -40.0f, request.address()), 5.0f);
  // Two triangles under the point fire: one member each.
  EXPECT_EQ(Made(),
            (Strings{"ModelDrawC CurveUpdateB", "ParticleDrawF*10", "ModelDrawC CurveUpdateB", "ParticleDrawF*10"}));
  EXPECT_EQ(Started(), (Sounds{12})) << "the second member's sound in the same frame is a repeat the driver drops";
  const auto& model = *rex::GuestPtr<EffectIdModelWork>(EffectWorkArea(gEffectTaskList->slots[0].address()));
  EXPECT_EQ(model.spawn.position.x, 50.0f);
  EXPECT_EQ(model.spawn.position.y, 5.0f);
  // The table entry itself is passed on as the model reference, so its first words are read as
  // one.
  EXPECT_EQ(model.model_ref, st::kStageAreaTriggers + 12);
  // The models' pass gives the draw-flag words back as it found them (the
  // synthetic stage has no file-level slots: the models draw nothing, logged at the spawn).
  *gDrawFlagValues = 0x1234;
  *gDrawFlagMask = 0x5678;
  EffectTaskDrawFlag1();
  EXPECT_EQ(*gDrawFlagValues, 0x1234u);
  EXPECT_EQ(*gDrawFlagMask, 0x5678u);
}

// The capacity is 256, so 250 records leave room for six. Member 2 wants a model and ten
// particles: it gets the model and five of them, and the request ends there.
TEST_F(EffectIdGroupsTest, ARequestThatMeetsTheFullListStopsThere) {
  for (int i = 0; i < 250; ++i) EffectTaskCreate(1, st::kEffectIdGroupAName, 0, 0, 0);
  LogCapture log;
  // The list is played before the own id. If running out of records did not end the request,
  // member 1 would still be tried, and its sound would show.
  gEffectWork->fighter_effect_count[1] = 1;
  gEffectWork->fighter_effect_ids[1][0] = 2;
  Request(&EffectIdSpawnGroupB, 0, 1);  // the list's member takes six records and needs eleven
  EXPECT_EQ(gEffectTaskList->live_count, kEffectTaskCapacity);
  EXPECT_TRUE(Started().empty()) << "neither the member's sound nor the own id's member";
  // A second request on the full list. The message is counted over both requests, so it has to be
  // logged once and not again for each record refused.
  Request(&EffectIdSpawnGroupB, 0, 3);
  const std::vector<std::string> messages = log.messages();
  // Counts by a part of the text, so other messages in the log do not disturb the result.
  EXPECT_EQ(
      std::count_if(messages.begin(), messages.end(),
                    [](const std::string& m) { return m.find("effect task records are in use") != std::string::npos; }),
      1);
}

// The updates are called directly on a single record, not through the task list, so each case sets
// the step, age and alpha and sees exactly one update.
TEST_F(EffectIdGroupsTest, TheUpdatesMoveGrowFadeAndEndTheRecords) {
  using Update = void (*)(uint32_t);
  struct Case {
    const char* name;
    Update update;
    float step, age, alpha;
    float want_age, want_scale, want_y, want_alpha;
    bool alive;
  };
  // The start value is 3.0 and the step's share 0.5 x 2.0 = 1.0, so the difference is between 3.0
  // x (1.0 / 3.0) and 1.0. Rounding the product first would give 0.0; the fused form leaves 2^-54.
  const float tiny = static_cast<float>(std::ldexp(1.0, -54));  // D2 (D1 t0 - Kb step) formed fused
  const Case cases[] = {
      {"curve, first frame from t0", &EffectModelCurveUpdateA, 2.0f, 0.0f, 1.0f, 2.0f, 1.0f, tiny, 0.5f, true},
      {"curve, alpha exactly used up", &EffectModelCurveUpdateC, 2.0f, 0.0f, 0.5f, 2.0f, 1.0f, tiny, 0.0f, false},
      {"curve, time standing still", &EffectModelCurveUpdateB, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, true},
      {"linear, the age before the step", &EffectModelLinearUpdateB, 2.0f, 1.0f, 1.0f, 3.0f, 0.5f, 8.0f, 0.75f, true},
      {"linear A, used up", &EffectModelLinearUpdateA, 2.0f, 1.0f, 0.5f, 3.0f, 0.5f, 8.0f, 0.0f, false},
  };
  // In the curve cases a step of 2.0 brings the scale to 0.5 x 2.0 = 1.0 and takes 0.25 x 2.0 =
  // 0.5 off the alpha. A record whose alpha comes to exactly 0.0 ends in that same update. A step
  // of -1.0 changes nothing, the age included.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EffectTaskInit();
    const uint32_t task = EffectTaskCreate(kEffectIdGroupAPriority, st::kEffectIdGroupAName, 0, 0, 0);
    auto& work = *rex::GuestPtr<EffectIdModelWork>(EffectWorkArea(task));
    work = EffectIdModelWork{};
    work.age = c.age;
    work.fade.w = c.alpha;
    gEffectWork->time_step = c.step;
    c.update(task);
    // Read even when the update has ended the record: its work area still holds the last values.
    EXPECT_EQ(work.age, c.want_age);
    EXPECT_EQ(work.scale.x, c.want_scale);
    EXPECT_EQ(work.offset.y, c.want_y);
    EXPECT_EQ(work.fade.w, c.want_alpha);
    EXPECT_EQ(gEffectTaskList->live_count, c.alive ? 1u : 0u);
  }
  // Group C grows the scale, or the columns' height, and ends as the alpha reaches 0.0.
  struct Growth {
    const char* name;
    Update update;
    float alpha;
    float want_scale, want_height, want_alpha;
    bool alive;
  };
  // With a step of 2.0 the turned model grows by 0.5 x 2.0 in x and fades by 0.25 x 2.0. The
  // columns grow only in y, by 0.25 x 2.0. The cross uses 0.125 for both, so its scale gains the
  // 0.25 its alpha loses.
  const Growth growths[] = {
      {"turned", &EffectModelGrowUpdateA, 1.0f, 1.0f, 0.0f, 0.5f, true},
      {"turned, used up", &EffectModelGrowUpdateA, 0.5f, 1.0f, 0.0f, 0.0f, false},
      {"columns grow in height", &EffectModelGrowUpdateC, 1.0f, 0.0f, 0.5f, 0.75f, true},
      {"cross, one rate for both", &EffectModelGrowUpdateD, 1.0f, 0.25f, 0.0f, 0.75f, true},
  };
  for (const Growth& g : growths) {
    SCOPED_TRACE(g.name);
    EffectTaskInit();
    const uint32_t task = EffectTaskCreate(kEffectCappedPriority, st::kEffectIdGroupAName, 0, 0, 0);
    auto& work = *rex::GuestPtr<EffectIdModelWork>(EffectWorkArea(task));
    work = EffectIdModelWork{};
    work.fade.w = g.alpha;
    gEffectWork->time_step = 2.0f;
    g.update(task);
    EXPECT_EQ(work.scale.x, g.want_scale);
    EXPECT_EQ(work.scale.y, g.want_height);
    EXPECT_EQ(work.fade.w, g.want_alpha);
    EXPECT_EQ(work.age, 2.0f);
    EXPECT_EQ(gEffectTaskList->live_count, g.alive ? 1u : 0u);
  }
  // A drift particle shrinks as it fades and moves by its velocity.
  EffectTaskInit();
  const uint32_t drift = EffectTaskCreate(kEffectCappedPriority, st::kEffectIdGroupAName, 0, 0, 0);
  auto& flying = *rex::GuestPtr<EffectDriftParticleWork>(EffectWorkArea(drift));
  flying = EffectDriftParticleWork{};
  // At a step of 1.0 each update takes 0.5 off the alpha, so it runs 1.5, 1.0, 0.5, 0.0 and the
  // third update ends the particle. Width and height lose the same 0.5.
  flying.colour.w = 1.5f;
  flying.width = 3.0f;
  flying.height = 2.0f;
  flying.velocity = Vec4{1.0f, 2.0f, 0.0f, 0.0f};
  gEffectWork->time_step = 1.0f;
  EffectDriftParticleUpdate(drift);
  EXPECT_EQ(flying.width, 2.5f);
  EXPECT_EQ(flying.height, 1.5f);
  EXPECT_EQ(flying.position.y, 2.0f);
  // The work area was zeroed, w included, so the 1.0 shows that the update writes w itself and
  // keeps the position a point.
  EXPECT_EQ(flying.position.w, 1.0f);
  EffectDriftParticleUpdate(drift);
  EffectDriftParticleUpdate(drift);  // the alpha reaches 0.0
  EXPECT_EQ(gEffectTaskList->live_count, 0u);

  // A particle whose alpha reaches 0.0 lives one more frame.
  EffectTaskInit();
  const uint32_t particle = EffectTaskCreate(kEffectIdGroupAPriority, st::kEffectIdGroupAName, 0, 0, 0);
  auto& work = *rex::GuestPtr<EffectIdParticleWork>(EffectWorkArea(particle));
  // Only the alpha is set. The age of 4.0 expected below is two steps of 2.0 and relies on the new
  // record's age starting at 0.0.
  work.colour.w = 0.5f;
  gEffectWork->time_step = 2.0f;
  // This update takes the alpha from 0.5 to 0.0 and keeps the record. The next one starts from 0.0
  // and ends it, whereas the models and drift particles above end in the update that reaches 0.0.
  EffectParticleFadeUpdate(particle);
  EXPECT_EQ(work.colour.w, 0.0f);
  EXPECT_EQ(gEffectTaskList->live_count, 1u);
  EffectParticleFadeUpdate(particle);
  EXPECT_EQ(work.age, 4.0f);
  EXPECT_EQ(gEffectTaskList->live_count, 0u);
}

}  // namespace
}  // namespace qvr1::testing
