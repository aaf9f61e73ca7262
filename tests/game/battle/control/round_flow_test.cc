// The round flow: whole rounds of every battle kind from their first phase to
// their ending (phases passed, events raised, the result reported, the new
// round, the round wins, the cover); the winner's score against float32
// references; the intro's entrances and skip; the fight's clocks and displays;
// the pause's ways out of the fight; the waits of the decided, result and menu
// phases. Events are heard through the handler table, the neighbours' steps by
// a recorder that takes them over.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/control/constants.h"
#include "game/battle/control/round_flow.h"
#include "game/battle/control/round_judges.h"
#include "game/battle/fighter/round/fighter_round.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/services/input/pads.h"
#include "game/sound/stream_channels.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/after_battle_report.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/fighter_calls_noted.h"
#include "tests/game/battle/fighter_sound_banks.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/stream_channels_rig.h"

namespace {

using qvr1::testing::HeardEvents;
using qvr1::testing::kSkip;
using qvr1::testing::StreamChannelsRig;

constexpr int16_t kComputerSeat = kFighterComputerPad;
constexpr uint32_t kEndDrawing = 0x82FE0010;  // the front-end's battle-end drawing, as its word holds it
// An event as a test writes it: the id and word 0, kMenu standing for the menu request's address.
struct Event {
  int32_t id;
  // Wider than the 32-bit words it is compared with, so a word keeps its value whether it is read
  // as signed or unsigned.
  int64_t value;
  bool operator==(const Event&) const = default;
};
constexpr int64_t kMenu = -100;

// Starts each test with two standing fighters at full health in a zeroed battle work block, with
// the neighbouring steps recorded instead of run. Tests with a table of cases call SetUp again for
// each row without a TearDown between, so whatever a row may change has to be put back by SetUp.
class RoundFlowTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    sound_.reset();  // a case that sets up again ends the rig before the system work goes
    GuestTest::SetUp();
    noted_.emplace();
    // The zeroes are starting values the tests rely on: no score, no wins shown, sides not
    // swapped, nobody pausing, no forced winner and clocks at 0.
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    qvr1::testing::ExpectAfterBattleReport();
    BattleWork& work = Work();
    for (int32_t p = 0; p < kBattlePlayers; ++p) {
      FighterWork& f = work.fighters[p];
      f.player_index = p;
      f.opponent = rex::GuestAddressOf(&work.fighters[1 - p]);
      f.command.pad_slot = static_cast<int16_t>(p);
      f.health = 100.0f;
      f.max_health = 100.0f;
      // The energies differ, 40 for fighter 0 and 41 for fighter 1, so a test can tell whose
      // energy was carried over.
      f.energy = 40.0f + static_cast<float>(p);
      // The hit camera cools down: the result's camera check asks no camera and stops no cue of a sound driver.
      f.hit_camera_cooldown = -1.0f;
    }
    // One step adds 1 to the timers, which lets the tests compare a count of frames directly with
    // constants such as kShortPhaseTime.
    work.time_step = 1.0f;
    TaskSystemInit(16, 64);  // the result poses end the fighters' small tasks
    for (uint32_t p = 0; p < kPadCount; ++p) {
      gPadBlock->player_map[p] = static_cast<int32_t>(p);
      gPadBlock->records[p].status = kPadStatusAnswered;
    }
    *gStreamChannelCount = 4;
    BattleIf().menu_choice = kBattleMenuOpen;
    // -1 means no follow-up scene. With a scene set, a retry from the menu goes to the exit
    // instead of beginning a new round.
    gGameState->return_scene = -1;
    // The exit's cover of type 0 must hand this word on as its third argument.
    gSceneModules->slots[kModuleBattleEndTransitionDraw] = kEndDrawing;
    qvr1::testing::HearEveryEvent();
    // The fighters have no motion tables: their neutral and pose states' entries are noted, not played.
    entries_.emplace(false);
    sound_.emplace();
    // Drops the steps of the previous row too. A BattleSetup left in the list would end the next
    // row's frame loop before its first step.
    recorder_.heard.clear();
    recorder_.otherwise = kSkip;
    // Guards: the battle's stream calls run on the test's channels, and the menu's choice is answered.
    recorder_.stand_ins.IfAsked({"StreamPlay", "StreamStop", "StreamPause", "StreamRefreshStatus", "StreamSetVolume"},
                                qvr1::testing::kLetRun);
    // Reads the word when it is asked instead of keeping a copy, so a test can change the choice
    // between two frames.
    recorder_.stand_ins.IfAsked("BattleGetSubMode") = [](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      return static_cast<int32_t>(BattleIf().menu_choice);
    };
  }
  void TearDown() override {
    sound_.reset();
    entries_.reset();
    *gBattleWork = 0;
    GuestTest::TearDown();
  }
  static BattleWork& Work() { return *gBattleWorkBlock; }
  static void Seat(int16_t slot0, int16_t slot1) {
    Work().fighters[0].command.pad_slot = slot0;
    Work().fighters[1].command.pad_slot = slot1;
  }
  static void PressStart(int32_t slot, bool pressed) { gPadBlock->records[slot].pressed = pressed ? PadBtnStart : 0; }
  std::vector<Event> Events() const {
    std::vector<Event> events;
    for (const qvr1::testing::HeardEvent& e : HeardEvents()) {
      // Only the address of this battle's own request becomes kMenu. A menu event with another
      // word keeps that word and so fails the comparison.
      const bool menu = e.id == kEventMenuOpen && e.words[0] == rex::GuestAddressOf(&Work().menu_request);
      events.push_back({e.id, menu ? kMenu : int64_t{e.words[0]}});
    }
    return events;
  }
  // The values of every heard step of this name, first argument.
  std::vector<int32_t> Heard(std::string_view name) const {
    std::vector<int32_t> values;
    for (const qvr1::testing::HeardStep& step : recorder_.heard) {
      if (step.name != name) continue;
      // A step without arguments still yields a value, 0, so that Count, which is the size of this
      // list, includes it.
      const StepValue first = step.arguments.empty() ? StepValue{int32_t{0}} : step.arguments[0];
      // An unsigned argument is turned into a signed one, so 0xFFFFFFFF reads as -1. A first
      // argument of neither type makes std::get throw.
      values.push_back(std::holds_alternative<uint32_t>(first) ? static_cast<int32_t>(std::get<uint32_t>(first))
                                                               : std::get<int32_t>(first));
    }
    return values;
  }
  size_t Count(std::string_view name) const { return Heard(name).size(); }
  // Enters `phase` and forgets what that entry raised and called.
  void EnterQuietly(RoundPhase phase) {
    // What the entry wrote to the battle work stays; just the lists of events and steps are
    // emptied. Expectations after this call therefore cover the following frames alone.
    RoundPhaseEnter(phase, 0);
    HeardEvents().clear();
    recorder_.heard.clear();
  }

  // Declared before the watch and the sound calls, which take a reference to it when they are
  // built and are destroyed before it.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
  std::optional<qvr1::testing::FighterCallsNoted> entries_;
  std::optional<qvr1::testing::FighterSoundRig> sound_;
};

// How the fight of a scenario ends, ten frames into it.
enum class Outcome { kKnockOut0, kKnockOut1, kPerfect1, kDouble, kTimeOver, kTimeOverEven, kForced0, kGoalA };

// Writes the condition that the fight's next step will judge; it does not step the round itself.
// Each outcome touches as little as it needs, on top of the 100 health SetUp gave both fighters.
void ApplyOutcome(BattleWork& work, Outcome outcome) {
  FighterWork& f0 = work.fighters[0];
  FighterWork& f1 = work.fighters[1];
  switch (outcome) {
    case Outcome::kKnockOut0:
      f0.round_state = kFighterRoundDown;
      // The winner has to be hurt for a plain knock-out. A winner still at 100 of 100 makes it a
      // perfect, event 11 instead of 9, as in kPerfect1.
      f1.health = 80.0f;
      break;
    case Outcome::kKnockOut1:
      f1.round_state = kFighterRoundDown;
      f0.health = 80.0f;
      break;
    case Outcome::kPerfect1:
      f1.round_state = kFighterRoundDown;
      break;
    case Outcome::kDouble:
      f0.round_state = kFighterRoundDown;
      f1.round_state = kFighterRoundDown;
      break;
    case Outcome::kTimeOver:
      // Nobody goes down here: the 600 limit set by the test runs out and 100 against 60 health
      // decides.
      f1.health = 60.0f;
      break;
    case Outcome::kTimeOverEven:
      f0.health = 50.0f;
      f1.health = 50.0f;
      break;
    case Outcome::kForced0:
      // Counted from 1: 1 forces a win for fighter 0 and 2 for fighter 1, while 0 forces nothing.
      work.forced_winner = 1;
      break;
    case Outcome::kGoalA:
      f0.goal_count_a = kGoalCountA;
      break;
  }
}

// One whole round and what it must leave. The phases are numbers from 0, intro, to 6, exit. In the
// events, the first id tells how the fight ended: 9 knock-out, 10 double, 11 perfect, 12 time
// over, 13 forced, 17 goal. After {0, 0}, a 14 goes with a win of fighter 0, a 15 with one of
// fighter 1 and a 16 with a draw.
struct RoundCase {
  const char* name;
  uint8_t kind;
  int16_t seats[2];
  Outcome outcome;
  // With 1, a win of fighter 0 counts for side 1, so side_wins becomes {0, 1}.
  uint8_t swapped;
  // Rows that pass no menu phase carry -1 here, and it is not used.
  int16_t choice;             // the after-battle menu's choice once it is open
  int32_t follow_up;          // the game state's follow-up scene
  std::vector<int> phases;    // the phases passed, from the first
  std::vector<Event> events;  // after the events of the round's start
  std::vector<int32_t> after_battle;
  size_t setups;  // new rounds begun
  int32_t side_wins[2];
  // Empty means that no cover may start, as in the rows that end with a new round. That differs
  // from -1, which is a type the cover must be started with.
  std::optional<int32_t> cover;  // the exit's cover transition type
};

// The events up to the start of the fight depend on where the kind begins. Kind 2 passes the intro
// and gets {0, 0}, {0, 1}, {1, 1}, {7, 1}, {8, 1}; kind 0 begins at ready and lacks the first;
// kind 5 begins in the fight and has {8, 1} alone.
std::vector<Event> RoundStart(uint8_t kind) {
  if (kind >= 4 && kind <= 5) {
    return kind == 4 ? std::vector<Event>{{0, 1}, {1, 1}, {8, 1}} : std::vector<Event>{{8, 1}};
  }
  std::vector<Event> start = {{0, 1}, {1, 1}, {7, 1}, {8, 1}};
  if (kind >= 1 && kind <= 3) start.insert(start.begin(), Event{0, 0});
  return start;
}

// Since the battle's set-up does not run here, the test has to choose the phase a round of this
// kind begins with: intro for 1 to 3, fight for 4 and 5, ready for the rest.
uint8_t FirstPhase(uint8_t kind) {
  if (kind >= 1 && kind <= 3) return kRoundIntro;
  return kind == 4 || kind == 5 ? kRoundFight : kRoundReady;
}

TEST_F(RoundFlowTest, RoundsOfEveryKindRunToTheirEndings) {
  // One round a row (clang-format off).
  // clang-format off
  const std::vector<RoundCase> cases = {
      {"kind 1: a knock-out, then leave", 1, {0, 1}, Outcome::kKnockOut1, 0, 1, -1,
       {0, 1, 2, 3, 4, 5, 6}, {{9, 0}, {0, 0}, {14, 0}, {22, kMenu}}, {2}, 0, {1, 0}, -1},
      {"kind 1: a double knock-out, then a rematch", 1, {0, 1}, Outcome::kDouble, 0, 2, -1,
       {0, 1, 2, 3, 4, 5}, {{10, 0}, {0, 0}, {16, 0}, {22, kMenu}}, {}, 1, {0, 0}, {}},
      {"kind 1 with sides swapped, then end", 1, {0, 1}, Outcome::kKnockOut1, 1, 3, -1,
       {0, 1, 2, 3, 4, 5, 6}, {{9, 0}, {0, 0}, {14, 0}, {22, kMenu}}, {-1}, 0, {0, 1}, -1},
      {"kind 2: the human's perfect", 2, {0, kComputerSeat}, Outcome::kPerfect1, 0, -1, -1,
       {0, 1, 2, 3, 4, 6}, {{11, 0}, {0, 0}, {14, 0}}, {-1}, 0, {1, 0}, 0},
      {"kind 2: the computer wins", 2, {0, kComputerSeat}, Outcome::kKnockOut0, 0, -1, -1,
       {0, 1, 2, 3, 4, 6}, {{9, 0}, {0, 0}, {15, 0}}, {1}, 0, {0, 1}, 0},
      {"kind 3: time over, even", 3, {0, kComputerSeat}, Outcome::kTimeOverEven, 0, -1, -1,
       {0, 1, 2, 3, 4, 6}, {{12, 0}, {0, 0}, {16, 0}}, {0}, 0, {0, 0}, 10},
      {"kind 3: time over, the human ahead", 3, {0, kComputerSeat}, Outcome::kTimeOver, 0, -1, -1,
       {0, 1, 2, 3, 4, 6}, {{12, 0}, {0, 0}, {14, 0}}, {-1}, 0, {1, 0}, 10},
      {"kind 0: the human wins", 0, {0, kComputerSeat}, Outcome::kKnockOut1, 0, -1, -1,
       {1, 2, 3, 6}, {{9, 0}}, {-1}, 0, {1, 0}, -1},
      {"kind 0: the computer wins, then leave", 0, {0, kComputerSeat}, Outcome::kKnockOut0, 0, 1, -1,
       {1, 2, 3, 4, 5, 6}, {{9, 0}, {0, 0}, {15, 0}, {22, kMenu}}, {1}, 0, {0, 1}, -1},
      {"kind 0: the computer wins, then retry", 0, {0, kComputerSeat}, Outcome::kKnockOut0, 0, 2, -1,
       {1, 2, 3, 4, 5}, {{9, 0}, {0, 0}, {15, 0}, {22, kMenu}}, {}, 1, {0, 1}, {}},
      {"kind 0: a retry with a follow-up scene", 0, {0, kComputerSeat}, Outcome::kKnockOut0, 0, 2, 12,
       {1, 2, 3, 4, 5, 6}, {{9, 0}, {0, 0}, {15, 0}, {22, kMenu}}, {3}, 0, {0, 1}, -1},
      {"kind 4: a forced decision, a new round", 4, {0, 1}, Outcome::kForced0, 0, -1, -1,
       {2, 3}, {{13, 0}}, {}, 1, {1, 0}, {}},
      {"kind 5: a knock-out, a new round", 5, {0, 1}, Outcome::kKnockOut1, 0, -1, -1,
       {2, 3}, {{9, 0}}, {}, 1, {1, 0}, {}},
      {"kind 6: the goal", 6, {0, kComputerSeat}, Outcome::kGoalA, 0, -1, -1,
       {1, 2, 3, 6}, {{17, 0}}, {-1}, 0, {1, 0}, -1},
      {"kind 7: two computers, fighter 0 down", 7, {kComputerSeat, kComputerSeat}, Outcome::kKnockOut0, 0, 1, -1,
       {1, 2, 3, 4, 5, 6}, {{9, 0}, {0, 0}, {15, 0}, {22, kMenu}}, {1}, 0, {0, 1}, -1},
  };
  // clang-format on
  for (const RoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BattleWork& work = Work();
    work.params.battle_kind = c.kind;
    Seat(c.seats[0], c.seats[1]);
    work.sides_swapped = c.swapped;
    // Only the time-over rows get a limit. With 0 the clock decides nothing, so the other rows
    // fight on until their outcome is applied.
    const bool timed = c.outcome == Outcome::kTimeOver || c.outcome == Outcome::kTimeOverEven;
    work.params.time_limit = timed ? 600 : 0;
    gGameState->return_scene = c.follow_up;
    work.round_phase = FirstPhase(c.kind);

    qvr1::testing::LogCapture log;
    RoundEnterCurrentPhase(0);
    std::vector<int> phases = {work.round_phase};
    bool applied = false;
    // A round ends in one of two ways: a heard BattleSetup begins the next one, or the exit phase
    // is reached. The 4000 frames are a cap that turns a stuck round into a failed comparison of
    // phases instead of an endless loop.
    for (int frame = 0; frame < 4000 && Count("BattleSetup") == 0; ++frame) {
      // The exit phase is not stepped by this loop, so the report, the cover and the stage release
      // must all have happened by the end of the frame that entered it.
      if (work.round_phase == kRoundExit) break;
      // The choice is held back until the menu phase, since SetUp leaves the word at
      // kBattleMenuOpen, which is the state of a menu not yet answered.
      if (work.round_phase == kRoundMenu) BattleIf().menu_choice = c.choice;
      RoundStepCurrentPhase(0);
      // Applied once, after the step that brings the timer to 10, so the following frame is the
      // first that can judge it. The time-over rows then go on until the limit of 600.
      if (!applied && work.round_phase == kRoundFight && work.phase_timer >= 10.0f) {
        ApplyOutcome(work, c.outcome);
        applied = true;
      }
      // Looks once a frame, so two changes inside one frame would show here as one. The log
      // compared below has a line for each phase begun and would reveal the difference.
      if (work.round_phase != phases.back()) phases.push_back(work.round_phase);
    }
    std::vector<Event> events = RoundStart(c.kind);
    events.insert(events.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(phases, c.phases);
    std::vector<std::string> logged;
    for (const std::string& message : log.messages()) {
      // 20 is the length of the prefix tested above, which leaves just the phase's name.
      if (message.starts_with("battle: round phase ")) logged.push_back(message.substr(20));
    }
    static constexpr const char* kNames[] = {"intro", "ready", "fight", "decided", "result", "menu", "exit"};
    std::vector<std::string> named;
    for (const int phase : c.phases) named.emplace_back(kNames[phase]);
    EXPECT_EQ(logged, named) << "the log names each phase as it begins";
    EXPECT_EQ(Events(), events);
    EXPECT_EQ(qvr1::testing::AfterBattleReports(), c.after_battle);
    EXPECT_EQ(Count("BattleSetup"), c.setups);
    EXPECT_EQ(gSideWins->side[0], c.side_wins[0]);
    EXPECT_EQ(gSideWins->side[1], c.side_wins[1]);
    EXPECT_EQ(work.player_records[0].wins_shown, c.side_wins[0]);
    EXPECT_EQ(work.player_records[1].wins_shown, c.side_wins[1]);
    const std::vector<int32_t> covers = Heard("TransitionStartCover");
    EXPECT_EQ(covers, c.cover ? std::vector<int32_t>{*c.cover} : std::vector<int32_t>{});
    // An empty optional is not equal to 0, so this runs for the kind 2 rows alone.
    if (c.cover == 0) {
      EXPECT_EQ(std::get<uint32_t>(recorder_.ArgumentsOf("TransitionStartCover")[2]), kEndDrawing);
    }
    // The stage's effects are released once on the way out and kept when a new round follows.
    EXPECT_EQ(Count("EffectStageRelease"), c.cover ? 1u : 0u);
  }
}

TEST_F(RoundFlowTest, CuesAndVoicesFollowTheRound) {
  sound_.reset();  // the loader rig brings its own system work block, where the sound rig then starts the driver
  qvr1::testing::LoaderRig loader;
  loader.Start(8, 8, StreamChannelsRig::kEntries);
  sound_.emplace();
  // Built on the loader and after the sound rig, so it has to end first: the test's last lines
  // undo the three in reverse order.
  std::optional<StreamChannelsRig> streams(std::in_place, loader);
  const auto cue = [] { return StreamChannelsRig::Entry(kBattleCueChannel); };
  // Cue c plays entry 200 + 10c + variant; the fight's call repeats the ready call's variant.
  Work().params.battle_kind = 1;
  // Both fighters are made to speak first; without a sounding voice the check for silence after
  // the ready phase would prove nothing.
  for (FighterWork& f : Work().fighters) qvr1::testing::SoundFighterVoice(f, 7);
  RoundPhaseEnter(kRoundReady, 0);
  EXPECT_EQ(cue(), 200);
  EXPECT_EQ(Work().cue_variant, 0);
  EXPECT_EQ(Heard("StreamStop"), (std::vector<int32_t>{1, 2})) << "each fighter's voice stream";
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    EXPECT_TRUE(sound_->Sounding(qvr1::testing::FighterBank(p)).empty()) << "fighter " << p << "'s voice";
  }
  // The ready phase chose variant 0. Changing it here shows that the fight reads the stored
  // variant: cue 1 with variant 1 is 200 + 10 + 1 = 211.
  Work().cue_variant = 1;
  RoundPhaseEnter(kRoundFight, 0);
  EXPECT_EQ(cue(), 211);
  struct Case {
    uint8_t result_kind;
    int32_t first_entry;  // of the decided phase's cue; cue 4 has no variant and plays nothing
  };
  // The entries follow from the cue: kind 0 uses cue 2, from 220 on, kinds 2 and 5 share cue 3,
  // and kinds 3 and 4 use cues 5 and 6.
  const Case cases[] = {{0, 220}, {1, -1}, {2, 230}, {3, 250}, {4, 260}, {5, 230}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.result_kind});
    // Silences the cue of the previous case, which could otherwise pass for this one's and would
    // break the case that expects no cue at all.
    StreamStop(kEveryChannel);
    Work().result_kind = c.result_kind;
    RoundPhaseEnter(kRoundDecided, 0);
    if (c.first_entry < 0) {
      EXPECT_EQ(cue(), -1);
    } else {
      // The decided phase picks its own variant, so any of four entries is accepted, for example
      // 220 to 223 for kind 0.
      EXPECT_GE(cue(), c.first_entry);
      EXPECT_LE(cue(), c.first_entry + 3);
    }
  }
  streams.reset();
  sound_.reset();
  loader.Stop();
}

// Bit patterns give the exact operand where a case hangs on the last places: 0x43700002 is two
// steps above 240, which a short decimal would not show.
float FloatOfBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// The score is the truncated health difference plus 20 for each whole second left, 60 clock units
// to a second. First case: 100 - 0.5 gives 99, and 5400 - 0.5 is 89 whole seconds, so 1780. Third
// case: the time left is just under 360, yet its float32 product rounds up to 6 seconds and gives
// 120; exact arithmetic would give 100.
TEST_F(RoundFlowTest, TheWinnerScoresHealthAndTimeInSinglePrecision) {
  struct Case {
    const char* name;
    uint32_t health[2];  // bits; fighter 1 is down unless forced
    int32_t time_limit;
    uint32_t clock;  // bits of the round clock
    bool forced;     // fighter 0 wins by a forced decision, fighter 1 standing
    // The last two rows start from 40 so that subtraction shows. Health 20 against 50 takes 30. At
    // clock 700 of 600 the time is -1 whole second, another -20, and the sum of -10 is held at 0.
    // At clock 150 there are 7 seconds left, so 40 - 30 + 140 = 150.
    int32_t score_before;
    int32_t score;  // references: numpy float32 differences and products, truncated, times 20 for the time
  };
  const Case cases[] = {
      {"bonus for health and time", {0x42C80000, 0x3F000000}, 5400, 0x3F000000, false, 0, 99 + 1780},
      {"float32 difference rounds to the whole limit", {0x42C80000, 0x42C80000}, 600, 0x3727C5AC, false, 0, 200},
      {"float32 product rounds up to a whole second", {0x42C80000, 0x42C80000}, 600, 0x43700002, false, 0, 120},
      {"float32 difference of large health", {0x4CBEBC20, 0x3F000000}, 0, 0, false, 0, 100000000},
      {"behind and late: both subtracted, not below 0", {0x41A00000, 0x42480000}, 600, 0x442F0000, true, 40, 0},
      {"behind, early", {0x41A00000, 0x42480000}, 600, 0x43160000, true, 40, 10 + 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BattleWork& work = Work();
    work.params.battle_kind = 1;
    EnterQuietly(kRoundFight);
    work.fighters[0].health = FloatOfBits(c.health[0]);
    work.fighters[1].health = FloatOfBits(c.health[1]);
    work.fighters[0].score = c.score_before;
    work.params.time_limit = c.time_limit;
    work.round_clock = FloatOfBits(c.clock);
    // Keeps the judged frame from adding 1 to the clock before the score is taken. In the second
    // case that would leave 9 whole seconds instead of 10, and 180 points.
    work.clock_stopped = 1;
    if (c.forced) {
      work.forced_winner = 1;
    } else {
      work.fighters[1].round_state = kFighterRoundDown;
    }
    RoundStepCurrentPhase(0);
    EXPECT_EQ(work.round_phase, kRoundDecided);
    EXPECT_EQ(work.fighters[0].score, c.score);
    EXPECT_EQ(work.fighters[1].score, 0);
  }
}

TEST_F(RoundFlowTest, TheBonusesAreLoggedWithTheirLabels) {
  Work().params.time_limit = 600;
  EnterQuietly(kRoundFight);
  Work().fighters[0].health = 90.0f;
  Work().fighters[1].health = 0.0f;
  Work().fighters[1].round_state = kFighterRoundDown;
  // With the clock held at 0 the whole limit of 600 is left: 10 seconds, 200 points. The health
  // entry comes first and write then stands at 2, behind both entries.
  Work().clock_stopped = 1;
  RoundStepCurrentPhase(0);
  const ScoreLog& log = Work().fighters[0].score_log;
  EXPECT_EQ(log.write, 2);
  EXPECT_EQ(log.entries[0].points, 90);
  EXPECT_STREQ(log.entries[0].label, kScoreLabelHealth);
  EXPECT_EQ(log.entries[1].points, 200);
  EXPECT_STREQ(log.entries[1].label, kScoreLabelTime);
}

// A win raises two counters for the side the winner plays on, the shown one and the one in
// gSideWins. A shown count of -1 switches the side off: in the third case both -1 and the 4 in
// gSideWins stay as they were.
TEST_F(RoundFlowTest, WinsCountForTheWinnersSide) {
  struct Case {
    const char* name;
    bool draw;
    uint8_t swapped;
    int16_t shown[2];   // winsShown before
    int32_t before[2];  // gSideWins before
    int32_t after[2];
    int16_t shown_after[2];
  };
  const Case cases[] = {
      {"fighter 0 on side 0", false, 0, {2, 5}, {2, 5}, {3, 5}, {3, 5}},
      {"fighter 0 on side 1", false, 1, {2, 5}, {2, 5}, {2, 6}, {2, 6}},
      {"the side's count switched off", false, 1, {0, -1}, {0, 4}, {0, 4}, {0, -1}},
      {"a draw counts for nobody", true, 0, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BattleWork& work = Work();
    EnterQuietly(kRoundFight);
    work.sides_swapped = c.swapped;
    for (int32_t s = 0; s < 2; ++s) {
      work.player_records[s].wins_shown = c.shown[s];
      gSideWins->side[s] = c.before[s];
    }
    work.fighters[1].round_state = kFighterRoundDown;
    if (c.draw) work.fighters[0].round_state = kFighterRoundDown;
    RoundStepCurrentPhase(0);
    for (int32_t s = 0; s < 2; ++s) {
      EXPECT_EQ(gSideWins->side[s], c.after[s]) << s;
      EXPECT_EQ(work.player_records[s].wins_shown, c.shown_after[s]) << s;
    }
    // Both fighters still have 100 health here, so a score of 0 shows that a draw skips the
    // bonuses altogether.
    if (c.draw) {
      EXPECT_EQ(work.fighters[0].score + work.fighters[1].score, 0);
    }
  }
}

// The record is a total in word 0 and eleven entries from word 2 on, so entry i lies at byte 8 + 4
// * i and entry 10 in word 12. Both gain half the winner's score, the entry only when its index is
// 0 to 10. Words 1 and 13 must stay 0.
TEST_F(RoundFlowTest, KindThreeAddsHalfTheScoreToThePointsRecord) {
  struct Case {
    const char* name;
    bool record;
    int32_t entry;  // the game state's entry index
    int32_t total;  // the record's total after
    int32_t at[3];  // entries 0, 2 and 10 after
  };
  // The winner ends with 99 health points: half is 49.
  const Case cases[] = {
      {"entry 2", true, 2, 1049, {0, 49, 0}},
      {"the last entry", true, 10, 1049, {0, 0, 49}},
      {"an entry past the record counts for the total only", true, 11, 1049, {0, 0, 0}},
      {"a negative entry counts for the total only", true, -1, 1049, {0, 0, 0}},
      {"no record", false, 2, 1000, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BattleWork& work = Work();
    work.params.battle_kind = 3;
    EnterQuietly(kRoundFight);
    // The record and the word after it, which no index may reach.
    static_assert(8 + 4 * kScreenMPointsEntries == 52);
    rex::GuestLocal<std::array<rex::be<int32_t>, 14>> record;
    (*record)[0] = 1000;
    *gScreenMPoints = c.record ? record.address() : 0;
    // The index is read from win_counter, so this field selects the entry that gains the points.
    gGameState->win_counter = c.entry;
    work.fighters[0].health = 99.5f;
    work.fighters[1].health = 0.0f;
    work.fighters[1].round_state = kFighterRoundDown;
    RoundStepCurrentPhase(0);
    EXPECT_EQ(work.fighters[0].score, 99);
    EXPECT_EQ((*record)[0], c.total);
    EXPECT_EQ((*record)[2], c.at[0]);
    EXPECT_EQ((*record)[4], c.at[1]);
    EXPECT_EQ((*record)[12], c.at[2]);
    EXPECT_EQ((*record)[13], 0);
    EXPECT_EQ((*record)[1], 0);
  }
}

TEST_F(RoundFlowTest, TheSecondEntranceStartsOnceAfterTheShortTime) {
  // With computers in both seats no pad can skip the intro, so just its timer moves it on.
  Seat(kComputerSeat, kComputerSeat);
  Work().params.battle_kind = 1;
  RoundPhaseEnter(kRoundIntro, 0);
  EXPECT_EQ(Work().fighters[1].hide_byte, 1) << "fighter 0's entrance hides fighter 1";
  int entrances = 0;
  int entrance_frame = -1;
  for (int frame = 0; frame < 1000 && Work().round_phase == kRoundIntro; ++frame) {
    // Hidden again before every step, so a 0 afterwards means that this very step started an
    // entrance. Without it the byte would stay 0 after the first one and a second start would go
    // unseen.
    Work().fighters[1].hide_byte = 1;
    RoundStepCurrentPhase(0);
    // A byte cleared in the frame that leaves the intro is not taken for an entrance, hence the
    // test of the phase.
    if (Work().round_phase == kRoundIntro && Work().fighters[1].hide_byte == 0) {
      ++entrances;
      entrance_frame = frame;
    }
  }
  EXPECT_EQ(entrances, 1);
  // Frames count from 0, so the entrance comes in the step that follows kShortPhaseTime whole
  // ones.
  EXPECT_EQ(entrance_frame, static_cast<int>(kShortPhaseTime));
  EXPECT_EQ(Work().round_phase, kRoundReady);
}

TEST_F(RoundFlowTest, StartSkipsTheIntroOnlyOnAHumansPad) {
  struct Case {
    const char* name;
    int16_t seats[2];
    int32_t pressed_slot;
    int frames;  // frames until the ready phase
  };
  const Case cases[] = {
      {"fighter 0's pad", {0, kComputerSeat}, 0, 1},
      {"fighter 1's pad", {kComputerSeat, 2}, 2, 1},
      {"a pad of no fighter", {0, kComputerSeat}, 1, static_cast<int>(kIntroEndTime)},
      {"two computers: only the timer", {kComputerSeat, kComputerSeat}, 0, static_cast<int>(kIntroEndTime)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Work().params.battle_kind = 2;
    Seat(c.seats[0], c.seats[1]);
    RoundPhaseEnter(kRoundIntro, 0);
    // The button stays down for the entire intro. In the rows where it must not count, it is
    // therefore ignored in every frame and not just in the first.
    PressStart(c.pressed_slot, true);
    int frames = 0;
    while (Work().round_phase == kRoundIntro && frames < 1000) {
      RoundStepCurrentPhase(0);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(Work().round_phase, kRoundReady);
    const std::vector<Event> events = Events();
    EXPECT_EQ(events.front(), (Event{0, 0}));
    EXPECT_NE(Work().fighters[0].action_word, 0u) << "fighter 0's entrance";
    // Fighter 1 enters after the short time. An intro skipped in its first frame ends before that
    // and leaves the action word at 0; one that runs its full time has set it.
    EXPECT_EQ(Work().fighters[1].action_word == 0u, c.frames == 1) << "fighter 1's entrance";
  }
}

// Each case runs one frame of the fight. From clock 100.0 to 101.0 under a limit of 600, the
// displays show 499 left and 101 elapsed. A pause holds both clocks, a stopped clock just the
// round's, and in both cases the displays are still written. Shown values of -1 and -2 stay
// untouched. The round clock ends at 356400, reached here from 1/32 below, and the time left is
// clipped to 0 to 32767: 40000 - 101 shows as 32767.
TEST_F(RoundFlowTest, TheFightsClocksAndDisplays) {
  struct Case {
    const char* name;
    int32_t pause_owner;
    uint8_t clock_stopped;
    int32_t time_limit;
    uint32_t clock;  // bits before the frame
    int16_t left_shown;
    int32_t elapsed_shown;
    uint32_t clock_after;
    float battle_after;  // from 10.0
    int16_t left_after;
    int32_t elapsed_after;
  };
  const Case cases[] = {
      {"running", 0, 0, 600, 0x42C80000, 0, 0, 0x42CA0000, 11.0f, 499, 101},
      {"paused: nothing moves", 1, 0, 600, 0x42C80000, 0, 0, 0x42C80000, 10.0f, 500, 100},
      {"the clock stopped by a get-up", 0, 1, 600, 0x42C80000, 0, 0, 0x42C80000, 11.0f, 500, 100},
      {"no limit: time left clipped to 0", 0, 0, 0, 0x42C80000, 0, 0, 0x42CA0000, 11.0f, 0, 101},
      {"displays switched off", 0, 0, 600, 0x42C80000, -1, -2, 0x42CA0000, 11.0f, -1, -2},
      {"the round clock's bound", 0, 0, 0, 0x48AE05FF, 0, 0, 0x48AE0600, 11.0f, 0, 356400},
      {"a limit past the display's range", 0, 0, 40000, 0x42C80000, 0, 0, 0x42CA0000, 11.0f, 32767, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BattleWork& work = Work();
    work.params.battle_kind = 1;
    work.params.time_limit = c.time_limit;
    EnterQuietly(kRoundFight);
    work.pause_owner = c.pause_owner;
    work.clock_stopped = c.clock_stopped;
    work.round_clock = FloatOfBits(c.clock);
    work.battle_clock = 10.0f;
    work.time_left_shown = c.left_shown;
    work.time_elapsed_shown = c.elapsed_shown;
    RoundStepCurrentPhase(0);
    EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(work.round_clock)), c.clock_after);
    EXPECT_EQ(static_cast<float>(work.battle_clock), c.battle_after);
    EXPECT_EQ(work.time_left_shown, c.left_after);
    EXPECT_EQ(work.time_elapsed_shown, c.elapsed_after);
    EXPECT_EQ(work.round_phase, kRoundFight);
    // The phase's own timer moves in every case, the paused one included.
    EXPECT_EQ(static_cast<float>(work.phase_timer), 1.0f);
  }
}

TEST_F(RoundFlowTest, APausedFightCanStillBeDecided) {
  Work().params.battle_kind = 1;
  EnterQuietly(kRoundFight);
  Work().pause_owner = 1;
  // Set while fighter 0 holds the pause: the judging runs in paused frames too, and 2 makes
  // fighter 1, index 1, the winner.
  Work().forced_winner = 2;
  RoundStepCurrentPhase(0);
  EXPECT_EQ(Work().round_phase, kRoundDecided);
  EXPECT_EQ(Work().winner, 1);
  EXPECT_EQ(Count("BattleGetSubMode"), 0u) << "the pause is not asked once the round is decided";
}

TEST_F(RoundFlowTest, StartInTheFrameOfADecisionDoesNotPause) {
  Work().params.battle_kind = 1;
  EnterQuietly(kRoundFight);
  PressStart(0, true);
  Work().fighters[1].round_state = kFighterRoundDown;
  RoundStepCurrentPhase(0);
  EXPECT_EQ(Work().round_phase, kRoundDecided);
  // The owner is counted from 1, so 0 means nobody: the decision comes before the Start button in
  // the same frame.
  EXPECT_EQ(Work().pause_owner, 0);
}

// Choice 1 leaves and reports 2, choice 3 ends and reports -1, choice 2 asks for a new set-up, and
// -1 keeps the fight waiting. The cover's type depends on the kind: 3 for kind 2, 10 for kind 3,
// -1 for kind 1.
TEST_F(RoundFlowTest, ThePauseMenuEndsOrRestartsTheFightOnce) {
  struct Case {
    uint8_t kind;
    int16_t choice;
    uint8_t phase_after;
    std::vector<int32_t> after_battle;
    size_t setups;
    std::vector<int32_t> cover;
  };
  const Case cases[] = {
      {2, 1, kRoundExit, {2}, 0, {3}}, {3, 1, kRoundExit, {2}, 0, {10}}, {1, 3, kRoundExit, {-1}, 0, {-1}},
      {4, 2, kRoundFight, {}, 1, {}},  {1, -1, kRoundFight, {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " choice " << c.choice);
    SetUp();
    Work().params.battle_kind = c.kind;
    EnterQuietly(kRoundFight);
    PressStart(0, true);
    RoundStepCurrentPhase(0);
    ASSERT_EQ(Work().pause_owner, 1);
    // The button is let go before the choice is given, so that the frames below answer to the menu
    // alone.
    PressStart(0, false);
    BattleIf().menu_choice = c.choice;
    // Three frames instead of one: the exit is stepped as well and must add no second report or
    // cover.
    for (int frame = 0; frame < 3; ++frame) RoundStepCurrentPhase(0);
    EXPECT_EQ(Work().round_phase, c.phase_after);
    EXPECT_EQ(qvr1::testing::AfterBattleReports(), c.after_battle);
    EXPECT_EQ(Count("BattleSetup"), c.setups * 3) << "the set-up is taken over, so the pause keeps asking";
    EXPECT_EQ(Heard("TransitionStartCover"), c.cover);
  }
}

TEST_F(RoundFlowTest, KindFiveHasNoPause) {
  Work().params.battle_kind = 5;
  EnterQuietly(kRoundFight);
  PressStart(0, true);
  RoundStepCurrentPhase(0);
  EXPECT_EQ(Work().pause_owner, 0);
  EXPECT_EQ(Count("PortReset"), 0u);
}

// The short time is needed but not enough: a running battle script or action state 24 keeps the
// phase going, here up to the cap of 500 frames. The battle clock gains 1 in each of them, waiting
// or not.
TEST_F(RoundFlowTest, TheDecidedPhaseWaitsForScriptsAndTheHeldState) {
  struct Case {
    const char* name;
    int16_t script_active;
    uint8_t action_state0;
    bool leaves;  // after the short time
  };
  const Case cases[] = {{"nothing holds it", 0, 0, true},
                        {"a battle script runs", 1, 0, false},
                        {"fighter 0 in the held state", 0, 24, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Work().params.battle_kind = 1;
    Work().winner = -1;
    EnterQuietly(kRoundDecided);
    Work().script_active = c.script_active;
    Work().fighters[0].action_state = c.action_state0;
    int frames = 0;
    while (Work().round_phase == kRoundDecided && frames < 500) {
      RoundStepCurrentPhase(0);
      ++frames;
    }
    EXPECT_EQ(frames, c.leaves ? static_cast<int>(kShortPhaseTime) : 500);
    EXPECT_EQ(static_cast<float>(Work().battle_clock), static_cast<float>(frames));
  }
}

TEST_F(RoundFlowTest, TheHumansWinCarriesFighterZerosHealthAndEnergy) {
  for (const uint8_t kind : {0, 2}) {
    SCOPED_TRACE(int{kind});
    SetUp();
    Work().params.battle_kind = kind;
    Work().winner = 0;
    Work().winner_pad = 0;
    Work().fighters[0].health = 61.5f;
    EnterQuietly(kRoundDecided);
    // Just as many frames as the phase lasts when nothing holds it, so the last one leaves the
    // phase, and the health and energy must be carried by then.
    for (int frame = 0; frame < kShortPhaseTime; ++frame) RoundStepCurrentPhase(0);
    EXPECT_EQ(static_cast<float>(*gCarryHealth), 61.5f);
    EXPECT_EQ(static_cast<float>(*gCarryEnergy), 40.0f);
  }
}

TEST_F(RoundFlowTest, StartLeavesTheResultInItsFrame) {
  Work().params.battle_kind = 2;
  Work().winner = 1;
  Work().winner_pad = -1;
  Seat(0, kComputerSeat);
  EnterQuietly(kRoundResult);
  // Five frames without a press show that the result does not end at once by itself, so the exit
  // below is the button's doing.
  for (int frame = 0; frame < 5; ++frame) RoundStepCurrentPhase(0);
  EXPECT_EQ(Work().round_phase, kRoundResult);
  PressStart(0, true);
  RoundStepCurrentPhase(0);
  EXPECT_EQ(Work().round_phase, kRoundExit);
  // Start is still down in this step of the exit, and the report must nevertheless be there once.
  RoundStepCurrentPhase(0);
  EXPECT_EQ(qvr1::testing::AfterBattleReports(), (std::vector<int32_t>{1}));
}

// The third request value is the fighter in view. In kind 1 it is the winner, fighter 1; in kinds
// 2, 3 and 6 it is fighter 0 whether he won or lost. The eye's distance tells the two apart:
// kResultViewK1 when the viewed fighter won, kResultViewK4 when he lost.
TEST_F(RoundFlowTest, TheResultViewIsAboutTheRightFighter) {
  struct Case {
    uint8_t kind;
    int8_t winner, winner_pad;
    int16_t request[3];  // the camera request's first three values
    uint32_t eye_z;      // bits of the view block's eye z
  };
  const Case cases[] = {
      {1, 1, 1, {1, 4, 1}, std::bit_cast<uint32_t>(kResultViewK1)},
      {2, 1, -1, {1, 4, 0}, std::bit_cast<uint32_t>(kResultViewK4)},
      {3, 0, 0, {1, 4, 0}, std::bit_cast<uint32_t>(kResultViewK1)},
      {6, 1, -1, {1, 4, 0}, std::bit_cast<uint32_t>(kResultViewK4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.kind});
    SetUp();
    Work().params.battle_kind = c.kind;
    Work().winner = c.winner;
    Work().winner_pad = c.winner_pad;
    RoundPhaseEnter(kRoundResult, 0);
    const uint32_t base = gBattleWorkBlock.address();
    // Read by offset from the block: three 16-bit values from byte 416, and below them the eye's
    // z, the third float of the view block at 432.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(rex::Load<int16_t>(base + 416 + 2 * i), c.request[i]) << i;
    EXPECT_EQ(rex::Load<uint32_t>(base + 432 + 8), c.eye_z);
    EXPECT_EQ(Work().fighters_engaged, 0);
  }
}

TEST_F(RoundFlowTest, TheMenuWaitsForAChoice) {
  for (const uint8_t kind : {0, 1}) {
    // None of these is one of the choices 1 to 3. 0x100 has a 1 in its high byte and 0 in its low
    // one, so it tells a comparison of the whole word from one of a single byte.
    for (const int16_t choice : {int16_t{-1}, int16_t{0}, int16_t{4}, int16_t{0x100}}) {
      SCOPED_TRACE(testing::Message() << "kind " << int{kind} << " value " << choice);
      SetUp();
      Work().params.battle_kind = kind;
      RoundPhaseEnter(kRoundMenu, 0);
      EXPECT_EQ(Work().menu_request.mode, 1);
      BattleIf().menu_choice = choice;
      for (int frame = 0; frame < 10; ++frame) RoundStepCurrentPhase(0);
      EXPECT_EQ(Work().round_phase, kRoundMenu);
      EXPECT_TRUE(qvr1::testing::AfterBattleReports().empty());
      EXPECT_EQ(Count("BattleSetup"), 0u);
    }
  }
}

// Kind 9 has no way out of the result: 2000 frames later the phase is unchanged, and after {0, 0}
// no event names a winner or a draw.
TEST_F(RoundFlowTest, AKindPastTheTableStaysInTheResult) {
  Work().params.battle_kind = 9;
  Work().winner = 0;
  Work().winner_pad = 0;
  EnterQuietly(kRoundDecided);
  for (int frame = 0; frame < 2000; ++frame) RoundStepCurrentPhase(0);
  EXPECT_EQ(Work().round_phase, kRoundResult);
  EXPECT_EQ(Events(), (std::vector<Event>{{0, 0}}));
  EXPECT_TRUE(qvr1::testing::AfterBattleReports().empty());
}

TEST_F(RoundFlowTest, APhasePastTheTableRunsNothing) {
  // The count is the first number behind the last phase. Stepping and entering must both test the
  // bound before they look a phase up, and leave the number as it is.
  Work().round_phase = kRoundPhaseCount;
  RoundStepCurrentPhase(0);
  RoundEnterCurrentPhase(0);
  EXPECT_EQ(Work().round_phase, kRoundPhaseCount);
  EXPECT_TRUE(HeardEvents().empty());
}

}  // namespace
