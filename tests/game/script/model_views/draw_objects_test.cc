// The script threads' per-frame draw objects over the model drawing tests'
// recording renderer: model views queued by the post hooks of live threads
// are drawn in one 3D pass, then each object runs once, draws its model and is
// deleted; the instance view's pose blend; which command installs or clears
// which hook and which view; the light query at radius 0.0 and above; the
// draw-flag override of each blend mode; and the single restart of a context
// whose model view meets an empty slot.
#include <gtest/gtest.h>
#include <optional>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/core/tasks/texture_set.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "game/model/light/scene_lights.h"
#include "game/render/state/draw_context.h"
#include "game/render/state/draw_state.h"
#include "game/render/work/system_work.h"
#include "game/script/command_helpers/empty_slot.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/model_views/constants.h"
#include "game/script/model_views/draw_object_commands.h"
#include "game/script/model_views/model_view_create.h"
#include "game/script/model_views/model_view_draw.h"
#include "game/script/model_views/model_view_kinds.h"
#include "game/script/model_views/model_view_pass.h"
#include "game/script/model_views/model_views.h"
#include "game/script/model_views/snapshot_picture_objects.h"
#include "game/script/resources/slot_tables.h"
#include "game/ui/view/view_pass.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/script/command_test_support.h"
#include "tests/game/script/model_views/event_model.h"
#include "tests/game/script/model_views/model_view_draw_fixture.h"
#include "tests/game/script/model_views/pass_block_scratch.h"
#include "tests/game/script/model_views/view_links_noted.h"
#include "tests/game/script/script_fixture.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"

// The method tables of the objects deleted, in order.
std::vector<uint32_t> gDeleted;

// The table word is read before the free, because the object's memory is gone afterwards. gDeleted
// thus keeps the kind of each object in order of deletion; the flags play no part.
void DrawObjectTestDelete(uint32_t object, uint32_t /*flags*/) {
  gDeleted.push_back(rex::GuestPtr<EventObject>(object)->methods);
  MemHeapFree(object);
}
REX_FUNC(DrawObjectTestDelete);

namespace {

using qvr1::testing::EventModel;
using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

using Command = qvr1::testing::ScriptCommand;
using qvr1::testing::StepText;

// A recognisable start value for mode word 0: a draw that overrides the word and gives it back
// ends at 0x1234, which a word merely cleared would not.
constexpr uint32_t kSavedModeWord = 0x1234;
// Far more frames than a test here runs, so a thread's script does not resume in between and only
// its post hook acts.
constexpr int16_t kWaitFrames = 30000;

// Gives the guest address of a host function, the form in which method tables and post hooks hold
// it, so a test can both plant a method and compare a hook.
template <auto Function>
uint32_t AddressOf() {
  return rex::GuestAddressOfFunction<Function>();
}

// Each test starts with one context and one waiting thread. slot_ indexes the context's model
// slots and views, context_ is the address the engine's calls take, and work_ is the thread's work
// area, which the commands are run on.
class DrawObjectsTest : public qvr1::testing::ModelViewDrawTest {
 protected:
  // The base fixture goes first, since the tables, the doubles and the context all live in the
  // guest memory it sets up. The thread is spawned last, when the tables are already patched.
  void SetUp() override {
    ModelViewDrawTest::SetUp();
    noted_.emplace();
    links_.emplace(recorder_);
    gDeleted.clear();
    // The kinds' deleting destructor belongs to the event objects; this one records the kind.
    for (const DrawObjectMethodTable& table : kDrawObjectMethodTables) {
      // The deleting destructor is the first word of a table. The run method at offset 4 is left
      // alone, so frames still run the real drawing code.
      rex::Store<uint32_t>(table.table, AddressOf<&DrawObjectTestDelete>());
    }
    // The picture objects' table is not among the four of the loop above, so it is patched
    // separately to have its deletions recorded too.
    rex::Store<uint32_t>(kPictureObjectMethods, AddressOf<&DrawObjectTestDelete>());
    scratch_.Use();
    recorder_.otherwise = qvr1::testing::kSkip;

    // The returned index is kept and used throughout instead of a fixed 0. As there are two
    // contexts, 1 - slot_ names the other one, which the light test borrows.
    slot_ = ScriptContextAlloc(-1);
    context_ = ScriptContextAddress(slot_);
    work_ = Spawn();
  }
  void TearDown() override {
    // Filled after the base fixture's SetUp, so released before its TearDown.
    links_.reset();
    ModelViewDrawTest::TearDown();
  }

  // The work area of one more thread of the context, which only waits (its post hook runs every frame).
  uint32_t Spawn() {
    // The spawn returns the task's address, and the work area lies at a fixed offset inside the
    // task. Tests that kill a thread subtract the same offset to get the task back.
    const uint32_t work = ScriptTaskSpawn(context_, 0, 0) + kScriptTaskWorkOffset;
    ScriptWorkAt(work).wait = kWaitFrames;
    return work;
  }
  static uint32_t ThreadOf(uint32_t work) { return ScriptWorkAt(work).thread; }
  static uint32_t Run(Command command, uint32_t work, const std::vector<int32_t>& words) {
    return qvr1::testing::RunCommand(command, work, words);
  }
  EventModelSlot& Slot(int32_t m) { return (*gEventModelSlots)[slot_][m]; }
  // The views of both contexts lie in one array, 32 for each: in context 1, model slot 2 has entry
  // 1 * 32 + 2 = 34. The reference reaches guest memory itself, so a write through it changes the
  // view.
  EventModelView& View(int32_t m) { return gEventModelViews->entries[slot_ * kEventModelViewsPerContext + m]; }
  // Slot m holds the model (tracked file, track states and instance).
  void Load(int32_t m, const EventModel& model) {
    model.LoadInto(Slot(m));
    // Gives each model slot a nonzero handle of its own, such as 0x102 for slot 2. The plain
    // handle and data are not filled here; tests that draw a plain view set them.
    Slot(m).tracked_handle = 0x100 + static_cast<uint32_t>(m);
  }
  // Taking the steps also removes them, so a second call hears only what came after the first.
  Steps Heard(const std::vector<std::string>& names) { return qvr1::testing::TakeSteps(recorder_, names); }
  static void Frames(int n = 1) { qvr1::testing::RunFrames(n); }
  // The batches of the views' draws, in order.
  static std::vector<uint32_t> Joined(const std::vector<std::vector<uint32_t>>& draws) {
    std::vector<uint32_t> joined;
    for (const std::vector<uint32_t>& draw : draws) joined.insert(joined.end(), draw.begin(), draw.end());
    return joined;
  }

  qvr1::testing::PassBlockScratch scratch_;
  // Declared ahead of the watch and the sound calls, which take a reference to it as they are
  // built. Members are built in declaration order and destroyed in reverse, so the recorder
  // outlives both.
  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
  std::optional<qvr1::testing::ViewLinksNoted> links_;  // filled once the fixture has set up guest memory
  int32_t slot_ = 0;
  uint32_t context_ = 0;
  uint32_t work_ = 0;
};

TEST_F(DrawObjectsTest, TheImageTablesNameTheRunMethodsOfTheKinds) {
  const uint32_t runs[] = {AddressOf<&EventObjSnapshotRun>(), AddressOf<&EventObjInstanceViewDraw>(),
                           AddressOf<&EventObjTrackedViewDraw>(), AddressOf<&EventObjPlainViewDraw>()};
  // The loop pairs entries by position, so the lengths must agree before it indexes, and runs has
  // to follow the order of the tables.
  ASSERT_EQ(std::size(kDrawObjectMethodTables), std::size(runs));
  for (size_t i = 0; i < std::size(runs); ++i) {
    EXPECT_EQ(kDrawObjectMethodTables[i].run, runs[i]) << std::hex << kDrawObjectMethodTables[i].table;
    // The host's list and the guest table must name the same method. Only the table's first word
    // was replaced in SetUp, so the word at offset 4 is still the image's.
    EXPECT_EQ(rex::Load<uint32_t>(kDrawObjectMethodTables[i].table + 4), runs[i]);
  }
}

// Each kind gets a thread of its own because a thread has a single post hook. The hooks queue one
// object each per frame, in the order the threads were spawned.
TEST_F(DrawObjectsTest, ModelViewsOfQueuedObjectsDrawInOnePassAndEachObjectRunsOnce) {
  const EventModel instance_model(geometry(), "inst", 10), tracked_model(geometry(), "track", 20);
  Load(1, instance_model);
  Load(2, tracked_model);
  // The plain view draws from the plain handle and data alone, so this slot has no track states or
  // instance. It borrows the tracked model's data, whose root is batch 24.
  Slot(3).plain_handle = 0x300;
  Slot(3).plain_data = tracked_model.data;
  const uint32_t tracked_work = Spawn(), plain_work = Spawn();
  // The instance command's words are attach, on and model slot; the tracked and plain commands
  // take just on and model slot.
  Run(EventCmdInstanceViewSet, work_, {0, 1, 1});
  Run(EventCmdTrackedViewSet, tracked_work, {1, 2});
  Run(EventCmdPlainViewSet, plain_work, {1, 3});
  // A view that is only bound stays out of the pass until it is shown. The plain view is shown as
  // well, yet the expected batches have it drawn by its object alone.
  EventModelViewShow(views_, context_, 1, 1);
  EventModelViewShow(views_, context_, 2, 1);
  EventModelViewShow(views_, context_, 3, 1);
  // With first ids 10 and 20, the instance view draws 12, 11, 10, the tracked view 23 and the
  // plain view 24. A frame is therefore 12, 11, 10, 23 from the pass, then 12, 11, 10, 23, 24 from
  // the objects.
  const std::vector<uint32_t>& instance = instance_model.batches().instance;
  const std::vector<uint32_t>& tracked = tracked_model.batches().tracked;
  // The instance and tracked views share the pass, which draws them black; then each object draws its model.
  const std::vector<uint32_t> frame = Joined({instance, tracked, instance, tracked, tracked_model.batches().plain});
  const std::vector<uint32_t> deleted = {kInstanceViewMethods, kTrackedViewMethods, kPlainViewMethods};

  for (int n = 1; n <= 2; ++n) {
    Frames();
    EXPECT_EQ(TakeDrawnIds(), frame) << "one pass, then the objects in the order their threads queued them; frame "
                                     << n;
    // The total grows to 3 and then 6. It must hold before the last three entries are taken, or
    // the range below could start ahead of the vector.
    ASSERT_EQ(gDeleted.size(), 3u * n);
    EXPECT_EQ(std::vector<uint32_t>(gDeleted.end() - 3, gDeleted.end()), deleted);
    EXPECT_EQ(gEventObjectList->task, 0u);
  }

  // Off clears each thread's hook and unbinds its view, so the next frame queues nothing and the
  // deletion total stays at 6.
  Run(EventCmdInstanceViewSet, work_, {0, 0, 1});
  Run(EventCmdTrackedViewSet, tracked_work, {0, 2});
  Run(EventCmdPlainViewSet, plain_work, {0, 3});
  Frames();
  EXPECT_TRUE(TakeDrawn().empty()) << "without queued objects there is no pass";
  EXPECT_EQ(gDeleted.size(), 6u);
}

TEST_F(DrawObjectsTest, TheInstanceViewBlendsThePoseOnlyInFramesWithAMotionStep) {
  struct Case {
    float frames_left;
    std::vector<uint8_t> stepped;  // the stepped flag of each frame
    std::vector<float> weights;    // the weight of each blend towards player A alone
  };
  const EventModel model(geometry(), "inst", 10);
  Load(1, model);
  // With 3 frames left, the first step blends by 1/3 and leaves 2. The next frame has no step, so
  // it neither blends nor counts down; the following steps blend by 1/2 and 1/1. With 0 left, a
  // step takes player A's pose whole, at weight 1.
  const Case cases[] = {
      {0.0f, {1, 1}, {1.0f, 1.0f}},
      {3.0f, {1, 0, 1, 1, 1}, {1.0f / 3.0f, 0.5f, 1.0f, 1.0f}},
  };
  Run(EventCmdInstanceViewSet, work_, {0, 1, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames_left);
    Slot(1).blend_frames = c.frames_left;
    std::vector<float> weights;
    for (const uint8_t stepped : c.stepped) {
      Slot(1).motion_started = stepped;
      // Puts x back to 0 before each frame, so a pose left by the previous frame is not counted as
      // a new blend.
      model.RestPose();
      Frames();
      EXPECT_EQ(Slot(1).motion_started, 0) << "cleared every frame";
      // Player A's nodes stand at x = 1, so the x read here is the weight itself. Zero can mean
      // that no blend ran because no case expects a weight of zero.
      if (model.PoseX() != 0.0f) weights.push_back(model.PoseX());
    }
    EXPECT_EQ(weights, c.weights);
    EXPECT_EQ(Slot(1).blend_frames, 0.0f);
  }
}

TEST_F(DrawObjectsTest, CommandsReplaceTheHookAndOffClearsOnlyItsOwnButAlwaysItsView) {
  const EventModel model(geometry(), "m", 10);
  Load(2, model);
  Load(4, model);
  // Refers to guest memory, so each check below reads what the latest command wrote.
  ScriptTaskWork& work = ScriptWorkAt(work_);
  EXPECT_EQ(Run(EventCmdInstanceViewSet, work_, {1, 1, 2}), 1u);
  EXPECT_EQ(work.post_hook, AddressOf<&EventObjInstanceViewCreate>());
  EXPECT_EQ(work.object_slot, 2);
  EXPECT_EQ(work.attach, 1);
  EXPECT_EQ(View(2).model_slot, rex::GuestAddressOf(&Slot(2)));
  EXPECT_EQ(View(2).kind, kEventViewInstance);

  Run(EventCmdTrackedViewSet, work_, {1, 4});
  EXPECT_EQ(work.post_hook, AddressOf<&EventObjTrackedViewCreate>()) << "one post hook per thread";
  EXPECT_EQ(View(4).kind, kEventViewTrackStates);
  // The off word names model slot 2 while the thread's hook now belongs to the tracked view of
  // slot 4. The hook is compared by kind, but the view is picked by the slot named, so the two can
  // part ways.
  Run(EventCmdInstanceViewSet, work_, {0, 0, 2});
  EXPECT_EQ(work.post_hook, AddressOf<&EventObjTrackedViewCreate>()) << "another kind's hook stays";
  EXPECT_EQ(View(2).model_slot, 0u) << "the named view is unbound all the same";
  EXPECT_NE(View(4).model_slot, 0u);

  // Slot 40 lies past the 32 model slots, yet this command accepts it: the limit checked at the
  // end applies to commands that bind a model view.
  Run(EventCmdSlotObjectSet, work_, {1, 40});
  EXPECT_EQ(work.post_hook, AddressOf<&EventObjSlotCreate>());
  EXPECT_EQ(work.object_slot, 40);
  Run(EventCmdTrackedViewSet, work_, {0, 4});
  EXPECT_EQ(work.post_hook, AddressOf<&EventObjSlotCreate>());
  EXPECT_EQ(View(4).model_slot, 0u);
  Run(EventCmdSlotObjectSet, work_, {0, 40});
  EXPECT_EQ(work.post_hook, 0u);
  // The snapshot hook stays in place as a witness: the refused plain command below must leave it
  // as it is.
  Run(EventCmdSnapshotObjectStart, work_, {});
  EXPECT_EQ(work.post_hook, AddressOf<&EventObjSnapshotCreate>());

  qvr1::testing::LogCapture log;
  Run(EventCmdPlainViewSet, work_, {1, 32});
  EXPECT_TRUE(qvr1::testing::LogHas(log, "model slot 32 does not exist"));
  EXPECT_EQ(work.post_hook, AddressOf<&EventObjSnapshotCreate>()) << "a slot outside 0..31 starts nothing";
}

// No frame runs in this test, so a view that comes unbound was unbound by the kill itself and not
// by drawing.
TEST_F(DrawObjectsTest, AnEndingThreadUnbindsTheViewOfItsModelViewHookOnly) {
  struct Case {
    Command command;
    std::vector<int32_t> on;
    int32_t m;
  };
  const EventModel model(geometry(), "m", 10);
  const Case views[] = {
      {EventCmdInstanceViewSet, {0, 1, 3}, 3}, {EventCmdTrackedViewSet, {1, 4}, 4}, {EventCmdPlainViewSet, {1, 5}, 5}};
  for (const Case& c : views) {
    Load(c.m, model);
    // Every case needs a fresh thread, since the kill ends the one it used.
    const uint32_t work = Spawn();
    Run(c.command, work, c.on);
    ASSERT_NE(View(c.m).model_slot, 0u) << c.m;
    TaskKill(work - kScriptTaskWorkOffset);
    EXPECT_EQ(View(c.m).model_slot, 0u) << "the view of model slot " << c.m;
  }

  Load(4, model);
  Load(5, model);
  const uint32_t other = Spawn();
  Run(EventCmdTrackedViewSet, work_, {1, 4});
  Run(EventCmdPlainViewSet, other, {1, 5});
  // Replaces the plain hook without switching the plain view off, so view 5 stays bound with no
  // hook to match. The kill goes by the hook held at the end, so it leaves that view alone, while
  // work_, still holding its tracked hook, loses view 4.
  Run(EventCmdSlotObjectSet, other, {1, 7});
  TaskKill(other - kScriptTaskWorkOffset);
  EXPECT_NE(View(5).model_slot, 0u) << "the picture hook keeps no view";
  TaskKill(work_ - kScriptTaskWorkOffset);
  EXPECT_EQ(View(4).model_slot, 0u);
}

// Each case runs one frame and compares the shared light set, the camera's light state and the
// view's direction with values worked out by calling the evaluator and the turning function
// directly.
TEST_F(DrawObjectsTest, ARadiusOfZeroSkipsTheLightQueryButStillTurnsTheView) {
  struct Case {
    Command command;
    std::vector<int32_t> on;
    float radius;
    Vec4 position;  // of the light query
  };
  const EventModel model(geometry(), "m", 10);
  Load(6, model);
  // Gives the instance a world matrix with its translation at (5, 6, 7), the point expected for
  // the instance view's query. The tracked view has no such matrix and is expected to query at the
  // origin.
  qvr1::testing::GuestRegion world(sizeof(Matrix44));
  Matrix44& root = *rex::GuestPtr<Matrix44>(world.address());
  root = Matrix44{};
  root.m[12] = 5.0f, root.m[13] = 6.0f, root.m[14] = 7.0f, root.m[15] = 1.0f;
  InstanceAt(model.instance).world = world.address();
  *gVecOrigin = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  // One point light: its direction and weight in the evaluated set tell where the query was made and how far
  // it reached.
  SceneLightPoolInit();
  SceneLight& light = *rex::GuestPtr<SceneLight>(SceneLightAlloc());
  light.type = kSceneLightPoint;
  light.flags = kSceneLightEnabled | kSceneLightFalloffLinear;
  light.position = Vec4{1.0f, -2.0f, 3.0f, 1.0f};
  light.colour = Vec4{0.5f, 0.25f, 1.0f, 1.0f};
  light.falloff_start = 0.0f;
  light.falloff_end = 20.0f;
  // Starts from a nonzero direction, so a set that was left alone can be told from one that was
  // evaluated or cleared.
  SceneLightSet unevaluated{};
  unevaluated.direction[0] = Vec4{3.0f, -2.0f, 4.0f, 0.0f};
  // The direction a view turns to for a light set.
  const uint32_t spare_context = ScriptContextAddress(1 - slot_);
  const auto turned_to = [&](const SceneLightSet& set) {
    *gEventLightSet = set;
    EventModelViewSetDirection(views_, spare_context, 0, gEventLightSet.address());
    return gEventModelViews->entries[(1 - slot_) * kEventModelViewsPerContext].direction;
  };
  const Case cases[] = {
      {EventCmdTrackedViewSet, {1, 6}, 0.0f, {}},
      {EventCmdTrackedViewSet, {1, 6}, 2.5f, {0.0f, 0.0f, 0.0f, 1.0f}},
      {EventCmdPlainViewSet, {1, 6}, 0.0f, {}},
      {EventCmdInstanceViewSet, {0, 1, 6}, 0.0f, {}},
      {EventCmdInstanceViewSet, {0, 1, 6}, 4.0f, {5.0f, 6.0f, 7.0f, 1.0f}},
  };
  Slot(6).plain_handle = 0x600;
  Slot(6).plain_data = model.data;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    Run(c.command, work_, c.on);
    Slot(6).light_radius = c.radius;
    // At radius 0.0 no query is made, so the frame must leave the set exactly as it was before.
    SceneLightSet expected = unevaluated;
    if (c.radius != 0.0f) {
      rex::GuestLocal<LightTarget> query;
      query->position = c.position;
      query->radius = c.radius;
      rex::GuestLocal<SceneLightSet> evaluated;
      SceneLightsEvaluate(evaluated.address(), query.address(), 0);
      expected = *evaluated;
    }
    // Has to come before the starting state is written, because turned_to itself overwrites the
    // shared light set.
    const Vec4 turned = turned_to(expected);
    *gEventLightSet = unevaluated;
    // Mode and colour matrix are cleared, so a value found after the frame was put there by that
    // frame.
    gDrawContext->light_mode = 0;
    gDrawContext->light_color_matrix = Matrix44{};
    Frames();
    EXPECT_EQ(std::memcmp(&*gEventLightSet, &expected, sizeof(SceneLightSet)), 0)
        << "the set is evaluated at the model's point with the slot's radius, over every group";
    if (c.radius == 0.0f) {
      EXPECT_EQ(gDrawContext->light_mode, 0);
    } else {
      EXPECT_EQ(gDrawContext->light_mode, 1) << "the camera's light mode";
      // The set's first light is live: the mode was chosen before the set was applied.
      const Matrix44& live = gDrawContext->light_color_matrix;
      EXPECT_EQ(std::vector<float>({live.m[0], live.m[1], live.m[2]}),
                std::vector<float>({expected.colour[0].x, expected.colour[0].y, expected.colour[0].z}));
      // The matrix was zeroed before the frame, so a black first light would match even if nothing
      // had been applied; this rules that out.
      EXPECT_NE(expected.colour[0].x, 0.0f);
    }
    EXPECT_EQ(std::memcmp(&View(6).direction, &turned, sizeof(Vec4)), 0) << "the view turns towards the light set";
    // The radius 0.0 cases all expect the same direction. Clearing it here keeps one case's result
    // from passing for the next one's.
    View(6).direction = Vec4{};
  }
  // Empties the pool, so the point light does not stay behind after the test.
  SceneLightPoolInit();
}

// The draw state a blend mode's override touches: the flag mask and values, mode word 0 and the global colour.
struct BlendState {
  uint32_t mask, values, mode_word;
  bool slot_colour;  // the global colour is the slot's
  bool operator==(const BlendState&) const = default;
};
// Lets a failed comparison print the state as readable hex fields. It sits in the namespace of
// BlendState, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const BlendState& state) {
  return out << fmt::format("{{mask {:X}, values {:X}, mode word {:X}, slot colour {}}}", state.mask, state.values,
                            state.mode_word, state.slot_colour);
}

TEST_F(DrawObjectsTest, EachBlendModeOverridesItsDrawFlagsAroundTheDraw) {
  struct Case {
    Command command;
    int8_t mode;
    std::vector<uint32_t> drawn;
    BlendState during, after;
  };
  const EventModel model(geometry(), "m", 10);
  Load(1, model);
  Slot(1).plain_handle = 0x100;
  Slot(1).plain_data = model.data;
  Slot(1).colour = Vec4{0.25f, 0.5f, 0.75f, 1.0f};
  // Differs from the slot's colour, so the colour flag turns true only if the draw sets the slot's
  // colour.
  const Vec4 kOtherColour{1.0f, 1.0f, 1.0f, 1.0f};
  const auto now = [this] {
    const Vec4& colour = *gDrawGlobalColor;
    return BlendState{*gDrawFlagMask, *gDrawFlagValues, gDrawModeWords->word[0],
                      std::memcmp(&colour, &Slot(1).colour, sizeof(Vec4)) == 0};
  };
  BlendState during{};
  // Called as parts are drawn, and a later call overwrites an earlier one, so during ends with the
  // state at the last part of the frame.
  SetAtDraw([&] { during = now(); });
  // Every flag comes from the object until a blend mode overrides some.
  constexpr uint32_t kAll = 0xFFFFFFFF;
  // Also the expected outcome for a mode that the view's kind does not handle, such as 5 for the
  // instance view or 3 for the tracked view: neither the flags nor the colour change.
  const BlendState untouched{kAll, 0, kSavedModeWord, false};
  const std::vector<uint32_t>&draw_b = model.batches().instance, &draw_c = model.batches().tracked,
        &draw_d = model.batches().plain;
  // A bit cleared in the mask takes its flag from the values. Instance mode 1 clears bits 8 to 11
  // and supplies 0xA00; mode 3 also clears bit 29, giving 0xDFFFF0FF and 0x20000B00. Tracked and
  // plain views clear only bits 8 to 10. Afterwards the mask is all ones again, so the values left
  // behind have no effect.
  const Case cases[] = {
      {EventCmdInstanceViewSet, 0, draw_b, untouched, untouched},
      {EventCmdInstanceViewSet,
       1,
       draw_b,
       {0xFFFFF0FF, 0xA00, kSavedModeWord, true},
       {kAll, 0xA00, kSavedModeWord, true}},
      {EventCmdInstanceViewSet,
       2,
       draw_b,
       {0xFFFFF0FF, 0xB00, kSavedModeWord, true},
       {kAll, 0xB00, kSavedModeWord, true}},
      {EventCmdInstanceViewSet,
       3,
       draw_b,
       {0xDFFFF0FF, 0x20000B00, 0x0007000D, true},
       {kAll, 0x20000B00, kSavedModeWord, true}},
      {EventCmdInstanceViewSet, 5, draw_b, untouched, untouched},
      {EventCmdTrackedViewSet,
       1,
       draw_c,
       {0xFFFFF8FF, 0x200, kSavedModeWord, true},
       {kAll, 0x200, kSavedModeWord, true}},
      {EventCmdTrackedViewSet, 3, draw_c, untouched, untouched},
      {EventCmdPlainViewSet, 2, draw_d, {0xFFFFF8FF, 0x300, kSavedModeWord, true}, {kAll, 0x300, kSavedModeWord, true}},
      {EventCmdPlainViewSet, -1, draw_d, untouched, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("mode {} of {}", c.mode,
                             c.command == EventCmdInstanceViewSet  ? "B"
                             : c.command == EventCmdTrackedViewSet ? "C"
                                                                   : "D"));
    // The new command replaces the previous case's hook on the same thread. The view is bound but
    // never shown, so the pass adds no batches and the drawn list is the object's alone.
    Run(c.command, work_,
        c.command == EventCmdInstanceViewSet ? std::vector<int32_t>{0, 1, 1} : std::vector<int32_t>{1, 1});
    Slot(1).blend_mode = c.mode;
    *gDrawFlagMask = kAll;
    *gDrawFlagValues = 0;
    gDrawModeWords->word[0] = kSavedModeWord;
    *gDrawGlobalColor = kOtherColour;
    Frames();
    EXPECT_EQ(TakeDrawnIds(), c.drawn) << "the view's model, drawn by the view's kind";
    EXPECT_EQ(during, c.during);
    EXPECT_EQ(now(), c.after) << "the override's flags and the mode word are given back";
  }
}

TEST_F(DrawObjectsTest, TheInstanceViewDrawsUnderItsPlacementAdjustWordAndSwitches) {
  const EventModel model(geometry(), "m", 10);
  Load(1, model);
  EventModelSlot& slot = Slot(1);
  slot.has_placement = 1;
  slot.placement = *gMatrixIdentity;
  slot.placement.m[12] = 3.0f;
  slot.adjust = 0.75f;
  slot.draw_word = 0xABCD;
  // The slot's data: a texture set whose table lies 0x40 past its start.
  qvr1::testing::GuestRegion texture_set(sizeof(TextureSetHeader));
  *rex::GuestPtr<TextureSetHeader>(texture_set.address()) = TextureSetHeader{};
  // The current task section is expected at the set's start plus this offset, so 0x40 tells it
  // apart from the task data address.
  rex::GuestPtr<TextureSetHeader>(texture_set.address())->table_offset = 0x40;
  slot.extra_data = texture_set.address();
  slot.data_param = 9;
  // Attach is 1 here, unlike in the other drawing tests, so the walk of the attachments is
  // expected too.
  Run(EventCmdInstanceViewSet, work_, {1, 1, 1});
  // work() is the base fixture's system work area, not the script thread's work_.
  const SystemWork& system = SystemWorkAt(work());
  struct During {
    float adjust;
    uint32_t word;
    uint8_t draw_switch, global_switch;
    uint32_t task_data, task_param, task_section;
  } during{};
  // These values hold only around the draw, so they are copied while a part is being drawn and
  // compared after the frame.
  SetAtDraw([&] {
    during = {gRenderStateParams->a,
              gRenderStateParams->word,
              system.switches.region_enable_draw,
              system.switches.region_enable_global,
              *gTaskCurData,
              *gTaskCurParam,
              *gTaskCurSection};
  });
  // Noted before the frame, to show that every matrix pushed for the placement has been popped
  // again.
  const int32_t depth = *gMatrixStackDepth;
  // Clears the current task data, so the values seen during the draw can only come from the slot.
  TaskSetCurrentData(0, 0);

  Frames();
  EXPECT_EQ(Heard({"HierDrawD"}), Steps{"HierDrawD " + StepText(model.instance)}) << "the attachments first";
  const std::vector<qvr1::testing::DrawnPart> drawn = TakeDrawn();
  ASSERT_EQ(drawn.size(), model.batches().instance.size());
  EXPECT_EQ(drawn[0].id, model.batches().instance[0]);
  EXPECT_EQ(drawn[0].world[12], 3.0f) << "the model is drawn under the slot's placement";
  EXPECT_EQ(during.task_data, texture_set.address()) << "the slot's data is the current task data as the model draws";
  EXPECT_EQ(during.task_param, 9u);
  EXPECT_EQ(during.task_section, texture_set.address() + 0x40);
  EXPECT_EQ(during.adjust, 0.75f);
  EXPECT_EQ(during.word, 0xABCDu);
  EXPECT_EQ(during.draw_switch, 1) << "the view is still loading";
  EXPECT_EQ(during.global_switch, 0);
  EXPECT_EQ(*gMatrixStackDepth, depth);
  EXPECT_EQ(gRenderStateParams->a, 0.0f);
  EXPECT_EQ(system.switches.region_enable_draw, 0);

  // Once shown, the view is drawn by the pass as well. The object draws after the pass, so during
  // still ends with the values of the object's own draw.
  EventModelViewShow(views_, context_, 1, 1);
  Frames();
  EXPECT_EQ(during.draw_switch, 0);
  EXPECT_EQ(during.global_switch, 1) << "the view is shown";
  EXPECT_EQ(system.switches.region_enable_global, 0);
}

// Model slot 8 is never loaded, so the post hook meets it empty in the first frame. The thread
// ends and a new one starts at the restart address with no hook, which is why later frames do not
// meet the empty slot again.
TEST_F(DrawObjectsTest, AModelViewOnAnEmptySlotRestartsTheContextOnce) {
  Run(EventCmdTrackedViewSet, work_, {1, 8});
  const uint32_t old_task = work_ - kScriptTaskWorkOffset;
  Frames();
  EXPECT_EQ(Heard({"TransitionStartCoverSound"}).size(), 1u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(old_task)->update, kTaskDead);
  EXPECT_EQ(View(8).model_slot, 0u) << "the ended thread unbinds its view";
  const uint32_t restarted = qvr1::testing::ScriptTaskOf(slot_, 0);
  // The address is used to reach the new thread's work area, so the test stops here if there is
  // none.
  ASSERT_NE(restarted, 0u);
  EXPECT_EQ(ScriptThreadAt(ScriptWorkAt(restarted + kScriptTaskWorkOffset).thread).v[kRegStartPc],
            kEmptySlotRestartAddress);
  EXPECT_EQ(ScriptWorkAt(restarted + kScriptTaskWorkOffset).post_hook, 0u);
  EXPECT_EQ(gEventObjectList->count, 0);

  Frames(3);
  EXPECT_TRUE(Heard({"TransitionStartCoverSound"}).empty()) << "the screen is covered once";
}

// Calls the create function directly instead of through a post hook. It returns 5 and leaves the
// restart address in v[0] and 0 in v[1], and the calling thread is not ended by the call.
TEST_F(DrawObjectsTest, AnEmptySlotMetAsACommandRestartsThroughItsResult) {
  const uint32_t thread = ThreadOf(work_);
  EXPECT_EQ(EventObjPlainViewCreate(work_, thread), 5u);
  EXPECT_EQ(ScriptThreadAt(thread).v[0], kEmptySlotRestartAddress);
  EXPECT_EQ(ScriptThreadAt(thread).v[1], 0u);
  EXPECT_EQ(Heard({"TransitionStartCoverSound"}).size(), 1u);
  EXPECT_EQ(gEventObjectList->count, 0) << "nothing is queued";
}

TEST_F(DrawObjectsTest, SnapshotAndPictureObjectsQueueEveryFrameWithTheirTables) {
  const EventModel model(geometry(), "m", 10);
  Load(0, model);
  EXPECT_EQ(EventObjSnapshotCreate(work_, ThreadOf(work_)), 0u);
  EXPECT_EQ(EventObjSlotCreate(work_, ThreadOf(work_)), 1u);
  ASSERT_EQ(gEventObjectList->count, 2);
  EXPECT_EQ(rex::GuestPtr<EventObject>(gEventObjectList->entries[0])->methods, kSnapshotObjectMethods);
  EXPECT_EQ(rex::GuestPtr<EventObject>(gEventObjectList->entries[1])->methods, kPictureObjectMethods);
  // Removes the two objects queued by hand, so the frames below start from an empty list.
  EventObjectListDestroyAll(gEventObjectList.address());

  Run(EventCmdSnapshotObjectStart, work_, {});
  // The guest address of the views' own matrix, which the pass sets as the target's view; finding
  // it there proves that the pass ran.
  const uint32_t view = views_ + static_cast<uint32_t>(offsetof(EventModelViews, view_matrix));
  for (int n = 1; n <= 2; ++n) {
    // Clears the target before each frame, so the second frame cannot pass on what the first one
    // left. No model view is bound here: the snapshot object alone brings the pass about.
    ViewSetTarget(0, 0);
    Frames();
    EXPECT_EQ(uint32_t{*gViewTargetView}, view) << "the snapshot object gives every frame its pass";
  }
}

}  // namespace
