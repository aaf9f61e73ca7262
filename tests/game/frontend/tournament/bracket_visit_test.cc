// A seeded first visit of the bracket screen frame by frame over the real
// loader with the pads scripted: the falling header and the opening's view
// move at their frames, the entrants revealed every 8 frames in the seeded
// order with the player last, the pause that opens the first round, the
// browse's scroll (a table of frames to views), and the confirm that sets the
// match up, zooms in and covers towards the match, whose exit leaves nothing
// of the screen behind. The portraits and lines of every node state, and the
// screen's other exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/tournament/bracket_build.h"
#include "game/frontend/tournament/bracket_exits.h"
#include "game/frontend/tournament/bracket_layout.h"
#include "game/frontend/tournament/bracket_lines.h"
#include "game/frontend/tournament/bracket_portraits.h"
#include "game/frontend/tournament/bracket_progress.h"
#include "game/frontend/tournament/bracket_sides.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/tournament/points_popup.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/frontend/tournament/bracket_screen_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/guest/live_tasks.h"
#include "tests/support/host/log_capture.h"

namespace {

namespace tn = tournament;
using qvr1::testing::BracketScreenTest;

class BracketVisitTest : public BracketScreenTest {
 protected:
  void SetUp() override {
    BracketScreenTest::SetUp();
    for (uint8_t& flag : gSceneParams->fighters) flag = 1;
    BracketWork& w = *gBracketWork;
    w.size_index = 1;
    w.player_character = 5;
    w.player_option_a = 1;
    w.player_option_b = 2;
    w.player_set.skill_count = 3;
    // The bracket's files as the front-end menu hands them over: an image
    // block and a relocated sheet with a portrait per character.
    w.bracket_data = qvr1::testing::PoolSheet({{0, 16, 16}});
    w.bracket_sheet = StoredLayoutSheet(kSheetImages);
    ShapeDataRelocate(w.bracket_sheet);
  }
  static SpriteSlot& Slot(uint32_t group, int32_t element) {
    return SpriteSlotAt(SpriteSlotOf(group, element, "test"));
  }
  static bool Shown(uint32_t group, int32_t element) { return SpriteGetStateIn(group, element) != kSpriteNone; }
  static BracketView View() { return BracketCurrentView(); }
};

TEST_F(BracketVisitTest, AFirstVisitOpensRevealsTheSeededDrawBrowsesAndConfirmsTheMatch) {
  gGameState->screen_param = 1;
  *gRandomSeed = 0x2545F491u;
  Visit(0, 0);
  RunLoad();
  ASSERT_TRUE(In<&BracketFirstRoundOpenState>());
  BracketWork& w = *gBracketWork;

  // The opening: one frame of set-up, 121 of the falling header, then the view move.
  Frame();
  ASSERT_TRUE(In<&BracketDropInState>());
  EXPECT_EQ(LastPlayed(), 9);
  EXPECT_NE(w.bracket_draw_task, 0u);
  EXPECT_NE(w.draw_list_task, 0u);
  // The header falls onto its resting line, the foot of the view below the bracket's entrants' row (16 entrants:
  // four rounds of legs below the root's), and the viewport grows with it until, the header at rest, it uncovers
  // the layout's whole height, whatever height the header's last bounce left.
  EXPECT_EQ(FramesUntil<&BracketViewMoveState>(), 121);
  const float entrants_row = w.view_y + 5.0f * tn::kLeg;
  EXPECT_FLOAT_EQ(gSpriteViewRect->values[3], tn::kViewportFull) << "the viewport's height";
  for (int32_t header = 3; header <= 5; ++header) {
    EXPECT_GT(Slot(w.screen_group, header).position_y, entrants_row) << header;
    EXPECT_FLOAT_EQ(Slot(w.screen_group, header).position_y, tn::kViewportFull) << header;
  }
  // The band between the caps, sized to the frame's width less the margin, reaches as far either side of the view's
  // centre (a sized element stands on its left edge).
  const tn::LayoutPoint* frame = tn::kBracketFrameLayout[w.size_index];
  const float band = frame[1].x - frame[0].x - tn::kHeaderSizeMargin;
  EXPECT_FLOAT_EQ(Slot(w.screen_group, 4).position_x + band / 2.0f, w.view_x);
  EXPECT_EQ(w.player_slot, 0) << "set once the header rests";
  EXPECT_EQ(StreamQueueCount(w.voice_queue), 2) << "the announcer's two opening lines";
  EXPECT_TRUE(Shown(w.screen_group, 9)) << "the title";
  EXPECT_TRUE(Shown(w.screen_group, 30)) << "the round banner";
  // From the home view to the 16-entrant framing in 30 frames, t = frames / 30.
  struct Step {
    int32_t frames;
    float x, y, scale;
  };
  const Step move[] = {
      {1, 480.0f, 80.0f + 20.0f / 30.0f, 1.0f - 0.2f / 30.0f}, {15, 480.0f, 90.0f, 0.9f}, {30, 480.0f, 100.0f, 0.8f}};
  int32_t moved = 0;
  for (const Step& step : move) {
    for (; moved < step.frames; ++moved) Frame();
    EXPECT_FLOAT_EQ(View().x, step.x) << step.frames;
    EXPECT_FLOAT_EQ(View().y, step.y) << step.frames;
    EXPECT_FLOAT_EQ(View().scale, step.scale) << step.frames;
  }
  EXPECT_TRUE(In<&BracketStateDrawOrder>()) << "the move ends exactly on its target";

  // The draw and the order of appearance: the draw as the bracket model makes
  // it, then one pick per entrant but the player over the slots left.
  const BracketWork before = w;
  const uint32_t seed = *gRandomSeed;
  BracketAssignEntrants();
  const uint32_t order_seed = *gRandomSeed;
  const uint8_t player = w.player_slot;
  w = before;
  *gRandomSeed = order_seed;
  std::vector<int32_t> order, free_slots;
  for (int32_t s = 0; s < 16; ++s)
    if (s != player) free_slots.push_back(s);
  while (!free_slots.empty()) {
    const size_t k = RandomBits(32) % static_cast<uint32_t>(free_slots.size());
    order.push_back(free_slots[k]);
    free_slots.erase(free_slots.begin() + static_cast<std::ptrdiff_t>(k));
  }
  order.push_back(player);
  *gRandomSeed = seed;
  Frame();
  ASSERT_TRUE(In<&BracketStateRevealEntrants>());
  EXPECT_EQ(std::vector<int32_t>(w.entry_order, w.entry_order + 16), order);

  // One entrant every 8 frames, starting with zero width where its record places it.
  for (int32_t k = 0; k < 15; ++k) {
    for (int32_t f = 0; f < 7; ++f) Frame();
    EXPECT_FALSE(Shown(w.entrant_group, order[static_cast<size_t>(k)])) << k;
    Frame();
    ASSERT_TRUE(Shown(w.entrant_group, order[static_cast<size_t>(k)])) << k;
  }
  EXPECT_TRUE(In<&BracketStateRevealPlayer>());
  EXPECT_EQ(FramesUntil<&BracketStateIntroPause>(), 20);
  EXPECT_TRUE(Shown(w.entrant_group, player)) << "the player last, 20 frames after the others";
  EXPECT_EQ(FramesUntil<&BracketViewMoveState>(), 30);
  EXPECT_EQ(LastPlayed(), 11);
  for (int32_t k = 8; k < 16; ++k) EXPECT_EQ(w.nodes[k].state, kBracketReady) << "the first round opens";
  EXPECT_EQ(FramesUntil<&BracketStateBrowse>(), 30);
  const BracketNode& match = w.nodes[8 + player / 2];
  EXPECT_FLOAT_EQ(View().scale, match.focus_scale) << "the overview of the player's match";

  // Browsing: each held frame moves the view by the scroll step within the bracket's extent.
  Frame();
  EXPECT_TRUE(Shown(w.screen_group, 50));
  EXPECT_TRUE(Shown(w.screen_group, 51));
  const float x0 = View().x;
  const float s = View().scale;
  const float x_low = (-320.0f - 480.0f) * s + 960.0f;
  struct Browse {
    uint16_t held;
    int32_t frames;
    float dx;
  };
  const Browse browses[] = {{tn::kButtonRight, 5, -20.0f}, {tn::kButtonLeft, 5, 0.0f}, {tn::kButtonLeft, 3, 12.0f}};
  for (const Browse& b : browses) {
    for (int32_t f = 0; f < b.frames; ++f) FrameWith(0, b.held);
    EXPECT_FLOAT_EQ(View().x, std::max(x0 + b.dx, x_low)) << b.held;
  }
  EXPECT_TRUE(Shown(w.screen_group, 54)) << "the arrow of the side the view can still scroll to";

  // Confirm: the match set-up, the zoom and the cover towards the match.
  ForgetHeard();
  FrameWith(tn::kButtonA);
  ASSERT_TRUE(In<&BracketStateZoomIn>());
  EXPECT_EQ(Played(), std::vector<int32_t>{12});
  EXPECT_EQ(Heard("SceneScreenCSideLoad").size(), 1u);
  EXPECT_EQ(match.state, kBracketChosen);
  const int32_t side = player % 2;
  EXPECT_EQ(gGameState->player_selector, side);
  EXPECT_EQ(gGameState->fighters[side], 5);
  EXPECT_EQ(gGameState->stage_id, 8);
  EXPECT_EQ(gSkillSelection->player[side].skill_count, 3) << "the player's own list";
  EXPECT_EQ(gGameState->side_set_source[side], 2);
  transition_->Reset();
  for (int32_t f = 0; f < 9; ++f) Frame();
  EXPECT_TRUE(transition_->Idle());
  FrameWith(tn::kButtonA);
  EXPECT_TRUE(transition_->Covering());
  EXPECT_EQ(transition_->Record().type, 3);
  EXPECT_EQ(transition_->Record().done_callback, rex::GuestAddressOfFunction<&BracketExitToMatch>());
  EXPECT_EQ(MainUpdate(), kTaskIdle);

  // The cover's end leaves for the match: nothing of the screen stays.
  {
    qvr1::testing::CallsHeard calls_heard(steps_);
    BracketExitToMatch();
  }
  EXPECT_EQ(Heard("AnnounceStart").size(), 1u);
  Frame();
  for (const uint32_t task : qvr1::testing::LiveTaskRecords()) {
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    EXPECT_FALSE((record.group_bits & 8u) != 0 && (record.class_bits & 6u) != 0) << record.name;
  }
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
  EXPECT_EQ(w.screen_group, 0u);
  EXPECT_EQ(w.entrant_group, 0u);
}

}  // namespace

namespace {

// An 8-entrant bracket over the loaded screen, entrant i playing character i
// with its portrait shown, the view at (100, 50) scale 2.
class BracketNodeTest : public BracketVisitTest {
 protected:
  void SetUp() override {
    BracketVisitTest::SetUp();
    gBracketWork->size_index = 0;
    Visit(0, 0);
    RunLoad();
    BracketWork& w = *gBracketWork;
    BracketBuild(0);
    for (int32_t i = 0; i < 8; ++i) {
      w.entrants[i].character = i;
      SpriteCreateIn(w.entrant_group, i, i, 0, 0x30000);
    }
    w.player_slot = 2;
    w.view_x = 100.0f;
    w.view_y = 50.0f;
    w.view_scale = 2.0f;
    draw_ = TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0x6300, 8, 2, "draw");
  }
  struct At {
    float x, y;
  };
  static At OnView(const BracketPoint& p) { return {p.x * 2.0f + 100.0f, p.y * 2.0f + 50.0f}; }
  static At Entrant(int32_t slot) { return {gBracketWork->entrants[slot].x, gBracketWork->entrants[slot].y}; }
  uint32_t draw_ = 0;
};

TEST_F(BracketNodeTest, EachNodeStatePlacesAndAnimatesItsPortraits) {
  BracketWork& w = *gBracketWork;
  BracketNode& node = w.nodes[5];  // entrants 2 (side A) and 3 (side B)
  const At foot_a = OnView(node.anchor_a), foot_b = OnView(node.anchor_b);
  const At bar_a = OnView(node.bar_end_a), bar_b = OnView(node.bar_end_b);
  const At unset{-7.0f, -7.0f};
  struct Case {
    uint8_t state;
    int32_t frames;
    At a, b;  // where entrants 2 and 3 are after the frames; `unset` when not placed
  };
  const Case cases[] = {
      {kBracketSideAKnown, 1, foot_a, unset},
      {kBracketSideBKnown, 1, unset, foot_b},
      {kBracketReady, 1, foot_a, foot_b},
      {kBracketDeciding, 1, bar_a, bar_b},
      {kBracketSideAWon, 1, unset, foot_b},
      {kBracketSideBWon, 1, foot_a, unset},
      {kBracketChosen, 1, foot_a, foot_b},
      {kBracketChosen,
       16,
       {(foot_a.x + bar_a.x) / 2, (foot_a.y + bar_a.y) / 2},
       {(foot_b.x + bar_b.x) / 2, (foot_b.y + bar_b.y) / 2}},
      {kBracketChosen, 40, bar_a, bar_b},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int{c.state} << " frame " << c.frames);
    for (const int32_t slot : {2, 3}) w.entrants[slot].x = w.entrants[slot].y = -7.0f;
    node.state = c.state;
    node.approach = 0.0f;
    for (int32_t f = 0; f < c.frames; ++f)
      BracketLayoutNodes(draw_, BracketNodeAddress(5), rex::GuestAddressOf(&w.nodes[2].anchor_b));
    EXPECT_FLOAT_EQ(Entrant(2).x, c.a.x);
    EXPECT_FLOAT_EQ(Entrant(2).y, c.a.y);
    EXPECT_FLOAT_EQ(Entrant(3).x, c.b.x);
    EXPECT_FLOAT_EQ(Entrant(3).y, c.b.y);
    if (c.a.x != unset.x) {
      EXPECT_FLOAT_EQ(Slot(w.entrant_group, 2).position_x, c.a.x) << "the portrait follows";
    }
  }

  // Decided: the winner slides to where the next match begins and stops
  // there; the loser drops no lower than its limit and fades out.
  node.state = kBracketPlayerAWon;
  rex::Store<int32_t>(draw_ + 48, 0);
  rex::Store<int32_t>(draw_ + 52, 0);
  w.entrants[2].x = bar_a.x + 1.0f;  // not a whole number of slide steps from the target
  const float target = w.nodes[2].anchor_b.x * 2.0f + 100.0f;
  for (int32_t f = 0; f < 200; ++f) {
    BracketNodeAnimDecided(draw_, BracketNodeAddress(5), rex::GuestAddressOf(&w.nodes[2].anchor_b));
    ASSERT_LE(w.entrants[2].x, target) << "never past its target";
    ASSERT_LE(w.entrants[3].y, tn::kDropLimit);
  }
  EXPECT_FLOAT_EQ(w.entrants[2].x, target);
  EXPECT_EQ(Slot(w.entrant_group, 3).colour[3], 0.0f) << "faded out after 60 calls";
  // Both out: a reset draw task's first call gives alpha 1 - 1/60 to both.
  node.state = kBracketBothOut;
  rex::Store<int32_t>(draw_ + 52, 0);
  BracketNodeAnimBothOut(draw_, BracketNodeAddress(5));
  EXPECT_FLOAT_EQ(Slot(w.entrant_group, 2).colour[3], 1.0f - 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Slot(w.entrant_group, 3).colour[3], 1.0f - 1.0f / 60.0f);
}

TEST_F(BracketNodeTest, TheLinesTakeTheColoursOfTheirNodesStates) {
  BracketWork& w = *gBracketWork;
  const uint8_t states[8] = {0, 3, 12, 13, 8, 11, 9, 10};  // nodes 1 to 7
  for (int32_t k = 1; k < 8; ++k) w.nodes[k].state = states[k];
  w.nodes[0].state = kBracketRootWon;
  TakeDrawnBatches();
  BracketDrawLines(0, 0);
  const std::vector<qvr1::testing::DrawnBatch> batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 1u);
  const std::vector<qvr1::testing::DrawnVertex>& v = batches[0].vertices;
  ASSERT_EQ(v.size(), 6u * (1 + 4 * 7)) << "the root line and four segments of each of the seven matches";
  constexpr uint32_t kRed = 0xFFFF0000u, kBlack = 0xFF000000u;
  EXPECT_EQ(v[0].colour, kRed) << "the root line once the final is won";
  // Segments (left leg, left bar, right bar, right leg) in the walk's order:
  // node, left subtree, right subtree; red lies over black.
  struct Node {
    int32_t node;
    bool red[4];
  };
  const Node walk[7] = {{1, {false, false, false, false}}, {2, {true, true, false, false}},
                        {4, {true, false, false, true}},   {5, {false, false, false, false}},
                        {3, {false, false, true, true}},   {6, {true, true, false, false}},
                        {7, {false, false, true, true}}};
  for (int32_t n = 0; n < 7; ++n) {
    for (int32_t seg = 0; seg < 4; ++seg) {
      const qvr1::testing::DrawnVertex& first = v[static_cast<size_t>(6 * (1 + 4 * n + seg))];
      const bool red = walk[n].red[seg];
      EXPECT_EQ(first.colour, red ? kRed : kBlack) << "node " << walk[n].node << " segment " << seg;
      EXPECT_FLOAT_EQ(first.z, red ? tn::kColourLineDepth : tn::kBlackLineDepth);
    }
  }
  struct Paint {
    uint8_t state;
    float phase;
    float legs, bars;
  };
  const Paint paints[] = {{kBracketChosen, 1.0f, 1.0f, 0.0f},  {kBracketChosen, 0.0f, 0.0f, 0.0f},
                          {kBracketChosen, 1.5f, 0.5f, 0.0f},  {kBracketDeciding, 0.3f, 1.0f, 0.0f},
                          {kBracketBothOut, 1.0f, 0.0f, 0.0f}, {kBracketReady, 1.0f, 0.0f, 0.0f}};
  for (const Paint& p : paints) {
    const BracketSegmentColours c = BracketNodeColours(p.state, 0.5f, p.phase);
    EXPECT_FLOAT_EQ(c.colour[0].x, p.legs) << int{p.state} << " " << p.phase;
    EXPECT_FLOAT_EQ(c.colour[3].x, p.legs);
    EXPECT_FLOAT_EQ(c.colour[1].x, p.bars);
    EXPECT_EQ(c.colour[0].w, 0.5f) << "the lines' alpha";
  }
}

}  // namespace

namespace {

TEST_F(BracketNodeTest, TheFocusKeepsTheViewWithinTheBracketAndTheMoveEndsOnItsTarget) {
  BracketWork& w = *gBracketWork;
  w.size_index = 1;  // limits x -320..1280, y -420..420 about the centre 480
  w.view_scale = 0.5f;
  BracketNode& match = w.nodes[5];  // holds the player's slot 2
  struct Case {
    float focus_x, focus_y, scale;
    float x, y;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f, 480.0f, 0.0f},          // inside: x in 160..800, y in -20..420
      {-2000.0f, 900.0f, 1.0f, 800.0f, 420.0f},  // x and y lowered to their upper bounds
      {2000.0f, -900.0f, 1.0f, 160.0f, -20.0f},  // raised to their lower bounds
      {0.0f, 0.0f, -1.0f, 400.0f, 190.0f},       // a negative scale clamps with the view's 0.5: x in 560..400
      {0.0f, 100.0f, 0.0f, 0.0f, 0.0f},          // scale 0: bounds margin..0, the upper wins
  };
  const float nan = std::nanf("");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.focus_x << " " << c.focus_y << " " << c.scale);
    match.focus_x = c.focus_x;
    match.focus_y = c.focus_y;
    match.focus_scale = 1.25f;
    rex::GuestLocal<BracketView> out;
    BracketFocusTarget(out.address(), c.scale);
    EXPECT_FLOAT_EQ(out->x, c.x);
    EXPECT_FLOAT_EQ(out->y, c.y);
    EXPECT_EQ(out->scale, 1.25f) << "the scale is the node's, never clamped";
  }
  match.focus_x = 0.0f;
  match.focus_y = 0.0f;
  rex::GuestLocal<BracketView> with_nan, with_view;
  BracketFocusTarget(with_nan.address(), nan);
  BracketFocusTarget(with_view.address(), 0.5f);
  EXPECT_EQ(with_nan->y, with_view->y) << "not a number takes the view's scale";
  // The close-up's move record: from the view as it is to the focus at the close-up scale.
  rex::GuestLocal<BracketViewMove> zoom;
  zoom->counter = 9;
  BracketZoomPrepare(zoom.address());
  rex::GuestLocal<BracketView> close_up;
  BracketFocusTarget(close_up.address(), tn::kCloseUpScale);
  EXPECT_EQ(zoom->counter, 0);
  EXPECT_EQ(zoom->from.scale, w.view_scale);
  EXPECT_EQ(zoom->to.y, close_up->y);
  EXPECT_EQ(zoom->to.scale, close_up->scale);

  // The move: t = frames / 30, the target exactly on the last frame, then the successor.
  const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0x6200, 8, 2, "move");
  BracketViewMoveStart(task, BracketView{0.0f, 0.0f, 1.0f}, BracketView{30.0f, -60.0f, 2.5f},
                       rex::GuestAddressOfFunction<&BracketStateBrowse>());
  const std::pair<int32_t, BracketView> frames[] = {{1, {1.0f, -2.0f, 1.05f}},
                                                    {15, {15.0f, -30.0f, 1.75f}},
                                                    {29, {29.0f, -58.0f, 2.45f}},
                                                    {30, {30.0f, -60.0f, 2.5f}}};
  int32_t ran = 0;
  for (const auto& [frame, view] : frames) {
    for (; ran < frame; ++ran) BracketViewMoveState(task);
    EXPECT_NEAR(w.view_x, view.x, 1e-4f) << frame;
    EXPECT_NEAR(w.view_y, view.y, 1e-4f) << frame;
    EXPECT_NEAR(w.view_scale, view.scale, 1e-5f) << frame;
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<&BracketStateBrowse>(),
              frame == 30);
  }
  EXPECT_EQ(w.view_x, 30.0f) << "exactly the target";
}

TEST_F(BracketNodeTest, TheAlphaFadesTheBracketAndTheBackdropOnlyBelowItsOwn) {
  BracketWork& w = *gBracketWork;
  BracketCreateFrameSprites();
  for (int32_t i = 0; i < 20; ++i) SpriteCreate(10 + i, 0, 0, 0);
  for (int32_t i = 8; i < 20; ++i) SpriteCreateIn(w.entrant_group, i, 0, 0, 0);
  const auto backdrop_alpha = [&w] {
    return rex::GuestPtr<SpriteLineTask>(Slot(w.screen_group, 0).task)->colour.w.Get();
  };
  BracketSetAlpha(0.8f);
  EXPECT_EQ(w.line_alpha, 0.8f);
  EXPECT_EQ(backdrop_alpha(), tn::kBackdropAlpha) << "not above the backdrop's own alpha";
  EXPECT_EQ(Slot(w.screen_group, 6).colour[3], 0.8f);
  EXPECT_EQ(Slot(w.entrant_group, 7).colour[3], 0.8f);
  EXPECT_NE(Slot(w.entrant_group, 8).colour[3], 0.8f) << "8 entrants: slots 8 and up are left alone";
  EXPECT_NE(Slot(w.screen_group, 18).colour[3], 0.8f);
  BracketSetAlpha(0.25f);
  EXPECT_EQ(backdrop_alpha(), 0.25f);
}

TEST_F(BracketNodeTest, TheApproachAfterTheFinalMovesOnlyThePlayersSide) {
  BracketWork& w = *gBracketWork;
  BracketNode& root = w.nodes[0];
  root.state = kBracketRootWon;
  root.entrant_a = 2;
  root.entrant_b = kBracketNoEntrant;
  root.approach = 1.0f;
  const BracketEntrant before = w.entrants[kBracketEntrants - 1];
  BracketLayout(draw_);
  EXPECT_FLOAT_EQ(w.entrants[2].x, OnView(root.bar_end_a).x);
  EXPECT_EQ(Slot(w.entrant_group, 2).depth, tn::kPlayerDepth);
  EXPECT_EQ(w.entrants[kBracketEntrants - 1].x, before.x) << "no side B, no entrant -1 written";
  // A side A with no entrant is left out too, never entrants[-1].
  root.entrant_a = kBracketNoEntrant;
  root.entrant_b = 3;
  root.approach = 0.0f;
  BracketNodeAnimApproach(draw_, BracketNodeAddress(0));
  EXPECT_FLOAT_EQ(w.entrants[3].x, OnView(root.anchor_b).x);
  EXPECT_EQ(w.player_settled_state, 0) << "the byte before the entrants is untouched";
}

TEST_F(BracketNodeTest, TheResultsLeavingWritesThePlayersCharacterOnlyIntoABattleSide) {
  qvr1::testing::LogCapture log;
  BracketWork& w = *gBracketWork;
  w.player_character = 7;
  struct Case {
    int32_t player;
    int32_t side0, side1;  // the character words afterwards
  };
  const Case cases[] = {{0, 7, -5}, {1, -5, 7}, {2, -5, -5}, {3, -5, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    gGameState->screen_param = c.player;
    gGameState->fighters[0] = -5;
    gGameState->fighters[1] = -5;
    gGameState->variants[0] = 11;
    gGameState->variants[1] = 12;
    ForgetSceneRequests();
    transition_->Reset();
    const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<&ResultStateLeave>(), 0, 0x6200, 8, 2, "leave");
    StreamQueuePush(w.voice_queue, 1400);
    Frame();
    EXPECT_TRUE(SceneRequests().empty()) << "the announcer is still speaking";
    EXPECT_TRUE(transition_->Idle());
    PadRecord& pad = gPadBlock->records[PadGetPort(static_cast<uint32_t>(std::min(c.player, 3)))];
    pad.pressed = 0x1000;  // Y skips
    Frame();
    pad.pressed = 0;
    EXPECT_EQ(SceneRequests(), (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
    ExpectFlowCover(3);
    EXPECT_EQ(gGameState->fighters[0], c.side0);
    EXPECT_EQ(gGameState->fighters[1], c.side1);
    EXPECT_EQ(gGameState->variants[0], 11) << "the variant words are never the players' sides";
    EXPECT_EQ(gGameState->variants[1], 12);
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskIdle);
    TaskKill(task);
    StreamQueueStop(w.voice_queue);
  }
  EXPECT_TRUE(log.Contains("bracket screen: player 2 has no battle side; no character is written"));
}

TEST_F(BracketNodeTest, TheResultsLeaveWithoutAPressOnceTheAnnouncersLinesFail) {
  OpenFailingStreams();
  gGameState->screen_param = 0;
  ForgetSceneRequests();
  const uint32_t task = TaskCreateNamed(rex::GuestAddressOfFunction<&ResultStateLeave>(), 0, 0x6200, 8, 2, "leave");
  for (const uint32_t line : {1400u, 1376u}) StreamQueuePush(gBracketWork->voice_queue, line);
  qvr1::testing::DriveUntil([this] { Frame(); }, [] { return !SceneRequests().empty(); }, "the results' leaving");
  EXPECT_EQ(SceneRequests(), (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
  TaskKill(task);
}

TEST_F(BracketNodeTest, TheAwardsLeavingPostsScene18AndClearsAndReleasesThePopUpOnItsNinetyFifthFrame) {
  // The pop-up's panel and six digits, in a group over the bracket's own sheet.
  const SpriteGroup& sheet = *rex::GuestPtr<SpriteGroup>(gBracketWork->entrant_group);
  const uint32_t popup = SpriteGroupCreate(sheet.texture_set, sheet.sheet, 0, 7, 0x7000);
  *gPointsPopupWork = PointsPopupWork{};
  gPointsPopupWork->group = popup;
  const auto shown = [popup] {
    int32_t count = 0;
    for (int32_t slot = 0; slot < 7; ++slot) count += SpriteGetStateIn(popup, slot) != kSpriteNone;
    return count;
  };
  for (const auto& [size, argument] : std::vector<std::pair<uint8_t, int32_t>>{{1, 0x100}, {2, 0x101}}) {
    SCOPED_TRACE(int{size});
    gBracketWork->size_index = size;
    for (int32_t slot = 0; slot < 7; ++slot) SpriteCreateIn(popup, slot, 0, 0, 0);
    ForgetHeard();
    ForgetSceneRequests();
    transition_->Reset();
    const uint32_t task =
        TaskCreateNamed(rex::GuestAddressOfFunction<&AwardStateLeaveScene18>(), 0, 0x6200, 8, 2, "award");
    Frame();
    EXPECT_EQ(SceneRequests(), (std::vector<std::pair<int32_t, int32_t>>{{18, argument}}));
    ExpectFlowCover(10);
    for (int32_t f = 0; f < 94; ++f) Frame();
    EXPECT_TRUE(Heard("PointsPopupRelease").empty());
    EXPECT_EQ(shown(), 7) << "the pop-up shows until the last frame";
    Frame();
    EXPECT_EQ(shown(), 0) << "the panel and every digit are cleared";
    EXPECT_EQ(Heard("PointsPopupRelease").size(), 1u);
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->update, kTaskIdle);
    TaskKill(task);
  }
  SpriteGroupDestroy(popup);
  *gPointsPopupWork = PointsPopupWork{};
  // The ceremony's fade of the models ends its task and clears the draw task's word.
  BracketWork& w = *gBracketWork;
  rex::GuestPtr<TaskRecord>(w.screen_draw_task)->update = rex::GuestAddressOfFunction<&BracketFadeTask>();
  rex::Store<float>(w.screen_draw_task + 48, 0.0f);
  ForgetHeard();
  for (int32_t f = 0; f < 30; ++f) Frame();
  EXPECT_EQ(Heard("ClearDepthStencil").size(), 60u) << "the scaled models' fade and the task's own, every frame";
  EXPECT_EQ(w.screen_draw_task, 0u);
}

TEST_F(BracketNodeTest, TheMarkerRowHasAFourthMarkerBeyondEightEntrants) {
  BracketWork& w = *gBracketWork;
  for (const uint8_t size : {0, 1, 2}) {
    SCOPED_TRACE(int{size});
    for (int32_t e = 34; e < 40; ++e) SpriteRemove(e);
    BracketMarkerRowCreate(size);
    for (const int32_t e : {34, 35, 36, 37, 39}) EXPECT_TRUE(Shown(w.screen_group, e)) << e;
    EXPECT_EQ(Shown(w.screen_group, 38), size != 0);
    const float x0 = size == 0 ? tn::kMarkerStart8 : tn::kMarkerStart;
    EXPECT_EQ(Slot(w.screen_group, 37).position_x, x0 - 3 * tn::kMarkerStep);
  }
}

TEST_F(BracketNodeTest, AMarkerWhosePartKeyLiesOutsideTheSheetKeepsItsOwnTexture) {
  BracketWork& w = *gBracketWork;
  const auto texture_of = [&](int32_t element) {
    const uint32_t task = SpriteSlotAt(SpriteSlotOf(w.screen_group, element, "bracket test")).task;
    return rex::GuestPtr<SpriteTask>(task)->texture_index.Get();
  };
  SpriteCreate(37, 31, 0, 0);
  const int32_t own = texture_of(37);
  const uint32_t table = rex::GuestPtr<SpriteSheet>(w.screen_sheet)->image_table;
  rex::GuestPtr<ShapeEntry>(table + 37 * sizeof(ShapeEntry))->part_keys = 0xFFFFFF00u;  // marker 37's part image
  for (int32_t e = 34; e < 40; ++e) SpriteRemove(e);
  BracketMarkerRowCreate(0);
  EXPECT_TRUE(Shown(w.screen_group, 37));
  EXPECT_EQ(texture_of(37), own);
}

}  // namespace
