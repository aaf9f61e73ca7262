// The fighters' points and the battle slots over the synthetic fighter: points
// flown frame by frame through their tasks and the contact passes until they
// hit, meet, are batted away or sent back; the slot list's limit; the passes'
// codes and reaches; the slot hit reaction by state and level; the clash step
// and the press contest against a Python transcription.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/command/small_effects.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/fighter/contacts/fighter_contacts.h"
#include "game/battle/fighter/contacts/slot_contacts.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/fighter_points/fighter_points.h"
#include "game/core/tasks/task_manager.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/battle/fighter_sound_banks.h"
#include "tests/game/battle/fx_live_nodes.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"

// Runs two loaded fighters, 200 units apart along x, through frames that pass only when a test
// asks for one. The point tasks offer slots to the shared gBattleSlotList, the contact passes read
// that list and call the slots' callbacks, and the tests then check the noted state entries,
// camera modes, sounds and fighter fields. Tests of the passes alone skip the tasks and add slots
// that call PointsTestSlotCallback, whose log and answer are globals reset in SetUp. A test that
// looks into the list must run the tasks on their own, because a full frame ends by emptying it.
struct SlotCallHeard {
  uint32_t arg;
  int32_t code;
};
std::vector<SlotCallHeard> gSlotCallsHeard;
int32_t gSlotCallAnswer = 1;

// A slot's callback that records its calls and answers gSlotCallAnswer.
int32_t PointsTestSlotCallback(uint32_t arg, int32_t code) {
  // The call is noted whatever the answer, so a slot that answers 0 and is asked again shows up
  // once per asking.
  gSlotCallsHeard.push_back({arg, code});
  return gSlotCallAnswer;
}
// TestSlot stores this function's guest address as a slot's callback.
REX_FUNC(PointsTestSlotCallback);

namespace {

namespace fc = qvr1::fighter;
// The deflect skills' kind; the common sound bank and the points' sounds and camera modes.
constexpr uint8_t kDeflectSkill = 16;
using Sound = qvr1::testing::SlotSound;
constexpr int32_t kCommonBank = qvr1::testing::kFighterCommonBank;
constexpr int32_t kBatSound = 30;
constexpr int32_t kSendBackSound = 32;
constexpr int32_t kMeetCamera = 6;
constexpr int32_t kBatCamera = 11;
constexpr int32_t kSendBackCamera = 12;
using qvr1::testing::Gives;
using qvr1::testing::kSkip;
using qvr1::testing::StepArguments;

// Stores the tuning values that the point, slot and clash code reads from guest memory. They are
// round numbers so that expected results can be worked out by hand: a slot radius of 10 plus
// kSlotReach 10 gives the contact limit of 20, and a stage height of 5 plus kClashLift 10 gives
// the clash height of 15. Changing a value here shifts the numbers expected in the tests below.
void WritePointImage() {
  const struct {
    uint32_t address;
    float value;
  } constants[] = {{fc::kPointSpeed, 20.0f},
                   {fc::kPointSteerBase, 0.2f},
                   {fc::kPointSteerToPoint, 0.3f},
                   {fc::kPointSteerCap, 1.0f},
                   {fc::kPointStraightLife, 30.0f},
                   {fc::kPointGiveUpAge, 50.0f},
                   {fc::kPointGiveUpSlope, 0.0f},
                   {fc::kPointRadius, 10.0f},
                   {fc::kPointBatTurn, 1.0f},
                   {fc::kPointBatLift, 2.0f},
                   {fc::kVariantEnergy, 100.0f},
                   {fc::kVariantLevelSendBack, 5.0f},
                   {fc::kSlotReach, 10.0f},
                   {fc::kSlotContactShare, 0.5f},
                   {fc::kSlotLaunchDistance, 200.0f},
                   {fc::kSlotLaunchSpeed, 9.0f},
                   {fc::kSlotKnockHorizontal, 3.0f},
                   {fc::kSlotKnockVertical, 4.0f},
                   {fc::kSlotReactKnockOutRise, 5.0f},
                   {fc::kSlotReactFacingWindow, 90.0f},
                   {fc::kSlotReactPushDuration, 7.0f},
                   {fc::kSlotReactWeakDuration, 8.0f},
                   {fc::kClashCentreShare, 0.5f},
                   {fc::kClashLift, 10.0f}};
  for (const auto& c : constants) rex::Store<float>(c.address, c.value);
}

// Adds to the core fixture what points need: both fighters loaded and placed, the tuning values, a
// skill table, and recorders for state entries, sounds and events.
class FighterPointsTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    noted_.emplace();
    // The stream stop is skipped rather than carried out, since these tests need no streamed
    // sound.
    recorder_.stand_ins["StreamStop"] = kSkip;
    RequestFighters();
    // An answer of 1 means the load is complete; without it the assertion ends SetUp before
    // anything touches a half-loaded fighter.
    ASSERT_EQ(FighterLoadFinish(0), 1);
    WritePointImage();
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      Fighter(p).position = Vec4{p == 0 ? -100.0f : 100.0f, 0, 0, 1};
      // The skeleton has to be updated after the move, because the contact passes and several
      // tests read reference points that follow from the position.
      FighterUpdateSkeleton(FighterAt(p));
    }
    // Points start in phase 2, while phases 1 and 4 refuse them; a test that changes the phase
    // must set it back before it starts another point.
    Work().round_phase = 2;
    // With this at 0 a slot passes through its fighter without its callback being asked.
    Work().fighters_engaged = 1;
    BattleSlotListReset();
    // Created once the fighters are loaded and placed, so its lists hold just what a test sets
    // off.
    calls_.emplace(false);
    // The hits' count events go to the recorder, not to a HUD the fixture has none of.
    qvr1::testing::HearEveryEvent();
    // A stage height of -1000 lies far below every flight, so the ground check does not end a
    // point before it meets its target. The floor test puts its own height in place of this one.
    recorder_.stand_ins.IfAsked("EffectStageFighterUpdateC") = Gives(-1000.0f);
    sound_.emplace();
    *gSkillTable = skills_.address();
    // The log and the answer are globals that outlive the fixture, so what one test leaves behind
    // would otherwise reach the next.
    gSlotCallsHeard.clear();
    gSlotCallAnswer = 1;
  }
  // Takes things down roughly in reverse of SetUp: the doubles and effect lists go while the
  // fighters still exist, then the fighters, and the base fixture last because everything else
  // stands on it.
  void TearDown() override {
    sound_.reset();
    *gSkillTable = 0u;
    FxListsReset();
    calls_.reset();
    FighterTerm();
    FighterCoreTest::TearDown();
  }
  // One frame: the point tasks, then the contact passes and the list emptied.
  static void Frame() {
    // The tasks go first because they put this frame's slots on the list; passes run before them
    // would find it empty.
    TaskRunAll();
    BattleSlotGroundCheck();
    BattleSlotPairContacts();
    FighterSlotContacts(FighterAt(0));
    FighterSlotContacts(FighterAt(1));
    // Emptying comes after both fighters have been checked. Slots left over would be tested again
    // at old positions and would use up the list's eight places.
    BattleSlotListReset();
  }
  // Counts points and not lives: active holds a point's remaining life, so a point started with
  // life 3 counts once.
  static int32_t LivePoints(int32_t p) {
    int32_t live = 0;
    for (const FighterPoint& point : Fighter(p).points) live += point.active > 0 ? 1 : 0;
    return live;
  }
  // Runs frames until `done` holds; false after `limit` frames.
  template <typename Done>
  static bool FramesUntil(Done done, int32_t limit = 60) {
    // The condition is tested after each frame, so at least one frame runs even if it already
    // holds. The limit turns a point that never arrives into a failed assertion instead of an
    // endless loop.
    for (int32_t frame = 0; frame < limit; ++frame) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  // Fighter 0's kind-4 attach point and fighter 1's point of `kind`, both at `at`, and no other points.
  void OpenTouchingPoints(const Vec4& at, uint16_t kind) {
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      const uint32_t state = rex::GuestAddressOf(&Fighter(p).motion);
      while (Fighter(p).motion.attach_count > 0) AttachPointRemove(state, 1);
      // Each player has a descriptor of their own in guest memory owned by the fixture, because
      // AttachPointAdd takes a guest address.
      AttachPointDesc& desc = rex::GuestPtr<AttachPointDesc>(attach_keys_.address())[p];
      desc = {};
      desc.id = 1;
      desc.on = 1;
      desc.kind = p == 0 ? kAttachKind4 : kind;
      AttachPointAdd(state, rex::GuestAddressOf(&desc));
      // The earlier points were removed above, so the head is the point just added. Both players'
      // points get the same position, which makes the distance between them zero.
      rex::GuestPtr<AttachPoint>(Fighter(p).motion.attach_head)->position = at;
    }
  }
  // Gives 2 right after OpenTouchingPoints and 0 once a contact test has closed the pair, which
  // shows whether the test was made at all.
  static int32_t OpenPoints() { return Fighter(0).motion.attach_count + Fighter(1).motion.attach_count; }

  // Gives the fighter the deflection reward: skill 30 of the deflect kind, paying `bat` energy for a bat and
  // `send_back` for a point sent back.
  void GiveDeflectReward(int32_t p, int8_t bat, int8_t send_back) {
    // SetUp points gSkillTable at this memory, so the record is visible to the game code at once.
    SkillRecord& skill = rex::GuestPtr<SkillRecord>(skills_.address())[30];
    skill.kind = kDeflectSkill;
    skill.param_p = bat;
    skill.param_q = send_back;
    FighterParams& list = Work().params.fighter_params[p];
    list.skill_count = 1;
    list.skill_ids[0] = 30;
    // The count per kind is kept apart from the skill list and is set here by hand, so that it
    // agrees with the one entry written above.
    Fighter(p).skill_kind_count[kDeflectSkill] = 1;
  }
  struct Entered {
    int32_t fighter;
    int32_t state;
    bool operator==(const Entered&) const = default;
  };
  // The states entered through the entry table, by fighter, in order.
  std::vector<Entered> EnteredStates() const {
    std::vector<Entered> states;
    // The recorder notes guest addresses; they are turned into player numbers so that expected
    // values can be written as {1, 22}.
    for (const qvr1::testing::NotedEntry& e : calls_->entries) states.push_back({FighterIndexOf(e.fighter), e.state});
    return states;
  }
  // The sounds started since the last Clear, with their banks, in order.
  std::vector<Sound> Sounds() const { return sound_->Voices(); }
  std::vector<int32_t> CueSounds() const {
    std::vector<int32_t> played;
    for (const Sound& s : Sounds()) played.push_back(s.sound);
    return played;
  }
  std::optional<qvr1::testing::FighterSoundRig> sound_;
  // Sized for the whole skill table, so that any id within kSkillTableEntries stays inside the
  // region.
  qvr1::testing::GuestRegion skills_{kSkillTableEntries * sizeof(SkillRecord)};
  qvr1::testing::GuestRegion attach_keys_{kBattlePlayers * sizeof(AttachPointDesc)};
  std::optional<qvr1::testing::FighterCallsNoted> calls_;
  // Must be declared before the watch scope and the sound double, which are built on it: members
  // are destroyed in reverse order, so the recorder outlives both.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

TEST_F(FighterPointsTest, APointSteersIntoTheOpponentAndHits) {
  FighterWork& t = Fighter(1);
  t.action_state = 5;  // takes a point: answer 2
  t.max_health = 1000.0f;
  t.health = 1000.0f;
  FighterStartPointTask(FighterAt(0), 3, 0, 0, 0);
  ASSERT_EQ(LivePoints(0), 1);
  EXPECT_EQ(Fighter(0).points[0].kind, 0);
  // Waits for the first state entry of either fighter, so the next check also shows that it was
  // fighter 1 who was reached.
  ASSERT_TRUE(FramesUntil([&] { return !EnteredStates().empty(); }));
  EXPECT_EQ(EnteredStates(), (std::vector<Entered>{{1, 22}})) << "a level-1 hit pushes back";
  EXPECT_LT(float{t.health}, 1000.0f) << "the hit took meter";
  EXPECT_EQ(Fighter(0).points[0].active, 0);
  // Just the tasks run here, since Frame would empty the list itself and a count of 0 would then
  // prove nothing.
  TaskRunAll();
  EXPECT_EQ(static_cast<int32_t>(gBattleSlotList->count), 0) << "the ended point offers no slot";
}

TEST_F(FighterPointsTest, PointsOfTheTwoFightersMeetAndEnd) {
  // The order of the two starts matters: fighter 0 has nothing to aim at yet, while fighter 1
  // starts second and finds this point as its target.
  FighterStartPointTask(FighterAt(0), 1, 0, 0, 0);
  FighterStartPointTask(FighterAt(1), 1, 1, 0, 0);
  EXPECT_EQ(Fighter(1).points[0].kind, 1) << "aims at the opponent's steering point";
  EXPECT_EQ(Fighter(1).points[0].target, 0);
  ASSERT_TRUE(FramesUntil([&] { return LivePoints(0) + LivePoints(1) == 0; }));
  EXPECT_TRUE(EnteredStates().empty()) << "neither fighter was reached";
  EXPECT_EQ(Sounds(), (std::vector<Sound>{{kCommonBank, 42}}));
  EXPECT_EQ(Work().voice_serial, 1u) << "equal points: player 0's plays the sound, the other none";
  EXPECT_EQ(calls_->CameraModesAsked(), (std::vector<int32_t>{kMeetCamera, kMeetCamera})) << "each point's meeting";
}

TEST_F(FighterPointsTest, ASentBackPointReturnsToItsOwner) {
  // Fighter 1 in state 0 with a pad and no level sends the point back; fighter 0 takes it.
  Fighter(1).command.pad_slot = 0;
  Fighter(0).action_state = 5;
  Work().params.battle_kind = 6;
  GiveDeflectReward(1, 3, 7);
  // Starting at 10 with a maximum of 100 leaves room for the reward: 10 + 7 = 17. Paying the bat
  // reward by mistake would give 13.
  Fighter(1).energy = 10.0f;
  Fighter(1).energy_max = 100.0f;
  FighterStartPointTask(FighterAt(0), 2, 0, 0, 0);
  // The point changes sides: fighter 0's own point ends and fighter 1 gets a new one, so a live
  // point of fighter 1 marks the moment it was sent back.
  ASSERT_TRUE(FramesUntil([&] { return LivePoints(1) > 0; }));
  EXPECT_EQ(float{Fighter(1).energy}, 17.0f) << "the reward of a point sent back";
  EXPECT_EQ(Sounds().front(), (Sound{kCommonBank, kSendBackSound}));
  EXPECT_EQ(calls_->CameraModesAsked().front(), kSendBackCamera);
  EXPECT_EQ(Fighter(0).points[0].active, 0);
  EXPECT_EQ(Fighter(1).goal_count_a, 1);
  EXPECT_EQ(Work().goal_shown_a, 0) << "only player 0's deflections count down";
  const FighterPoint& back = Fighter(1).points[0];
  EXPECT_EQ(back.active, 2) << "the sent-back point keeps the life";
  EXPECT_EQ(EnteredStates(), (std::vector<Entered>{{1, 27}})) << "the sender's state";
  // The first entry is the sender's own state 27, so the return hit is the second one.
  ASSERT_TRUE(FramesUntil([&] { return EnteredStates().size() > 1; }));
  EXPECT_EQ(EnteredStates()[1].fighter, 0) << "the point reached its owner";
}

TEST_F(FighterPointsTest, AComputerFighterAnswersAPointByItsVariantPick) {
  // Fighter 1 is steered by the computer; under battle kind 4's lock its pick is option byte 2: send it back.
  Fighter(1).command.pad_slot = -1;
  Fighter(1).round_state = 2;
  Fighter(0).action_state = 5;
  Work().params.battle_kind = 4;
  Work().com_option_b = 2;
  FighterStartPointTask(FighterAt(0), 2, 0, 0, 0);
  ASSERT_TRUE(FramesUntil([&] { return LivePoints(1) > 0; }));
  EXPECT_EQ(Fighter(0).points[0].active, 0);
  EXPECT_EQ(Fighter(1).points[0].active, 2) << "sent back";
}

TEST_F(FighterPointsTest, ABattedPointFliesOnStraightAndTouchesNoFighter) {
  Fighter(1).action_state = 9;
  // The energy is above the 100 stored as kVariantEnergy, which leads to a bat here; the fighter
  // that sends a point back in the test above has just 10.
  Fighter(1).energy = 150.0f;  // answer 4
  Fighter(1).energy_max = 200.0f;
  GiveDeflectReward(1, 3, 7);
  FighterStartPointTask(FighterAt(0), 2, 0, 0, 0);
  ASSERT_TRUE(FramesUntil([&] { return Fighter(0).points[0].active == 0; }));
  // The batted point is a new one that still belongs to fighter 0. It takes index 1 because the
  // old point still held index 0 when it was made.
  ASSERT_EQ(LivePoints(0), 1);
  const FighterPoint& batted = Fighter(0).points[1];
  EXPECT_EQ(batted.kind, 2);
  EXPECT_GT(float{batted.velocity.y}, 0.0f) << "lifted";
  TaskRunAll();
  ASSERT_EQ(static_cast<int32_t>(gBattleSlotList->count), 1);
  // A target of -1 names neither fighter, so neither one's contact pass takes the slot.
  EXPECT_EQ(rex::GuestPtr<BattleSlot>(gBattleSlotList->head)->target, -1);
  EXPECT_EQ(float{Fighter(1).energy}, 150.0f) << "answer 4 earns no reward";
  EXPECT_EQ(Sounds().front(), (Sound{kCommonBank, kBatSound}));
  EXPECT_EQ(calls_->CameraModesAsked().front(), kBatCamera);
}

TEST_F(FighterPointsTest, PointsAimAtTheOldestSteeringPoint) {
  struct AimCase {
    const char* what;
    std::vector<float> ages;  // the opponent's points, kind 0 each, -1: free
    int32_t kind, target;
  };
  const AimCase cases[] = {
      {"the older one", {0.5f, 1.5f}, 1, 1},
      {"equal ages: the lower index", {-1, 2.0f, 2.0f}, 1, 1},
      {"none: the opponent itself", {}, 0, 0},
  };
  for (const AimCase& ac : cases) {
    SCOPED_TRACE(ac.what);
    // Both sides are freed for each case. A point left on fighter 0 would push the new one past
    // index 0, where the checks look, and one left on fighter 1 could become a false target.
    for (FighterPoint& p : Fighter(1).points) p.active = 0;
    for (FighterPoint& p : Fighter(0).points) p.active = 0;
    for (size_t k = 0; k < ac.ages.size(); ++k) {
      // An age of -1 only marks a free place: for {-1, 2, 2} index 0 is skipped, indices 1 and 2
      // tie, and the expected target is 1.
      Fighter(1).points[k].active = ac.ages[k] < 0 ? 0 : 1;
      Fighter(1).points[k].kind = 0;
      Fighter(1).points[k].age = ac.ages[k];
    }
    FighterStartPointTask(FighterAt(0), 1, 3, 0, 0);
    EXPECT_EQ(Fighter(0).points[0].kind, ac.kind);
    EXPECT_EQ(Fighter(0).points[0].target, ac.target);
  }
}

TEST_F(FighterPointsTest, PointsWaitWhileFrozenAndStartOnlyUnderTheirRules) {
  FighterStartPointTask(FighterAt(0), 1, 2, 0, 0);
  const FighterPoint& p = Fighter(0).points[0];
  // A copy and not a reference, since the point itself is what must not change.
  const Vec4 start = p.point;
  // The two causes of a freeze are tried one at a time: first pause_owner 1 with the focus flag
  // clear, then the focus flag with pause_owner 0.
  for (const bool focus : {false, true}) {
    Work().pause_owner = focus ? 0 : 1;
    Work().focus_flag = focus ? 1 : 0;
    TaskRunAll();
    EXPECT_EQ(float{p.age}, 0.0f);
    EXPECT_EQ(float{p.point.z}, float{start.z});
    EXPECT_EQ(static_cast<int32_t>(gBattleSlotList->count), 0);
  }
  Work().pause_owner = 0;
  Work().focus_flag = 0;
  for (const uint8_t rule : {1, 4}) {
    Work().round_phase = rule;
    FighterStartPointTask(FighterAt(1), 1, 0, 0, 0);
    EXPECT_EQ(LivePoints(1), 0) << "rule " << int{rule};
  }
  Work().round_phase = 2;
  // The second argument is the life, and 0 starts nothing even in phase 2, where a start is
  // otherwise allowed.
  FighterStartPointTask(FighterAt(1), 0, 0, 0, 0);
  EXPECT_EQ(LivePoints(1), 0) << "no life";
}

// A slot of the test callback at x aimed at `target`.
BattleSlot TestSlot(float x, int16_t target, int16_t strength, uint32_t arg) {
  // Fields not named below stay zero, the flags among them, so the slot starts out as not yet
  // done.
  BattleSlot s{};
  s.position = Vec4{x, 50, 0, 1};
  // The same previous and current position means the slot has not moved, so contact depends on
  // where it stands alone.
  s.previous = s.position;
  s.radius = 10.0f;
  s.callback = rex::GuestAddressOfFunction<&PointsTestSlotCallback>();
  // The callback receives this value as its argument, which is how a test tells which slot was
  // called.
  s.owner = arg;
  s.hit_level = 1;
  s.target = target;
  s.strength = strength;
  return s;
}

void AddSlot(const BattleSlot& s) {
  // BattleSlotListAdd takes a guest address, so the host value goes into a guest temporary that
  // ends with this call. Later changes to a listed slot have to be made through the list's head.
  rex::GuestLocal<BattleSlot> local;
  *local = s;
  BattleSlotListAdd(local.address());
}

TEST_F(FighterPointsTest, TheSlotListDropsANinthSlot) {
  for (uint32_t k = 1; k <= 9; ++k) AddSlot(TestSlot(0, -1, 1, k));
  EXPECT_EQ(static_cast<int32_t>(gBattleSlotList->count), 8);
  std::vector<uint32_t> order;
  for (uint32_t at = BattleSlotListFirst(); at != 0u; at = rex::GuestPtr<BattleSlot>(at)->next) {
    order.push_back(rex::GuestPtr<BattleSlot>(at)->owner);
  }
  // The newest slot comes first, and 9 is the one missing: a full list refuses the new slot and
  // does not push out an old one.
  EXPECT_EQ(order, (std::vector<uint32_t>{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(FighterPointsTest, OverlappingSlotsHearTheirStrengths) {
  struct PairCase {
    const char* what;
    float apart;
    int16_t target_b;
    int16_t strength_a, strength_b;
    std::vector<int32_t> codes;  // a's (arg 1) then b's (arg 2)
  };
  // Each radius is 10, so slots overlap below a distance of 20 and not at 20 itself. Code 1 stands
  // for equal strengths, 2 goes to the stronger and 3 to the weaker: with 50 against 100 the first
  // hears 3 and the second 2.
  const PairCase cases[] = {
      {"equal", 5, 1, 100, 100, {1, 1}},
      {"the first weaker", 5, 1, 50, 100, {3, 2}},
      {"the first stronger", 5, 1, 100, 50, {2, 3}},
      {"the same target never touches", 5, 0, 100, 100, {}},
      {"exactly touching is no overlap", 20, 1, 100, 100, {}},
  };
  for (const PairCase& pc : cases) {
    SCOPED_TRACE(pc.what);
    BattleSlotListReset();
    gSlotCallsHeard.clear();
    AddSlot(TestSlot(0, 0, pc.strength_a, 1));
    AddSlot(TestSlot(pc.apart, pc.target_b, pc.strength_b, 2));
    BattleSlotPairContacts();
    // The list runs newest first, so the order of the calls is not the order of adding; sorting by
    // argument puts the first slot's code in front.
    std::sort(gSlotCallsHeard.begin(), gSlotCallsHeard.end(),
              [](const SlotCallHeard& x, const SlotCallHeard& y) { return x.arg < y.arg; });
    std::vector<int32_t> codes;
    for (const SlotCallHeard& h : gSlotCallsHeard) codes.push_back(h.code);
    EXPECT_EQ(codes, pc.codes);
  }
}

TEST_F(FighterPointsTest, ASlotBelowTheFloorIsAskedUntilItAnswers) {
  // The slot stands at height 50, so a floor at 60 puts it below ground.
  recorder_.stand_ins["EffectStageFighterUpdateC"] = Gives(60.0f);
  AddSlot(TestSlot(0, -1, 1, 7));
  gSlotCallAnswer = 0;
  BattleSlotGroundCheck();
  BattleSlotGroundCheck();
  gSlotCallAnswer = 1;
  BattleSlotGroundCheck();
  BattleSlotGroundCheck();
  // Two askings are answered 0, the third is answered 1 and settles the slot, and the fourth check
  // leaves it alone, which makes three calls and not four.
  ASSERT_EQ(gSlotCallsHeard.size(), 3u);
  EXPECT_EQ(gSlotCallsHeard[0].code, 4);
}

TEST_F(FighterPointsTest, ASlotReachesItsFighterAndTheAnswerSetsTheState) {
  const Vec4 body = Fighter(1).ref_points[1];
  struct ReachCase {
    const char* what;
    float off;  // from point 1 along x
    int32_t answer;
    uint8_t rule;
    uint8_t engaged;
    std::vector<Entered> entered;
    size_t calls;
  };
  // A distance of exactly 20 still counts as contact here, unlike between two slots. Answer 3
  // leads to state 26 and answer 5 to state 27, while answer 0 enters no state and leaves the slot
  // open to be asked again.
  const ReachCase cases[] = {
      {"exactly at reach", 20, 3, 2, 1, {{1, 26}}, 1}, {"beyond reach", 20.01f, 3, 2, 1, {}, 0},
      {"answer 5", 0, 5, 2, 1, {{1, 27}}, 1},          {"answer 0 leaves it live", 0, 0, 2, 1, {}, 1},
      {"rule 4 lets it pass", 0, 3, 4, 1, {}, 0},      {"no body collision", 0, 3, 2, 0, {}, 0},
  };
  for (const ReachCase& rc : cases) {
    SCOPED_TRACE(rc.what);
    BattleSlotListReset();
    gSlotCallsHeard.clear();
    calls_->entries.clear();
    Work().round_phase = rc.rule;
    Work().fighters_engaged = rc.engaged;
    gSlotCallAnswer = rc.answer;
    BattleSlot s = TestSlot(float{body.x} + rc.off, 1, 100, 9);
    // Height and depth are taken from the body point, so the distance is exactly the offset along
    // x.
    s.position.y = body.y;
    s.position.z = body.z;
    AddSlot(s);
    FighterSlotContacts(FighterAt(1));
    EXPECT_EQ(EnteredStates(), rc.entered);
    EXPECT_EQ(gSlotCallsHeard.size(), rc.calls);
    const bool done = (rex::GuestPtr<BattleSlot>(gBattleSlotList->head)->flags & kBattleSlotDone) != 0u;
    // The done flag needs both a call and an answer other than 0; a slot that was out of reach or
    // ignored stays open.
    EXPECT_EQ(done, rc.calls > 0 && rc.answer != 0);
  }
}

TEST_F(FighterPointsTest, ALaunchingSlotHitLaunchesNearAndKnocksBackFar) {
  // A level-3 hit on a fighter in state 0 resolves to the launch; its voices are one sound each.
  constexpr int32_t kLaunchVoice = 1102;
  constexpr int32_t kHitVoice = 1107;
  for (const auto& [category, sound] : {std::pair{102, kLaunchVoice}, std::pair{107, kHitVoice}}) {
    // Voice entries are four bytes each and start at category 88, so category 102 lies 56 bytes
    // into the row and category 107 lies 76 bytes in.
    const uint32_t entry = Fighter(1).character_row + 4u * static_cast<uint32_t>(category - 88);
    rex::Store<int16_t>(entry, static_cast<int16_t>(sound));
    rex::Store<int8_t>(entry + 2, 1);
    rex::Store<int8_t>(entry + 3, 100);
  }
  Fighter(1).action_state = 0;
  gSlotCallAnswer = 2;
  // The two distances lie on either side of the 200 stored as kSlotLaunchDistance: 150 gives the
  // launch and 250 the knock back.
  for (const float distance : {150.0f, 250.0f}) {
    SCOPED_TRACE(distance);
    // The fighters' ground distance, heights apart.
    Fighter(0).ref_points[0] = Vec4{10.0f, 0.0f, 20.0f, 1.0f};
    Fighter(1).ref_points[0] = Vec4{10.0f, 40.0f, 20.0f + distance, 1.0f};
    calls_->entries.clear();
    sound_->Clear();
    Fighter(1).action_state = 0;
    BattleSlotListReset();
    BattleSlot s = TestSlot(float{Fighter(1).ref_points[1].x}, 1, 100, 9);
    s.hit_level = 3;
    AddSlot(s);
    // TestSlot sets just x and a fixed height, so the listed slot is moved right onto the body
    // point to make the contact certain.
    rex::GuestPtr<BattleSlot>(gBattleSlotList->head)->position = Fighter(1).ref_points[1];
    FighterSlotContacts(FighterAt(1));
    const bool near = distance < 200.0f;
    const std::vector<Entered> launched = {{1, 18}};
    const std::vector<Entered> knocked = {{1, 14}};
    EXPECT_EQ(EnteredStates(), near ? launched : knocked) << "the launch flies free into state 18";
    EXPECT_EQ(Fighter(1).voice_cue.sound, static_cast<uint32_t>(near ? kLaunchVoice : kHitVoice))
        << "the voice its cue plays (beyond the rig's bank, so read from the cue)";
    if (!near) {
      // The 4 is the value stored as kSlotKnockVertical.
      EXPECT_EQ(float{Fighter(1).react_a}, 4.0f);
    }
  }
}

TEST_F(FighterPointsTest, TheSlotHitReactionFollowsStateAndLevel) {
  // The fighter faces the hit: a delta of 100 on a unit angle scale lies in the reaction window of centre and half
  // width 100.
  rex::Store<float>(kWindowAngleScaleAddress, 1.0f);
  rex::Store<float>(kWindowWidthScaleAddress, 1.0f);
  rex::Store<float>(fc::kSlotReactFacingWindow, 100.0f);
  Fighter(0).facing_delta = 100;
  struct ReactCase {
    const char* what;
    uint8_t state;
    int32_t level;
    uint16_t motion_flags;
    int8_t immune, no_damage;
    uint8_t airborne, knocked_out;
    int32_t answer;
    int32_t damage;  // the meter the hit takes (none while knocked out)
  };
  // The incoming damage is 101, and 50 is half of it with the remainder dropped. From state 5,
  // level 1 gives answer 22, and level 2 gives 14. State 1 lowers the level by one, so level 2
  // ends as answer 22 with 50 damage, and level 1 drops to 0, which is answer 23 with no damage.
  const ReactCase cases[] = {
      {"state 1, level 2: weakened to 1", 1, 2, 0, 0, 0, 0, 0, 22, 50},
      {"state 1, level 1: weakened to 0", 1, 1, 0, 0, 0, 0, 0, 23, 0},
      {"state 13, level 3 stays", 13, 3, 0, 0, 0, 0, 0, 18, 101},
      {"state 13, level 2 rises", 13, 2, 0, 0, 0, 0, 0, 18, 101},
      {"the raise flag lifts level 1", 5, 1, 0x40, 0, 0, 0, 0, 14, 101},
      {"the raise flag leaves level 2", 5, 2, 0x40, 0, 0, 0, 0, 14, 101},
      {"immune to light hits", 5, 1, 0, 1, 0, 0, 0, -1, 0},
      {"immunity ignores level 2", 5, 2, 0, 1, 0, 0, 0, 14, 101},
      {"light hits do no damage", 5, 1, 0, 0, 1, 0, 0, 22, 0},
      {"a knock-out flies", 5, 1, 0, 0, 0, 0, 1, 14, 0},
      {"state 16 on the ground", 16, 2, 0, 0, 0, 0, 0, 15, 50},
      {"state 16 in the air", 16, 2, 0, 0, 0, 1, 0, 14, 50},
      {"state 14 at level 3", 14, 3, 0, 0, 0, 0, 0, 18, 50},
      {"state 24 ignores it", 24, 3, 0, 0, 0, 0, 0, -1, 0},
      {"level 4 pushes back weakly", 5, 4, 0, 0, 0, 0, 0, 23, 0},
  };
  FighterWork& f = Fighter(0);
  for (const ReactCase& rc : cases) {
    SCOPED_TRACE(rc.what);
    f.max_health = 10000.0f;
    // The health is far above any damage in the table, so no case knocks the fighter out by
    // accident, and it is refilled so that each loss is measured from 10000.
    f.health = 10000.0f;
    f.event_count_a = 0;
    f.action_state = rc.state;
    f.motion.flags = rc.motion_flags;
    f.skill_kind_count[24] = rc.immune;
    f.skill_kind_count[23] = rc.no_damage;
    f.glow_points[0] = rc.airborne;
    // A round state of 0xFF is what marks the fighter as knocked out; every other case uses 2.
    f.round_state = rc.knocked_out != 0 ? 0xFF : 2;
    EXPECT_EQ(FighterResolveHit(FighterAt(0), rc.level, 101), rc.answer);
    EXPECT_EQ(10000.0f - float{f.health}, static_cast<float>(rc.damage));
    if (rc.answer == 23) {
      EXPECT_EQ(float{f.react_duration}, 8.0f);
    }
    if (rc.answer == 22) {
      EXPECT_EQ(f.react_param, 14) << "facing the hit";
    }
  }
}

TEST_F(FighterPointsTest, ThePressContestMatchesItsTranscription) {
  std::ifstream file(QVR1_PRESS_CONTEST_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_PRESS_CONTEST_REFERENCE;
  int32_t presses[2] = {0, 0};
  // A player's presses are read from the pad: the first n of the buttons the contest counts.
  const auto press = [](int32_t slot, int32_t n) {
    // The presses asked for must not exceed these eight buttons, since the loop below indexes the
    // array without a check.
    constexpr uint16_t kCounted[] = {PadBtnUp,  PadBtnRight,     PadBtnDown,   PadBtnLeft,
                                     PadBtnTop, PadBtnRightFace, PadBtnBottom, PadBtnLeftFace};
    uint16_t pressed = 0;
    for (int32_t k = 0; k < n; ++k) pressed = static_cast<uint16_t>(pressed | kCounted[k]);
    PadRecord& pad = gPadBlock->records[PadGetPort(static_cast<uint32_t>(slot))];
    // The whole record is cleared first, so that buttons from the previous line are not counted
    // again.
    pad = PadRecord{};
    pad.pressed = pressed;
  };
  // Each slot maps to its own pad, so the two players' presses cannot land in the same record.
  for (int32_t slot = 0; slot < 2; ++slot) gPadBlock->player_map[slot] = slot;
  Fighter(0).command.pad_slot = 0;
  Fighter(1).command.pad_slot = 1;
  std::string line;
  int32_t lines = 0;
  while (std::getline(file, line)) {
    SCOPED_TRACE(line);
    std::istringstream in(line);
    uint32_t seed;
    int32_t bias0, bias1, count0, count1, answer, deficit0, deficit1, after0, after1;
    // Takes up the separator between a line's inputs and its expected results, and is not used
    // afterwards.
    std::string dashes;
    in >> seed >> bias0 >> bias1 >> count0 >> count1 >> presses[0] >> presses[1] >> dashes >> answer >> deficit0 >>
        deficit1 >> after0 >> after1;
    press(0, presses[0]);
    press(1, presses[1]);
    Fighter(0).press_bias = static_cast<int16_t>(bias0);
    Fighter(1).press_bias = static_cast<int16_t>(bias1);
    Fighter(0).press_count = static_cast<int16_t>(count0);
    Fighter(1).press_count = static_cast<int16_t>(count1);
    // The seed must be set right before the contest, so that its random draws start where the
    // reference line's did; a draw in between would shift the results.
    sdk::crt::srand(seed);
    EXPECT_EQ(FighterComparePressCounts(), answer);
    EXPECT_EQ(Fighter(0).press_deficit, deficit0);
    EXPECT_EQ(Fighter(1).press_deficit, deficit1);
    EXPECT_EQ(Fighter(0).press_count, after0);
    EXPECT_EQ(Fighter(1).press_count, after1);
    ++lines;
  }
  // An empty file would run no comparison and still pass without this check.
  EXPECT_GT(lines, 0);
  // Both pads are cleared before the last check, so that a count above 0 could not come from
  // presses left by the final line.
  press(0, 0);
  press(1, 0);
  Fighter(0).command.pad_slot = -1;
  Fighter(0).press_count = 0;
  FighterComparePressCounts();
  EXPECT_EQ(Fighter(0).press_count, 0) << "a computer fighter below control level 2 never presses";
}

TEST_F(FighterPointsTest, AClashOfTwoStrongPointsCentresBothFightersUnderRule2) {
  struct ClashCase {
    const char* what;
    uint8_t rule;
    uint16_t touched_kind;  // of fighter 1's point at fighter 0's kind-4 point
    bool asked;
    bool clash;
    bool cut;
  };
  // Three outcomes are told apart: a clash needs phase 2 and kind 4 on both sides, another kind or
  // phase 3 ends in a cut, and phase 1 makes no contact test, so the points stay open.
  const ClashCase cases[] = {
      {"rule 2, kind 4 on kind 4", 2, kAttachKind4, true, true, false},
      {"rule 3 cuts instead", 3, kAttachKind4, true, false, true},
      {"rule 2, kind 4 on another kind", 2, kAttachKind1, true, false, true},
      {"rule 1 never asks", 1, kAttachKind4, false, false, false},
  };
  // The touch is at the camera point, which the contact point (between the two) leaves there.
  const Vec4 touch{-8, 20, 75, 1};
  qvr1::testing::FxNodesEmpty();
  for (const ClashCase& cc : cases) {
    SCOPED_TRACE(cc.what);
    calls_->entries.clear();
    calls_->camera_modes.clear();
    sound_->Clear();
    FxListsReset();
    // A flash left by the clash case would still be found in the later cases, which expect none.
    if (const uint32_t flash = qvr1::testing::LiveBattleTaskOf(kFxGrowFadeTask)) TaskKill(flash);
    OpenTouchingPoints(touch, cc.touched_kind);
    recorder_.stand_ins.IfAsked("EffectStageFighterUpdateB") = Gives(5.0f);
    Work().round_phase = cc.rule;
    // Set back for every case, because a fighter in state 24 is not tested for a clash.
    Fighter(0).action_state = 0;
    Fighter(0).position = Vec4{-40, 3, 60, 1};
    Fighter(1).position = Vec4{20, 3, 80, 1};
    Fighter(0).camera_point = touch;
    FighterClashStep(FighterAt(0));
    // The points are closed for a cut as well as for a clash; just the untested case keeps both.
    EXPECT_EQ(OpenPoints(), cc.asked ? 0 : 2) << "the contact test closes the touching points";
    EXPECT_EQ(calls_->CameraModesAsked(), cc.cut ? std::vector<int32_t>{10} : std::vector<int32_t>{})
        << "the cut's camera";
    const std::vector<int32_t> sounds = cc.clash ? std::vector<int32_t>{51} : std::vector<int32_t>{6};
    EXPECT_EQ(CueSounds(), cc.clash || cc.cut ? sounds : std::vector<int32_t>{}) << "the clash's or the cut's sound";
    const std::vector<uint32_t> sparks = qvr1::testing::FxLiveNodes();
    const uint32_t flash = qvr1::testing::LiveBattleTaskOf(kFxGrowFadeTask);
    if (cc.clash) {
      EXPECT_EQ(EnteredStates(), (std::vector<Entered>{{0, 24}, {1, 24}}));
      // The midpoint of the fighters is x (-40 + 20) / 2 = -10 and z (60 + 80) / 2 = 70. Moving it
      // to the centre adds 10 to x and takes 70 from z, so fighter 0 goes to -30 and -10, and
      // fighter 1 goes to x 30.
      EXPECT_EQ(float{Fighter(0).position.x}, -30.0f);
      EXPECT_EQ(float{Fighter(1).position.x}, 30.0f);
      EXPECT_EQ(float{Fighter(0).position.z}, -10.0f);
      // The stage height of 5 plus the lift of 10.
      EXPECT_EQ(float{Fighter(0).position.y}, 15.0f) << "lifted above the stage at the centre";
      EXPECT_EQ(Work().clock_stopped, 1);
      // The sparks and the flash at the re-centred touch.
      const auto at_centre = [](const Vec4& v) { return v.x == 2.0f && v.y == 32.0f && v.z == 5.0f; };
      // The touch moves along with the fighters: x -8 + 10 = 2, z 75 - 70 = 5, and y 20 + 12 = 32,
      // as the fighters rise from 3 to 15.
      EXPECT_EQ(sparks.size(), 32u);
      for (const uint32_t spark : sparks) EXPECT_TRUE(at_centre(FxModelWorkOf(spark).position));
      // An assertion rather than an expectation, because the next line reads through this address.
      ASSERT_NE(flash, 0u) << "the clash's flash";
      EXPECT_TRUE(at_centre(rex::GuestPtr<GrowFadeParams>(flash + offsetof(TaskRecord, work))->position));
    } else {
      EXPECT_TRUE(EnteredStates().empty());
      EXPECT_TRUE(sparks.empty());
      EXPECT_EQ(flash, 0u);
      EXPECT_EQ(float{Fighter(0).position.x}, -40.0f);
    }
  }
  // Everything else is set as in the clash case, so state 24 alone is what keeps the points open.
  Fighter(0).action_state = 24;
  OpenTouchingPoints(touch, kAttachKind4);
  Work().round_phase = 2;
  FighterClashStep(FighterAt(0));
  EXPECT_EQ(OpenPoints(), 2) << "a fighter in the clash is not asked again";
}

}  // namespace
