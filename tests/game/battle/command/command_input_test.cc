// The command input of a pad-driven fighter: pad frames condensed into button
// timers and direction histories relative to the opponent on the screen, the
// chord and cost tests of a node, and the walk of the command tree that queues
// commands, upgrades a late chord in place and ends a chain; a damaged tree is
// refused.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "game/battle/com/com_ai_pick.h"
#include "game/battle/command/com_command_step.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/command/command_state.h"
#include "game/battle/command/command_step.h"
#include "game/battle/command/node_tests.h"
#include "game/battle/command/pad_sampling.h"
#include "game/battle/fighter/model/fighter_draw.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_energy.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/resources/pool.h"
#include "game/services/input/pads.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/battle_event_recorder.h"
#include "tests/game/battle/com_ai_levels_given.h"
#include "tests/game/battle/fighter_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"

namespace {

// One node of a test tree, written as an aggregate, so the order of the fields matters: {1, 2, {}}
// is direction 1 with buttons 2 and no children. Children are indices into the same list. The
// default window_end of 30000 keeps a node open at the play times used here, except where a test
// goes past it on purpose.
struct TreeNodePlan {
  int16_t direction = 0;
  int16_t buttons = 0;
  std::vector<int32_t> children;
  int16_t window_end = 30000;
  uint32_t flags = 0;
  int16_t skill = 0;
};

// Fighter 0 driven by pad 0, with only the command input run. The move matcher and the clocks
// stand still, so tests write queue_read, action_time and round_clock themselves. Tree installs a
// command tree, Press sets the button timers, and FighterCommandStep then works from both.
class CommandInputTest : public qvr1::testing::FighterCoreTest {
 protected:
  void SetUp() override {
    FighterCoreTest::SetUp();
    FighterPairRecordsInit();
    *gPadBlock = PadBlock{};
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
    // Pad buttons 0 to 3 feed command buttons 1, 2, 4 and 8.
    for (int32_t k = 0; k < 4; ++k) Work().button_layouts[0][k] = static_cast<uint8_t>(1 << k);
    CommandState& c = State();
    c.pad_slot = 0;
    c.fighter_index = 0;
    // The opponent lies to the right on the screen, 300 against 100, so left_x = 90 is forward in
    // the tests that leave these values alone.
    c.view_x = 100.0f;
    c.opponent_view_x = 300.0f;
    Work().round_clock = 100.0f;
  }

  // The skill table pointer is a global aimed at skills_, which goes with the fixture, so it is
  // cleared before anything is released.
  void TearDown() override {
    *gSkillTable = 0u;
    file_.reset();
    FighterCoreTest::TearDown();
  }

  // Fighter 0 owns the skills `ids`, each costing `units` of 2.0 energy.
  void OwnSkills(std::initializer_list<int16_t> ids, uint8_t units) {
    std::memset(rex::GuestPtr<uint8_t>(skills_.address()), 0, kSkillTableEntries * sizeof(SkillRecord));
    *gSkillTable = skills_.address();
    rex::Store<float>(kEnergyUnitAddress, 2.0f);
    FighterParams& list = *rex::GuestPtr<FighterParams>(Fighter(0).params);
    list.skill_count = 0;
    for (const int16_t id : ids) {
      list.skill_ids[list.skill_count] = id;
      list.skill_count = static_cast<int16_t>(list.skill_count + 1);
      // Byte 11 of a skill's record is its cost in units: 10 units of 2.0 energy make 20.0.
      rex::Store<uint8_t>(*gSkillTable + static_cast<uint32_t>(id) * sizeof(SkillRecord) + 11, units);
    }
  }

  static CommandState& State() { return Fighter(0).command; }
  static uint32_t StateAt() { return rex::GuestAddressOf(&State()); }
  static PadRecord& Pad() { return gPadBlock->records[0]; }
  // Hold timers of pad buttons 0..3 (command buttons 1, 2, 4, 8), first source.
  static void Press(int32_t t1, int32_t t2, int32_t t4, int32_t t8) {
    // A timer of 1 is a press new in this frame, a larger one a button held on, and 0 or less a
    // button that is up.
    const int32_t timers[] = {t1, t2, t4, t8};
    for (int32_t k = 0; k < 4; ++k) Pad().hold[8 + k] = timers[k];
  }

  // A command table in a loaded file whose tree is `nodes` (node 0 the root),
  // then `damage`d, installed as the fighter's table when it is accepted; returns the table.
  using Damage = void (*)(const std::vector<uint32_t>& nodes);
  uint32_t Tree(const std::vector<TreeNodePlan>& nodes, Damage damage = nullptr) {
    file_ = std::make_unique<qvr1::testing::GuestFile>(0x1000);
    const uint32_t table = file_->Take(16);
    nodes_.clear();
    // All nodes are taken before any is filled, so a child may point at a later node, or back at
    // an earlier one to make a cycle.
    for (const TreeNodePlan& n : nodes)
      nodes_.push_back(file_->Take(64 + 4 * static_cast<uint32_t>(n.children.size())));
    for (size_t i = 0; i < nodes.size(); ++i) {
      CommandNode& n = *rex::GuestPtr<CommandNode>(nodes_[i]);
      n.direction = nodes[i].direction;
      n.buttons = nodes[i].buttons;
      n.window_end = nodes[i].window_end;
      n.flags = nodes[i].flags;
      n.skill = nodes[i].skill;
      n.child_count = static_cast<int16_t>(nodes[i].children.size());
      for (size_t k = 0; k < nodes[i].children.size(); ++k) {
        rex::Store<uint32_t>(CommandChild(nodes_[i], static_cast<int32_t>(k)), nodes_[nodes[i].children[k]]);
      }
    }
    rex::Store<uint32_t>(table + kCommandTableRoot, nodes_[0]);
    // The damage is done after the links are written and before the check, so that
    // CommandTableAccepted sees it.
    if (damage != nullptr) damage(nodes_);
    const bool accepted = CommandTableAccepted(table, FileExtentAround(table));
    // A refused table is stored as 0 and the reset still runs, which leaves current_node at 0; for
    // an accepted one the reset puts current_node at the root.
    State().command_table = accepted ? table : 0u;
    CommandStateResetAll(StateAt());
    return table;
  }

  // Each call of Tree replaces the file, so addresses kept from an earlier tree are no longer
  // valid.
  std::unique_ptr<qvr1::testing::GuestFile> file_;
  std::vector<uint32_t> nodes_;
  qvr1::testing::GuestRegion skills_{kSkillTableEntries * sizeof(SkillRecord)};
  qvr1::testing::StepRecorder recorder_;
  // Declared after recorder_ because members are built in this order and destroyed in reverse: the
  // watch must not outlive the recorder it refers to.
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

TEST_F(CommandInputTest, ButtonTimersTakeTheLatestPress) {
  struct MergeCase {
    const char* what;
    int32_t first, second;  // the two pad buttons' timers, both mapped to command button 1
    int32_t button4_word;   // the pad word merged into command button 4
    int32_t b1, b4;
  };
  // Positive timers count frames held and negative ones frames since the release, so of two
  // presses the smaller is the later: 7 and 3 give 3. A press beats a release, and of -5 and -2
  // the larger, -2, is the later release.
  const MergeCase cases[] = {
      {"the later of two presses", 7, 3, -7, 3, -7},
      {"a press beats a release", -5, 9, -7, 9, -7},
      {"of two releases the larger", -5, -2, -7, -2, -7},
      {"the extra word feeds button 4", -5, -2, 2, -2, 2},
  };
  // The stick source is set to a long release, so that it loses to the values the cases set.
  for (int32_t k = 0; k < 8; ++k) Pad().stick_hold[8 + k] = -100;
  Work().button_layouts[0][4] = 1;  // pad button 4 also feeds command button 1
  for (const MergeCase& mc : cases) {
    SCOPED_TRACE(mc.what);
    Press(mc.first, 0, -100, 0);
    Pad().hold[12] = mc.second;
    Pad().hold[2] = mc.button4_word;
    Pad().hold[6] = 5;
    Pad().stick_hold[6] = 2;
    CommandSampleButtons(StateAt());
    EXPECT_EQ(State().button_timers[0], mc.b1);
    EXPECT_EQ(State().button_timers[2], mc.b4);
    EXPECT_EQ(State().extra_timer, 2) << "the extra timer merges both sources";
  }
  // Both pad buttons that fed command button 1 are unmapped; with one left, its timer would be the
  // answer.
  Work().button_layouts[0][0] = 0;
  Work().button_layouts[0][4] = 0;
  Press(0, 0, 0, 0);
  CommandSampleButtons(StateAt());
  EXPECT_EQ(State().button_timers[0], INT32_MIN) << "a command button no pad button feeds";
}

TEST_F(CommandInputTest, DirectionsAreRelativeToTheOpponentOnTheScreen) {
  // Fighter 0 stands right of its opponent in the world, but the camera looks
  // from the other side (x mirrored), so on the screen it stands left of it.
  Fighter(0).ref_points[0] = Vec4{300.0f, 0.0f, 0.0f, 1.0f};
  Fighter(1).ref_points[0] = Vec4{-300.0f, 0.0f, 0.0f, 1.0f};
  Matrix44& view = Work().view_matrix;
  view = Matrix44{};
  // The -1 turns world x 300 into -300 and -300 into 300, which swaps the two fighters on the
  // screen.
  view.m[0] = -1.0f;
  view.m[5] = 1.0f;
  view.m[10] = 1.0f;
  view.m[14] = -500.0f;
  view.m[15] = 1.0f;
  FighterUpdateViewPosition(FighterAt(0));
  FighterUpdateViewPosition(FighterAt(1));
  State().opponent_view_x = Fighter(1).command.view_x;
  State().opponent_view_y = Fighter(1).command.view_y;
  ASSERT_LT(float{State().view_x}, float{State().opponent_view_x});
  struct Frame {
    const char* what;
    int8_t stick_x, stick_y;
    uint16_t pad;
    int32_t button4;
    int16_t forward, forward_frames;
    int16_t side, side_frames;
    int32_t forward_index;
  };
  // A changed forward value opens the next entry of the forward history, an unchanged one
  // lengthens the current entry. The sign of a duration is fixed when the entry opens: button 4 is
  // held in the fourth frame, giving -1, and after its release the fifth still goes on to -2. In
  // the last frame the pad decides left and right, and the stick up and down.
  const Frame frames[] = {
      {"neutral", 0, 0, 0, 0, 0, 1, 0, 1, 0},
      {"the stick toward the opponent is forward", 90, 0, 0, 0, 1, 1, 0, 2, 1},
      {"held on", 90, 0, 0, 0, 1, 2, 0, 3, 1},
      {"the pad's left is back, begun with button 4 held", 0, 0, PadBtnLeft, 3, -1, -1, 0, 4, 2},
      {"a duration begun with button 4 counts down", 0, 0, PadBtnLeft, 0, -1, -2, 0, 5, 2},
      {"the stick up is one side", 0, -90, 0, 0, 0, 1, -1, 1, 3},
      {"the pad's up (a mirrored vector, a mirrored sense) agrees", 0, 0, PadBtnUp, 0, 0, 2, -1, 2, 3},
      {"the pad overrides the stick where it decides", 90, -90, PadBtnLeft, 0, -1, 1, -1, 3, 4},
  };
  State().forward_history_index = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    Pad().left_x = f.stick_x;
    Pad().left_y = f.stick_y;
    Pad().held = f.pad;
    Pad().hold[10] = f.button4;
    // Buttons come first: the sign of a new direction's duration depends on button 4, whose timer
    // has to be merged by then.
    CommandSampleButtons(StateAt());
    CommandSampleDirections(StateAt());
    const CommandState& c = State();
    const CommandHistoryEntry& fwd = c.forward_history[c.forward_history_index];
    const CommandHistoryEntry& side = c.side_history[c.side_history_index];
    EXPECT_EQ(c.forward_history_index, f.forward_index);
    EXPECT_EQ(fwd.direction, f.forward);
    EXPECT_EQ(fwd.duration, f.forward_frames);
    EXPECT_EQ(side.direction, f.side);
    EXPECT_EQ(side.duration, f.side_frames);
  }
  EXPECT_EQ(State().frame_counter_a, 8);
  EXPECT_EQ(State().frame_counter_b, 8);
  EXPECT_FLOAT_EQ(State().forward_axis.x, -1.0f) << "from the opponent to the fighter on the screen";
}

TEST_F(CommandInputTest, HistoriesSaturateAndWrap) {
  CommandState& c = State();
  struct SaturateCase {
    int16_t duration, after;
  };
  // The durations are 16 bits wide, and steps past 32767 would wrap to negative values, which
  // stand for a direction begun with button 4. Both ends therefore stay put, while -5 goes on to
  // -6.
  for (const SaturateCase sc : {SaturateCase{32767, 32767}, SaturateCase{-32767, -32767}, SaturateCase{-5, -6}}) {
    c.forward_history_index = 31;
    c.forward_history[31] = CommandHistoryEntry{0, sc.duration};
    CommandSampleDirections(StateAt());
    EXPECT_EQ(c.forward_history[31].duration, sc.after);
  }
  Pad().left_x = 90;
  CommandSampleDirections(StateAt());
  EXPECT_EQ(c.forward_history_index, 0) << "the index wraps from 31 to 0";
  EXPECT_EQ(c.forward_history[0].direction, 1);
}

TEST_F(CommandInputTest, PressesAreCountedOverBothSources) {
  Pad().pressed = PadBtnUp | PadBtnTop;
  Pad().stick_pressed = PadBtnRight | PadBtnTop | PadBtnLeftTrigger;
  // The top button is down in both sources and counts once, so the result is 3 and not 4.
  EXPECT_EQ(PadCountPressedButtons(0), 3) << "up, right and the top button; the trigger is not counted";
  gPadBlock->records[2].pressed = 0xF0F0;
  EXPECT_EQ(PadCountPressedButtons(2), 8);
  EXPECT_EQ(PadCountPressedButtons(-1), 0) << "no pad";
}

TEST_F(CommandInputTest, NodeMatchChordsAndCosts) {
  // newest and newest_frames fill the newest entry of the forward history, at_root goes to
  // gCommandAtRoot, and lenient_allowed is passed on to the match.
  struct MatchCase {
    const char* what;
    int16_t direction, buttons;
    int32_t t1, t2, t4, t8;
    int16_t newest, newest_frames;
    uint32_t at_root;
    int32_t lenient_allowed;
    int32_t answer;
  };
  // In the chord rows 1 and 4 match, because one button is fresh and the other at most 4 frames
  // old; 1 and 5 do not. Direction 1 asks for a newest entry of 1 (forward) and direction 2 for -1
  // (back). At the root the duration may be at most 12: 13 fails, while -20 passes as the smaller
  // number.
  const MatchCase cases[] = {
      {"a single fresh button", 0, 1, 1, 0, 0, 0, 0, 5, 1, 0, 1},
      {"a held button is not fresh", 0, 1, 2, 0, 0, 0, 0, 5, 1, 0, 0},
      {"lenient takes a recent button with a new direction", 1, 8, 0, 0, 0, 3, 1, 1, 0, 1, 1},
      {"button 4 one frame ago never matches", 1, 4, 0, 0, 2, 0, 1, 1, 0, 1, 0},
      {"a chord: one fresh, the other within 4", 0, 3, 1, 4, 0, 0, 0, 5, 1, 0, 1},
      {"a chord too far apart", 0, 3, 1, 5, 0, 0, 0, 5, 1, 0, 0},
      {"a lenient chord needs no fresh button", 2, 7, 2, 3, 4, 0, -1, 1, 0, 1, 1},
      {"no lenience without a direction", 0, 7, 2, 3, 4, 0, -1, 1, 0, 1, 0},
      {"all four buttons", 0, 15, 4, 3, 2, 1, 0, 5, 1, 0, 1},
      {"mask 12 never matches", 0, 12, 0, 0, 1, 1, 0, 5, 1, 0, 0},
      {"mask 0 never matches", 0, 0, 1, 1, 1, 1, 0, 5, 1, 0, 0},
      {"forward needs the newest direction forward", 1, 1, 1, 0, 0, 0, -1, 3, 1, 0, 0},
      {"at the root a direction older than 12 frames fails", 1, 1, 1, 0, 0, 0, 1, 13, 1, 0, 0},
      {"below the root it passes", 1, 1, 1, 0, 0, 0, 1, 13, 0, 0, 1},
      {"a direction begun with button 4 (negative) passes at the root", 2, 1, 1, 0, 0, 0, -1, -20, 1, 0, 1},
  };
  uint32_t node = CommandBuiltinNode(kCommandBuiltinCommand);
  CommandNode& n = *rex::GuestPtr<CommandNode>(node);
  for (const MatchCase& mc : cases) {
    SCOPED_TRACE(mc.what);
    n.direction = mc.direction;
    n.buttons = mc.buttons;
    const int32_t timers[] = {mc.t1, mc.t2, mc.t4, mc.t8};
    for (int32_t b = 0; b < 4; ++b) State().button_timers[b] = timers[b];
    State().forward_history_index = 7;
    State().forward_history[7] = CommandHistoryEntry{mc.newest, mc.newest_frames};
    *gCommandAtRoot = mc.at_root;
    EXPECT_EQ(CommandNodeMatch(StateAt(), node, mc.lenient_allowed), mc.answer);
  }

  // The cost test reads the gauge, the fighter's skills and its next form, and pays nothing.
  FighterWork& f = Fighter(0);
  OwnSkills({42}, 10);  // skill 42 costs 20.0
  f.energy_max = 100.0f;
  f.form = 0;
  rex::Store<int16_t>(f.character_row + kCharParamsFormSkills + 4, 42);  // form 1 is taken with skill 42
  struct CostCase {
    const char* what;
    uint32_t flags;
    int16_t skill;
    float energy;
    uint8_t next_form_available;
    int32_t answer;
  };
  // With several flags set, the first of energy, skill and form change decides alone. Energy 1.0
  // passes with the unowned skill 7, and a skill of cost 20.0 passes at 25.0 though form 1 is not
  // available; at 19.0 it fails though the form is.
  const CostCase costs[] = {
      {"free", 0, 0, 0.0f, 0, 1},
      {"energy: a test of 1.0 before the skill", kCommandNeedsEnergy | kCommandNeedsSkill, 42, 0.5f, 1, 0},
      {"energy: a gauge of 1.0 passes, the skill unasked", kCommandNeedsEnergy | kCommandNeedsSkill, 7, 1.0f, 0, 1},
      {"a skill before the form change", kCommandNeedsSkill | kCommandNeedsFormChange, 42, 25.0f, 0, 1},
      {"a skill the gauge cannot pay", kCommandNeedsSkill | kCommandNeedsFormChange, 42, 19.0f, 1, 0},
      {"a skill the fighter does not own", kCommandNeedsSkill, 7, 99.0f, 1, 0},
      {"a form change paid for", kCommandNeedsFormChange, 0, 25.0f, 1, 1},
      {"a form the fighter may not take", kCommandNeedsFormChange, 0, 25.0f, 0, 0},
  };
  for (const CostCase& cc : costs) {
    SCOPED_TRACE(cc.what);
    n.flags = cc.flags;
    n.skill = cc.skill;
    f.energy = cc.energy;
    f.form_available[1] = cc.next_form_available;
    EXPECT_EQ(CommandNodeAffordable(node, FighterAt(0)), cc.answer);
    EXPECT_EQ(float{f.energy}, cc.energy) << "only tested";
  }
  EXPECT_EQ(recorder_.Names(), qvr1::testing::Steps{}) << "the cost test is no step";
}

// Of the four children only those with skills 11 and 14 are both owned and flagged as needing a
// skill: 12 lacks the flag and 13 is not owned. The cost of 0 units keeps the energy out of the
// result.
TEST_F(CommandInputTest, FollowUpsAreAnnouncedInChildOrder) {
  Tree({{0, 0, {1}},
        {0, 1, {2, 3, 4, 5}},
        {0, 2, {}, 30000, kCommandNeedsSkill, 11},
        {0, 2, {}, 30000, 0, 12},
        {0, 4, {}, 30000, kCommandNeedsSkill, 13},
        {0, 4, {}, 30000, kCommandNeedsSkill, 14}});
  OwnSkills({11, 12, 14}, 0);  // 13 is not owned
  // Differs from the fighter's index 0, so the first word of the event shows which of the two it
  // carries.
  Fighter(0).player_index = 1;
  State().current_node = nodes_[1];
  State().pending_node = nodes_[0];
  qvr1::testing::HearEveryEvent();
  CommandAnnounceFollowUps(StateAt());
  EXPECT_EQ(State().pending_node, 0u);
  std::vector<std::array<uint32_t, 2>> raised;
  for (const auto& event : qvr1::testing::HeardEvents()) {
    EXPECT_EQ(event.id, 4);
    raised.push_back({event.words[0], event.words[1]});
  }
  EXPECT_EQ(raised, (std::vector<std::array<uint32_t, 2>>{{1, 11}, {1, 14}}));
}

// The frames of a chain: a command from the root, a chord completed a frame
// late that replaces it in place, the end of the chain, and input ignored while
// recognition is suspended.
TEST_F(CommandInputTest, ScriptedFramesQueueUpgradeAndEndAChain) {
  // Root: A = button 1 (with follow-up A1 = button 2 until play time 40), B = buttons 1 + 2, C = forward + button 2.
  Tree({{0, 0, {1, 2, 3}}, {0, 1, {4}}, {0, 3, {}}, {1, 2, {}}, {0, 2, {}, 40}});
  const uint32_t root = nodes_[0], a = nodes_[1], b = nodes_[2], a1 = nodes_[4];
  struct Frame {
    const char* what;
    int32_t t1, t2;
    int32_t read;  // the move matcher's read index before the frame
    uint32_t current, pending;
    int32_t write, suspend;
  };
  // A goes into entry 1 in the second frame. In the third, button 2 is fresh and button 1 is 2
  // frames old, so B matches and overwrites entry 1, and queue_write stays 2. The fourth finds B
  // without children, queues an empty entry 2 to end the chain and suspends recognition, so the
  // fresh chord of the fifth is ignored.
  const Frame frames[] = {
      {"nothing pressed", 0, 0, 0, root, 0, 1, 0},
      {"button 1 queues A from the root", 1, 0, 0, a, root, 2, 0},
      {"button 2 a frame later completes B: A is replaced", 2, 1, 0, b, root, 2, 0},
      {"nothing stronger: the window ends and the leaf ends the chain", 3, 2, 0, root, 0, 3, 1},
      {"suspended: nothing is queued", 1, 1, 0, root, 0, 3, 1},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    Press(f.t1, f.t2, 0, 0);
    State().queue_read = f.read;
    FighterCommandStep(StateAt());
    Work().round_clock = Work().round_clock + 1.0f;
    EXPECT_EQ(State().current_node, f.current);
    EXPECT_EQ(State().pending_node, f.pending);
    EXPECT_EQ(State().queue_write, f.write);
    EXPECT_EQ(State().suspend_count, f.suspend);
  }
  struct Entry {
    uint32_t flags;
    int32_t limit, clock;
    uint32_t node;
  };
  // Writing begins at entry 1, so entry 0 stays empty. B carries 102, the clock of the
  // replacement, and not 101 from A's press; its flags are 2 for a start at the root plus 1 after
  // the replacement.
  const Entry queued[] = {{0, 0, 0, 0}, {3, -1, 102, b}, {0, -1, 103, 0}};
  for (size_t i = 0; i < std::size(queued); ++i) {
    SCOPED_TRACE(i);
    const CommandQueueEntry& e = State().queue[i];
    EXPECT_EQ(e.flags, queued[i].flags);
    EXPECT_EQ(e.time_limit, queued[i].limit);
    EXPECT_EQ(e.clock_stamp, queued[i].clock);
    EXPECT_EQ(e.node, queued[i].node);
  }

  // A follow-up input while its parent's command plays takes the play time as its limit.
  CommandStateReset(StateAt());
  Press(1, 0, 0, 0);
  FighterCommandStep(StateAt());
  State().queue_read = 1;  // the matcher started A
  // The limit takes the whole part of this time, so 17.75 is expected as 17.
  Fighter(0).action_time = 17.75f;
  // Button 1 is up during these four steps. pending_node stays set meanwhile, since a stronger
  // chord could still replace A; the follow-up is pressed in the step after them and takes a new
  // entry.
  for (int32_t frame = 0; frame < 4; ++frame) {
    Press(-frame, 0, 0, 0);
    FighterCommandStep(StateAt());
  }
  EXPECT_EQ(State().pending_node, root) << "still in the upgrade window";
  Press(-9, 1, 0, 0);
  FighterCommandStep(StateAt());
  EXPECT_EQ(State().current_node, a1);
  EXPECT_EQ(State().pending_node, a);
  EXPECT_EQ(State().queue[2].time_limit, 17);
  EXPECT_EQ(State().queue[2].flags, 0u);
  // A1's window ends at 40, so at 40.5 the same press finds no child to start.
  Fighter(0).action_time = 40.5f;
  CommandStateReset(StateAt());
  State().current_node = a;
  Press(-9, 1, 0, 0);
  FighterCommandStep(StateAt());
  EXPECT_EQ(State().current_node, a) << "past the window end the follow-up times out";
}

TEST_F(CommandInputTest, TheStrongestCandidateWins) {
  // Root children in this order: button 1, forward + button 1, buttons 1 + 2 twice.
  Tree({{0, 0, {1, 2, 3, 4}}, {0, 1, {}}, {1, 1, {}}, {0, 3, {}}, {0, 3, {}}});
  struct OrderCase {
    const char* what;
    int32_t t1, t2;
    int8_t stick_x;
    int32_t queued;  // the node index queued
  };
  // With both buttons fresh and the stick forward all four children match; the buttons count
  // before the direction, and then the earlier child wins.
  const OrderCase cases[] = {
      {"alone, the plain command", 1, 0, 0, 1},
      {"a direction outranks none within a class", 1, 0, 90, 2},
      {"a stronger class outranks a direction", 1, 1, 90, 3},
      {"of two equal candidates the earlier", 1, 1, 0, 3},
  };
  for (const OrderCase& oc : cases) {
    SCOPED_TRACE(oc.what);
    CommandStateReset(StateAt());
    // The forward history is cleared so that the stick opens a new entry in its case, as a
    // direction taken in that frame.
    for (auto& entry : State().forward_history) entry = CommandHistoryEntry{};
    State().forward_history_index = 0;
    Pad().left_x = oc.stick_x;
    Press(oc.t1, oc.t2, 0, 0);
    FighterCommandStep(StateAt());
    EXPECT_EQ(State().queue[1].node, nodes_[oc.queued]);
    EXPECT_EQ(State().queue[1].flags, 2u) << "started at the root";
  }
}

// Button 4 alone matches neither child in this tree, so whatever is queued is the built-in
// command.
TEST_F(CommandInputTest, TheBuiltInCommandBelowTheRoot) {
  Tree({{0, 0, {1}}, {0, 1, {2}}, {0, 8, {}}});
  const uint32_t a = nodes_[1];
  const uint32_t builtin = CommandBuiltinNode(kCommandBuiltinCommand);
  struct BuiltinCase {
    const char* what;
    float gate;
    bool below_root;
    bool taken;
  };
  const BuiltinCase cases[] = {{"below the root with the gate negative", -1.0f, true, true},
                               {"the gate at 0.0", 0.0f, true, false},
                               {"never at the root", -1.0f, false, false}};
  for (const BuiltinCase& bc : cases) {
    SCOPED_TRACE(bc.what);
    CommandStateReset(StateAt());
    State().queue[1].time_limit = 55;  // left by an earlier command
    if (bc.below_root) State().current_node = a;
    Fighter(0).hit_camera_cooldown = bc.gate;
    Press(0, 0, 1, 0);
    FighterCommandStep(StateAt());
    EXPECT_EQ(State().current_node == builtin, bc.taken);
    if (!bc.taken) continue;
    EXPECT_EQ(State().queue[1].node, builtin);
    EXPECT_EQ(State().queue[1].time_limit, -1) << "no stale time limit";
    EXPECT_EQ(State().pending_node, a);
  }
  // The resets between the cases do not restart this timer: it went up by 1 in each of the three
  // steps, from 1000 to 1003.
  EXPECT_EQ(State().pattern_timers[2], 1003.0f) << "button 4 alone is no pattern";
}

TEST_F(CommandInputTest, PatternTimersAndTheFullQueue) {
  Tree({{0, 0, {1}}, {0, 5, {}}});
  State().forward_history_index = 0;
  State().forward_history[0] = CommandHistoryEntry{1, 1};
  Pad().left_x = 90;
  // The pressed chord 1 + 4 matches the root's child, so it is the full queue that keeps
  // queue_write at 1.
  State().queue_read = 2;  // write 1 + 1: full
  Press(1, 0, 1, 0);
  FighterCommandStep(StateAt());
  EXPECT_EQ(State().pattern_timers[0], 0.0f) << "forward + 1 + 4";
  EXPECT_EQ(State().pattern_timers[1], 1001.0f);
  EXPECT_EQ(State().pattern_timers[2], 0.0f);
  EXPECT_EQ(State().button4_time, 0.0f);
  EXPECT_EQ(State().queue_write, 1) << "a full queue takes nothing";
  EXPECT_EQ(State().pending_age, 0);
}

TEST_F(CommandInputTest, ADamagedTreeIsRefused) {
  struct TreeCase {
    const char* what;
    std::vector<TreeNodePlan> nodes;
    Damage damage;
  };
  // The cycle comes from the plan itself, the others from damage to a link or a count. The count
  // of 30000 would need 120000 bytes of child addresses in a file of 4096.
  const TreeCase cases[] = {
      {"a cycle", {{0, 0, {1}}, {0, 1, {0}}}, nullptr},
      {"a negative child count",
       {{0, 0, {1}}, {0, 1, {}}},
       [](const std::vector<uint32_t>& n) { rex::GuestPtr<CommandNode>(n[1])->child_count = -2; }},
      {"a child outside the file",
       {{0, 0, {1}}, {0, 1, {}}},
       [](const std::vector<uint32_t>& n) { rex::Store<uint32_t>(CommandChild(n[0], 0), 0x10); }},
      {"children running past the file",
       {{0, 0, {1}}, {0, 1, {}}},
       [](const std::vector<uint32_t>& n) { rex::GuestPtr<CommandNode>(n[0])->child_count = 30000; }},
  };
  for (const TreeCase& tc : cases) {
    SCOPED_TRACE(tc.what);
    qvr1::testing::LogCapture log;
    Tree(tc.nodes, tc.damage);
    EXPECT_EQ(State().command_table, 0u) << "not installed";
    EXPECT_TRUE(log.ContainsPrefix("battle: the command table at")) << "the refusal is logged";
    EXPECT_EQ(State().current_node, 0u);
    Press(1, 0, 0, 0);
    FighterCommandStep(StateAt());
    EXPECT_EQ(State().queue_write, 1) << "nothing is recognised";
  }
  // The same fixture takes a good tree afterwards, so a refusal leaves nothing behind that blocks
  // the next one.
  Tree({{0, 0, {1}}, {0, 1, {}}});
  EXPECT_EQ(State().current_node, nodes_[0]) << "a sound tree is walked";
}

// A fighter without a pad: the children it can start now are offered to the
// computer opponent's choice, whose answer is queued as a recognised command.
// The computer's record holds a deferred pick, so that its answer is the
// candidate the test names.
class ComCommandStepTest : public CommandInputTest {
 protected:
  void SetUp() override {
    CommandInputTest::SetUp();
    State().pad_slot = -1;
    Fighter(0).round_state = 2;  // the computer steers it
    computer_.emplace();
    // Has to lie past node 2's window end of 5 and within the 30000 of the others.
    Fighter(0).action_time = 10.0f;
    // Node 2's window ended before the action's play time: it is not offered at the root.
    Tree({{0, 0, {1, 2, 3}}, {0, 1, {4}}, {0, 2, {}, 5}, {0, 4, {}}, {0, 8, {}}});
  }
  void TearDown() override {
    computer_.reset();
    CommandInputTest::TearDown();
  }
  // The computer's deferred pick falls due in this step: candidate `k` of the
  // list offered (none when `k` is no candidate, or one not offered).
  void PickDue(int16_t k) { Defer(k, float{Work().time_step}); }
  // The deferred pick is not due in this step: the computer answers "not now".
  void PickLater() { Defer(0, 100.0f); }
  // The computer was asked since the last deferral: asking counts its delay down.
  bool Asked() const { return float{computer_->Record(0).delay} != delay_given_; }
  const CommandQueueEntry& Written(int32_t back = 1) const {
    // queue_write is the next entry to be written, so 1 back is the latest one; the mask wraps the
    // index and needs an entry count that is a power of two.
    return State().queue[(State().queue_write - back) & (kCommandQueueEntries - 1)];
  }

 private:
  void Defer(int16_t k, float delay) {
    ComAiRecord& r = computer_->Record(0);
    // With the commands plan and a pick on record, a question counts the delay down, which is what
    // Asked looks for; a delay of one time step reaches 0 in the step under test.
    r.plan = kComAiPlanCommands;
    r.pick = k;
    r.delay = delay;
    delay_given_ = delay;
  }

  // Optional, so that its life runs from SetUp to TearDown instead of matching the fixture
  // object's: its destructor writes to the guest records and has to run before the base class is
  // taken down.
  std::optional<qvr1::testing::ComAiLevelsGiven> computer_;
  float delay_given_ = 0.0f;
};

TEST_F(ComCommandStepTest, TheChosenChildIsQueuedAsARecognisedCommand) {
  // Children 1 and 3 are offered at the root, in that order; child 2's window has ended.
  struct PickCase {
    int16_t candidate;
    int32_t queued;  // the node queued, an index into the tree's nodes; -1 none
  };
  // A candidate is a child's position under its parent, not its place in the shortened offer: 0 is
  // node 1, 1 is node 2, which is not offered, and 2 is node 3.
  for (const PickCase& c : {PickCase{0, 1}, PickCase{1, -1}, PickCase{2, 3}}) {
    SCOPED_TRACE(c.candidate);
    CommandStateReset(StateAt());
    State().current_node = nodes_[0];
    PickDue(c.candidate);
    const int32_t write = State().queue_write;
    FighterComCommandStep(StateAt());
    EXPECT_TRUE(Asked());
    if (c.queued < 0) {
      EXPECT_EQ(State().queue_write, write) << "nothing chosen at the root queues nothing";
      EXPECT_EQ(State().current_node, nodes_[0]);
      continue;
    }
    EXPECT_EQ(State().queue_write, write + 1);
    EXPECT_EQ(Written().node, nodes_[c.queued]);
    EXPECT_EQ(Written().flags, 2u) << "started at the root";
    EXPECT_EQ(Written().clock_stamp, 100);
    EXPECT_EQ(Written().time_limit, -1) << "the read entry holds no command of the root";
    EXPECT_EQ(State().current_node, nodes_[c.queued]);
    EXPECT_EQ(State().pending_node, 0u);
  }
}

TEST_F(ComCommandStepTest, NothingChosenQueuesTheBuiltInCommandOnlyBelowTheRoot) {
  struct Case {
    const char* what;
    int32_t current;  // index into the tree's nodes
    bool taken_up;    // the read entry holds the current node
    int32_t choice;   // kComAiPickNothing or kComAiPickNotNow
    bool asked;
    uint32_t queued;  // 0 nothing, 1 the built-in command
  };
  // Below the root the read entry must hold the current node before the computer is asked at all,
  // as the last row shows. Once it is asked, -2 leads to the built-in command, while -1 waits with
  // nothing queued.
  const Case cases[] = {
      {"-2 at the root", 0, false, kComAiPickNothing, true, 0},
      {"-1 at the root", 0, false, kComAiPickNotNow, true, 0},
      {"-2 below the root", 1, true, kComAiPickNothing, true, 1},
      {"-1 below the root", 1, true, kComAiPickNotNow, true, 0},
      {"below the root before the move matcher took it up", 1, false, kComAiPickNothing, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandStateReset(StateAt());
    if (c.choice == kComAiPickNotNow) {
      PickLater();
    } else {
      PickDue(-1);
    }
    State().current_node = nodes_[c.current];
    if (c.taken_up) State().queue[State().queue_read & (kCommandQueueEntries - 1)].node = nodes_[c.current];
    const int32_t write = State().queue_write;
    FighterComCommandStep(StateAt());
    EXPECT_EQ(Asked(), c.asked);
    EXPECT_EQ(State().queue_write, write + static_cast<int32_t>(c.queued));
    if (c.queued != 0) {
      EXPECT_EQ(Written().node, CommandBuiltinNode(kCommandBuiltinCommand));
      EXPECT_EQ(State().current_node, CommandBuiltinNode(kCommandBuiltinCommand));
    }
  }
}

// Node 3 has no children, so the chain ends without a question to the computer, with the same
// empty entry and suspension as for a pad-driven fighter. The delay set by PickLater stays
// untouched through both steps.
TEST_F(ComCommandStepTest, ALeafEndsTheChainAndSuspends) {
  PickLater();
  State().current_node = nodes_[3];
  const int32_t write = State().queue_write;
  FighterComCommandStep(StateAt());
  EXPECT_EQ(State().queue_write, write + 1);
  EXPECT_EQ(Written().node, 0u);
  EXPECT_EQ(Written().time_limit, -1);
  EXPECT_EQ(State().suspend_count, 1);
  EXPECT_EQ(State().current_node, nodes_[0]);
  FighterComCommandStep(StateAt());
  EXPECT_EQ(State().queue_write, write + 1) << "suspended";
  EXPECT_FALSE(Asked());
}

TEST_F(ComCommandStepTest, NoAcceptedChildAndNoPoolRoomOfferNothing) {
  PickLater();
  Fighter(0).action_time = 100000.0f;  // every window at the root has ended
  FighterComCommandStep(StateAt());
  EXPECT_FALSE(Asked());
  Fighter(0).action_time = 10.0f;
  std::vector<uint32_t> blocks;
  // Empties the pool from large blocks down to small ones, so that no gap is left that could hold
  // the list of candidates.
  for (const uint32_t size : {0x1000u, 0x40u, 0x4u}) {
    for (uint32_t b = PoolAlloc(size, 0, 0, 0); b != 0; b = PoolAlloc(size, 0, 0, 0)) blocks.push_back(b);
  }
  qvr1::testing::LogCapture log;
  const int32_t write = State().queue_write;
  FighterComCommandStep(StateAt());
  for (const uint32_t b : blocks) PoolFree(b);
  // The 3 counts the root's children, node 2 included though its window has ended.
  EXPECT_TRUE(log.Contains("battle: no pool room for the 3 candidates of fighter 0; none is offered"));
  EXPECT_FALSE(Asked());
  EXPECT_EQ(State().queue_write, write);
}

}  // namespace
