// The screen and stage event object kinds: the commands and hooks that queue
// their objects (the fading screen copy's frames and pause, the texture
// scroll's hook, the post-hook kinds), their run methods as the device and
// the render state received them (the copy's alpha, the mask polygon and its
// bound, the scroll's wrap into [0, 1)), the depth range and the stage
// effect commands over the scene flow's module words.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_state.h"
#include "game/render/state/render_state_block.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/script/clock/time_cursor.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/event_objects/event_object_delete.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/event_objects/event_views.h"
#include "game/script/screen/constants.h"
#include "game/script/screen/depth_range.h"
#include "game/script/screen/screen_draws.h"
#include "game/script/screen/screen_kinds.h"
#include "game/script/screen/screen_objects.h"
#include "game/script/screen/stage_effects.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/script/command_test_support.h"
#include "tests/game/script/model_views/view_links_noted.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {
namespace {

// The alpha byte the render core packs for an alpha.
uint32_t PackedAlpha(float alpha) {
  // ColorPackArgb reads its colour from guest memory, so the vector needs a guest address.
  // Expected values go through the same packing as the drawn ones, so the tests need not know how
  // an alpha is rounded to a byte.
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.0f, 0.0f, 0.0f, alpha};
  return ColorPackArgb(colour.address()) >> 24;
}

// Calls commands and hooks directly on a spawned script task's work, with no script running. A
// test plays a frame by calling the hook itself and then RunObjects, which runs what was queued.
// State left in the work and the thread carries over to the next call.
class ScreenObjectsTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    WriteScriptTestImage();
    // The mask polygon's expected view is computed from this centre.
    rex::Store<float>(kEventViewCentreStartAddress, kCentre);
    PoolCreate(64 * 1024);
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    ScriptContextAlloc(-1);
    slot_ = ScriptContextAlloc(-1);  // context 1, so that context 0's byte shows what must not change
    // The spawned task's work lies at a fixed offset from the task, and the work names its thread.
    // Both are kept as guest addresses and turned into references at each use.
    work_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
    // The image's tables name the registered run methods.
    const std::pair<uint32_t, uint32_t> runs[] = {
        {kScreenCopyMethods, rex::GuestAddressOfFunction<&EventObjScreenCopyDraw>()},
        {kScreenCopyFadeMethods, rex::GuestAddressOfFunction<&EventObjScreenCopyFadeDraw>()},
        {kMaskPolygonMethods, rex::GuestAddressOfFunction<&EventObjMaskPolygonDraw>()},
        {kTextureScrollMethods, rex::GuestAddressOfFunction<&EventObjTextureScrollRun>()},
        {kStageEffectMethods, rex::GuestAddressOfFunction<&EventObjStageEffectDraw>()},
        {kStageEffectLayersMethods, rex::GuestAddressOfFunction<&EventObjStageEffectLayersDraw>()},
        {kScreenFadeMethods, rex::GuestAddressOfFunction<&EventObjScreenFadeDraw>()},
        {kViewportMethods, rex::GuestAddressOfFunction<&EventObjViewportDraw>()},
    };
    // A method table is an array of 4-byte function addresses. A wrong entry would make every
    // later draw check meaningless, and a fatal failure in SetUp keeps the test body from running.
    for (const auto& [table, run] : runs) {
      ASSERT_EQ(rex::Load<uint32_t>(table + 4 * kEventObjectRun), run) << table;
      ASSERT_EQ(rex::Load<uint32_t>(table + 4 * kEventObjectDelete), rex::GuestAddressOfFunction<&EventObjectDelete>());
    }
  }

  // Calls the command or hook with the words pushed so that the first is word 0.
  uint32_t Call(ScriptCommand command, std::initializer_list<uint32_t> words = {}) {
    // The words keep their bits in the change to signed, so floats can be passed through Bits.
    return RunCommand(command, work_, std::vector<int32_t>(words.begin(), words.end()));
  }
  // Runs the frame's queued objects; what reached the device.
  std::vector<DrawnBatch> RunObjects() {
    // The reset after the run empties the list, so the next frame runs only its own objects and a
    // test can expect a count of exactly 1.
    EventObjectListRun(gEventObjectList.address());
    EventObjectListReset(gEventObjectList.address());
    return TakeDrawnBatches();
  }
  ScriptTaskWork& Work() { return ScriptWorkAt(work_); }
  void Pause(bool paused) {
    ScriptContextAt(ScriptContextAddress(slot_)).state = paused ? kScriptStatePaused : kScriptStateRunning;
  }
  TextureScrollBlock& Scroll() { return ThreadOwnBlock<TextureScrollBlock>(thread_); }
  // The alpha byte of a drawn screen copy (all its vertices have one colour).
  static uint32_t CopyAlpha(const std::vector<DrawnBatch>& batches) {
    // A function that returns a value cannot use ASSERT, so a missing draw is noted here and
    // answered with a number no alpha byte can equal, which fails the caller's comparison too.
    EXPECT_EQ(batches.size(), 1u);
    if (batches.empty() || batches[0].vertices.empty()) return 0xFFFFFFFF;
    for (const DrawnVertex& v : batches[0].vertices) EXPECT_EQ(v.colour, batches[0].vertices[0].colour);
    return batches[0].vertices[0].colour >> 24;
  }

  static constexpr float kCentre = 0.5f;
  int32_t slot_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;
};

// The command queues the first copy and the hook the following ones, so a count of n takes n + 1
// calls: n that wait and one that lets the script go on. For a count of 0 the command itself goes
// on at once.
TEST_F(ScreenObjectsTest, ScreenCopyFadeQueuesOneFadingCopyPerFrameOfItsCount) {
  struct Case {
    int32_t frames;
    std::vector<float> alphas;  // the copies' alphas, frame by frame
  };
  const float two_thirds = 2.0f / 3.0f;
  // With c frames left, the alpha is ((c - 1) / c) cubed. A count of 4 gives (3/4)^3 = 0.421875,
  // then (2/3)^3, (1/2)^3 = 0.125 and 0; a count of 2 starts at 0.125.
  const Case cases[] = {
      {0, {}},
      {2, {0.125f, 0.0f}},
      {4, {0.421875f, two_thirds * two_thirds * two_thirds, 0.125f, 0.0f}},
  };
  for (const Case& c : cases) {
    // All cases share one thread. Clearing the mark makes the cursor start afresh, so the last
    // case reads 4 and not 2 + 4 = 6.
    ThreadOwnBlock<ScriptThreadTimeBlock>(thread_).cursor_set = 0;
    uint32_t result = Call(EventCmdScreenCopyFade, {static_cast<uint32_t>(c.frames)});
    EXPECT_EQ(ThreadOwnBlock<ScriptThreadTimeBlock>(thread_).cursor, c.frames) << "the time cursor moves by the count";
    for (float alpha : c.alphas) {
      EXPECT_EQ(result, kScriptWaitResume) << c.frames;
      EXPECT_EQ(gEventObjectList->count, 1);
      EXPECT_EQ(CopyAlpha(RunObjects()), PackedAlpha(alpha)) << c.frames << " alpha " << alpha;
      // This is the next frame's call. After the last alpha it is the one that finds no frames
      // left, and its result is checked below the loop.
      result = Call(EventObjScreenCopyFadeCreate);
    }
    EXPECT_EQ(result, kScriptContinue) << c.frames << ": the script goes on in frame count + 1";
    EXPECT_EQ(Work().pre_hook_b, 0u);
    EXPECT_EQ(gEventObjectList->count, 0) << "the last frame queues no copy";
    EXPECT_EQ(RunObjects().size(), 0u);
  }
}

// Of the count of 2 the command's own frame uses one, which leaves the counter at 1 through the
// pause. The first frame after it therefore draws with alpha (0/1)^3 = 0, and the one after that
// ends the fade.
TEST_F(ScreenObjectsTest, APausedScreenCopyFadeStandsStillOpaqueAndStillQueuesACopy) {
  EXPECT_EQ(Call(EventCmdScreenCopyFade, {2}), kScriptWaitResume);
  RunObjects();
  Pause(true);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(Call(EventObjScreenCopyFadeCreate), kScriptWaitResume);
    EXPECT_EQ(CopyAlpha(RunObjects()), 255u) << "fully opaque while paused";
    EXPECT_EQ(Work().counter, 1);
  }
  Pause(false);
  EXPECT_EQ(Call(EventObjScreenCopyFadeCreate), kScriptWaitResume);
  EXPECT_EQ(CopyAlpha(RunObjects()), 0u);
  EXPECT_EQ(Call(EventObjScreenCopyFadeCreate), kScriptContinue);
}

TEST_F(ScreenObjectsTest, ScreenCopyIsTintedByItsFourColourWords) {
  EXPECT_EQ(Call(EventObjScreenCopyCreate, {Bits(0.5f), Bits(0.0f), Bits(1.0f), Bits(1.0f)}), kScriptContinue);
  const std::vector<DrawnBatch> batches = RunObjects();
  ASSERT_EQ(batches.size(), 1u);
  // The colour check below indexes the first vertex, so an empty batch has to stop the test here.
  ASSERT_FALSE(batches[0].vertices.empty());
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{1.0f, 1.0f, 0.0f, 0.5f};  // red word 3, green 2, blue 1, alpha 0
  EXPECT_EQ(batches[0].vertices[0].colour, ColorPackArgb(colour.address()));
}

TEST_F(ScreenObjectsTest, MaskPolygonDrawsItsVerticesAtTheFarDistanceWithinTheStackCopy) {
  // A value the pushed words do not contain, so a z of 40 can only have come from the view.
  gEventViewParams->far_distance = 40.0f;
  *gDrawModeWords = DrawModeWords{{0x1234, 0x5678}};
  LogCapture log;
  struct Case {
    int32_t count;
    size_t vertices;  // 0: nothing drawn
  };
  // Three vertices are the least that draw and 31 the most. Counts of 2 and -1 draw nothing, and
  // 32 is the first one over the bound.
  for (const Case& c : {Case{3, 3}, Case{2, 0}, Case{-1, 0}, Case{kMaskPolygonMaxVertices, 31}, Case{32, 0}}) {
    // Vertex j at x = 10 j, y = -j; the view point after them.
    std::vector<uint32_t> words{static_cast<uint32_t>(c.count)};
    // Each vertex takes two words, y before x: vertex 2 is word 3 = -2 and word 4 = 20. Thirty
    // vertices fill words 1 to 60, and the two zeros after them are words 61 and 62.
    for (int32_t j = 1; j <= 30; ++j) {
      words.push_back(Bits(static_cast<float>(-j)));
      words.push_back(Bits(static_cast<float>(10 * j)));
    }
    words.push_back(0);
    words.push_back(0);
    ScriptThread& thread = ScriptThreadAt(thread_);
    // The object is created straight from its method table, not through a command, so the words
    // are pushed by hand, last one first, to leave the count on top as word 0.
    for (auto word = words.rbegin(); word != words.rend(); ++word) ScriptPushWord(thread, *word);
    EventObjectCreate(work_, thread_, kMaskPolygonMethods);  // the view step is the command's; see below
    // The words must be on the stack while the object is created and are popped before it runs.
    // Without the pops each case would leave 63 words behind.
    for (size_t i = 0; i < words.size(); ++i) ScriptPopWord(thread);
    const std::vector<DrawnBatch> batches = RunObjects();
    if (c.vertices == 0) {
      EXPECT_TRUE(batches.empty()) << c.count;
      continue;
    }
    ASSERT_EQ(batches.size(), 1u) << c.count;
    const std::vector<DrawnVertex>& v = batches[0].vertices;
    ASSERT_EQ(v.size(), c.vertices);
    EXPECT_EQ(v[0].z, 40.0f);
    // With 31 vertices the last one takes words 61 and 62, the two zeros, and does not follow the
    // pattern of the others, so the comparison stops at 30.
    for (size_t j = 1; j <= std::min<size_t>(c.vertices, 30); ++j) {
      EXPECT_EQ(v[j - 1].x, 10.0f * j) << "x is word 2j";
      EXPECT_EQ(v[j - 1].y, -1.0f * j) << "y is word 2j - 1";
    }
    EXPECT_EQ(gDrawModeWords->word[0], 0x1234u) << "the mode words are put back";
    EXPECT_EQ(gDrawModeWords->word[1], 0x1234u);
  }
  // The capture covers the whole loop; the count in the prefix ties the line to the last case.
  EXPECT_TRUE(log.ContainsPrefix("a mask polygon of 32 vertices refused"));
}

TEST_F(ScreenObjectsTest, MaskPolygonCommandMovesTheEventViewToItsViewPoint) {
  // The recorder is declared before the double that refers to it, so it is destroyed after it.
  StepRecorder recorder;
  const qvr1::testing::ViewLinksNoted links{recorder};
  // An odd width shows that the half is taken in whole pixels: 641 / 2 counts as 320 in the
  // expected offset below.
  gScreenState->width_int = 641;
  gScreenState->height_int = 480;
  // n = 3: vertices in words 1-6, the view point y word 7, x word 8.
  EXPECT_EQ(Call(EventObjMaskPolygonCreate, {3, 0, 0, 0, 0, 0, 0, Bits(0.25f), Bits(2.0f)}), kScriptContinue);
  EXPECT_EQ(gEventObjectList->count, 1);
  const float a = 641.0f * kTestMaskViewScaleX;
  const float b = kCentre - 320.0f;
  const float c = 480.0f * kTestMaskViewScaleY;
  const float d = kCentre - 240.0f;
  // The view point is scaled and then offset: x is 2.0 * a + b, y is 0.25 * c + d. The product and
  // sum are formed in double and rounded to float once at the end, since the comparison is exact
  // and rounding twice could differ in the last bit.
  EXPECT_EQ(gEventViewParams->inputs_b[0], static_cast<float>(static_cast<double>(a) * 2.0 + b));
  EXPECT_EQ(gEventViewParams->inputs_b[1], static_cast<float>(static_cast<double>(c) * 0.25 + d));
  EXPECT_EQ(recorder.ArgumentsOf("LightSetApply"), (std::vector<StepValue>{gEventViewParams.address(), 0.0f, 0.0f}));
}

TEST_F(ScreenObjectsTest, TextureScrollWrapsIntoTheUnitAndReachesTheDrawsRenderState) {
  struct Case {
    float position, step, expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The sum of position and step is moved by whole units into [0, 1): 0.5 + 3.0 = 3.5 becomes 0.5,
  // and -2.5 becomes 0.5 after adding 3. The first expected value is written as float arithmetic
  // because 0.15f need not have the same bits.
  const Case cases[] = {
      {0.9f, 0.25f, (0.9f + 0.25f) - 1.0f},
      {-0.25f, 0.0f, 0.75f},
      {0.5f, 3.0f, 0.5f},
      {-2.5f, 0.0f, 0.5f},
      {-1e-10f, 0.0f, 0.0f},  // rounds up to 1.0, then steps down to 0
      {0.5f, inf, 0.0f},      // no whole number of steps moves it
      {0.5f, std::nanf(""), 0.0f},
  };
  for (const Case& c : cases) {
    // The block is filled by hand because the command starts at (0, 0) and could not give
    // positions such as -2.5. The second axis moves from 0 by 0.25 in each case, so a bad value in
    // u must not spoil v.
    Work().scroll_count = 5;
    Scroll() = TextureScrollBlock{{}, c.position, 0.0f, c.step, 0.25f};
    Call(EventObjTextureScrollCreate);
    RunObjects();
    EXPECT_EQ(Scroll().u, c.expected) << c.position << " + " << c.step;
    EXPECT_EQ(Scroll().v, 0.25f);
    EXPECT_EQ(Work().scroll_count, 4);
    rex::GuestLocal<RenderStateBlock> block;
    // Built after the objects ran, so that it picks up the scroll they left.
    RenderStateBuild(block.address(), 2u << 22, 0, 0, 0, 0);
    EXPECT_EQ(block->effect_param_a, c.expected) << "the draw's scroll u";
    EXPECT_EQ(block->effect_param_b, 0.25f);
  }
}

TEST_F(ScreenObjectsTest, TextureScrollRunsForItsFramesAndFreezesWhilePaused) {
  // The step words come v first: word 0 is the v step 0.5, word 1 the u step 0.25, and word 2 the
  // frame count.
  EXPECT_EQ(Call(EventCmdTextureScrollSet, {Bits(0.5f), Bits(0.25f), 2}), kScriptContinue);
  const uint32_t hook = rex::GuestAddressOfFunction<&EventObjTextureScrollCreate>();
  EXPECT_EQ(Work().pre_hook_a, hook);
  EXPECT_EQ(gEventObjectList->count, 1) << "the command queues the first frame's object";
  RunObjects();
  EXPECT_EQ(*gTextureScrollU, 0.25f);
  EXPECT_EQ(*gTextureScrollV, 0.5f);

  Pause(true);
  Call(EventObjTextureScrollCreate);
  RunObjects();
  EXPECT_EQ(Work().scroll_count, 1) << "a pause does not count";
  *gTextureScrollU = 9.0f;
  // The 9.0 written above stands for another user of the shared scroll. The paused object must
  // replace it with the thread's own 0.25 without taking a step.
  Call(EventObjTextureScrollCreate);
  RunObjects();
  EXPECT_EQ(*gTextureScrollU, 0.25f) << "the stored pair is handed on while paused";

  Pause(false);
  Call(EventObjTextureScrollCreate);
  RunObjects();
  // The second counted frame: u goes from 0.25 to 0.5, while v reaches 0.5 + 0.5 = 1.0 and wraps
  // to 0.
  EXPECT_EQ(Scroll().u, 0.5f);
  EXPECT_EQ(Scroll().v, 0.0f);
  EXPECT_EQ(Work().scroll_count, 0);
  Call(EventObjTextureScrollCreate);
  EXPECT_EQ(Work().pre_hook_a, 0u) << "no frames left: the hook removes itself";
  EXPECT_EQ(gEventObjectList->count, 0);

  // Count 0 removes only the scroll's own hook; a new count starts again from (0, 0).
  Work().pre_hook_a = 0x82001234;
  // The foreign hook is only compared here and not called, so a plain number will do for it.
  Call(EventCmdTextureScrollSet, {0, 0, 0});
  EXPECT_EQ(Work().pre_hook_a, 0x82001234u);
  Call(EventCmdTextureScrollSet, {Bits(0.5f), Bits(0.25f), 3});
  RunObjects();
  // One step from zero; going on from the old position 0.5 would give 0.75.
  EXPECT_EQ(Scroll().u, 0.25f);
  // Two of the three frames are still to come, so count 0 also ends a scroll that is under way.
  Call(EventCmdTextureScrollSet, {0, 0, 0});
  EXPECT_EQ(Work().pre_hook_a, 0u);
}

TEST_F(ScreenObjectsTest, DepthRangeStoresProjectedDepthsOnceUntilTheHookChanges) {
  // A positive distance d is stored as factor_a / d + factor_b, cut toward zero: -100 / 8 + 50.5 =
  // 38, and -100 / 4 + 50.5 = 25.5 gives 25. The negative distance takes the near depth instead.
  gViewCurrent->depth_factor_a = -100.0f;
  gViewCurrent->depth_factor_b = 50.5f;
  gViewCurrent->near_depth = -7.0f;
  EXPECT_EQ(Call(EventCmdDepthRangeSet, {Bits(4.0f), Bits(-1.0f), Bits(8.0f), Bits(1.0f)}), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_a, rex::GuestAddressOfFunction<&EventHookDepthRange>());
  const DepthRangeBlock& range = ThreadOwnBlock<DepthRangeBlock>(thread_);
  // Word 3 (1.0) first: -100 + 50.5 = -49.5 -> -49; word 2 (8.0): 38; word 1 (-1.0): the near depth; word 0 (4.0): 25.
  EXPECT_EQ(std::vector<int32_t>(range.depths, range.depths + 4), (std::vector<int32_t>{-49, 38, -7, 25}));
  // Distance 2.0 would give -50 + 50.5 = 0.5, stored as 0. The first value stays -49 because the
  // depth range hook is already in place.
  Call(EventCmdDepthRangeSet, {Bits(2.0f), Bits(2.0f), Bits(2.0f), Bits(2.0f)});
  EXPECT_EQ(range.depths[0], -49) << "a second call changes nothing";
}

TEST_F(ScreenObjectsTest, StageEffectsLoadHoldsAFrameAndMarksTheContextOnceIn) {
  StepRecorder recorder;
  StepWatchScope watch{recorder};
  SoundCallsNoted sound_calls{recorder};
  const qvr1::testing::ModuleCallsNoted noted;
  int32_t loaded = 0;
  recorder.stand_ins["EffectStageLoadCheck"] = [&](StepArguments) -> std::optional<StepValue> { return loaded; };
  EXPECT_EQ(Call(EventCmdStageEffectLoad, {7}), kScriptWaitResume) << "even when the data is already in";
  EXPECT_EQ(recorder.ArgumentsOf("EffectStageRequest"), (std::vector<StepValue>{int32_t{7}}));
  const uint32_t hook = rex::GuestAddressOfFunction<&EventHookStageEffectWait>();
  EXPECT_EQ(Work().pre_hook_b, hook);
  // While the check answers 0 the hook keeps the script waiting and leaves the context's flag
  // alone. The first call after it answers 1 sets the flag, removes the hook and lets the script
  // go on in that same call.
  EXPECT_EQ(Call(EventHookStageEffectWait), kScriptWaitResume);
  EXPECT_EQ((*gEventStageFxFlags)[slot_], 0);
  loaded = 1;
  EXPECT_EQ(Call(EventHookStageEffectWait), kScriptContinue);
  EXPECT_EQ(Work().pre_hook_b, 0u);
  EXPECT_EQ((*gEventStageFxFlags)[slot_], 1);
  // The flags are indexed by context. The slot is 1, so this is context 0, which must stay
  // unmarked.
  EXPECT_EQ((*gEventStageFxFlags)[1 - slot_], 0);

  // Forgets the loading steps, so the names below are those of start and release alone. Start
  // makes the first two calls, install before start, and release makes the third.
  recorder.heard.clear();
  EXPECT_EQ(Call(EventCmdStageEffectStart), kScriptContinue);
  EXPECT_EQ(Call(EventCmdStageEffectRelease), kScriptContinue);
  EXPECT_EQ(recorder.Names(), (Steps{"EffectStageInstall", "EffectSystemStart", "EffectSystemRelease"}));
  EXPECT_EQ(recorder.ArgumentsOf("EffectSystemStart"), (std::vector<StepValue>{int32_t{1}}));
}

TEST_F(ScreenObjectsTest, StageEffectKindsDrawEachFrameAndFreezeTheUpdateWhilePaused) {
  StepRecorder recorder;
  StepWatchScope watch{recorder};
  SoundCallsNoted sound_calls{recorder};
  const qvr1::testing::ModuleCallsNoted noted;
  // Keeps only the effect steps, since the recorder may hear other calls while objects run, and
  // clears the record so that each use returns the steps since the last one.
  const auto effect_steps = [&] {
    Steps names;
    for (const std::string& name : recorder.Names()) {
      if (name.rfind("Effect", 0) == 0) names.push_back(name);
    }
    recorder.heard.clear();
    return names;
  };
  Call(EventCmdStageEffectObjectSet, {1});
  EXPECT_EQ(Work().post_hook, rex::GuestAddressOfFunction<&EventObjStageEffectCreate>());
  EXPECT_EQ(Call(EventObjStageEffectCreate), 0u);
  // Called directly to put a layers object in the same frame; the post hook still belongs to the
  // other kind.
  Call(EventObjStageEffectLayersCreate);
  RunObjects();
  EXPECT_EQ(effect_steps(),
            (Steps{"EffectTasksUpdate", "EffectFrameBegin", "EffectTasksDrawMain", "EffectTasksDrawLayers"}));
  Pause(true);
  Call(EventObjStageEffectCreate);
  RunObjects();
  // The paused frame still begins and draws, and only the update is absent. The layers object was
  // not queued again, so its draw is absent as well.
  EXPECT_EQ(effect_steps(), (Steps{"EffectFrameBegin", "EffectTasksDrawMain"}));

  // Off removes only the command's own kind.
  const uint32_t layers = rex::GuestAddressOfFunction<&EventObjStageEffectLayersCreate>();
  // Both kinds share the one post hook, so turning the layers on replaces the stage effect's hook.
  // The off command that follows then finds a hook that is not its own and leaves it.
  Call(EventCmdStageEffectLayersSet, {1});
  EXPECT_EQ(Work().post_hook, layers);
  Call(EventCmdStageEffectObjectSet, {0});
  EXPECT_EQ(Work().post_hook, layers);
  Call(EventCmdStageEffectLayersSet, {0});
  EXPECT_EQ(Work().post_hook, 0u);
}

TEST_F(ScreenObjectsTest, ScreenFadeAndViewportObjectsPassTheirConvertedWords) {
  LogCapture log;
  gViewCurrent->depth_factor_a = 0.0f;
  gViewCurrent->depth_factor_b = 100.0f;
  Call(EventObjScreenFadeCreate, {Bits(3.0f), 1, 2, 3, 4});
  RunObjects();
  // The log line is the sign that the queued fade object ran.
  EXPECT_TRUE(log.ContainsPrefix("screen fade with colour mode")) << "the renderer's fade clears no colour";

  // The render core takes the four floats as the corners of the scissor, in output pixels (here one per unit).
  gScreenState->use_virtual_size = 0;
  *gFrameDisplayWidth = 640.0f;
  *gFrameDisplayHeight = 480.0f;
  // The same size as the frame's, which keeps the scale at 1, so the words reach the scissor
  // unchanged.
  render().display_width = 640;
  render().display_height = 480;
  Call(EventObjViewportCreate, {120, 160, 10, 20});
  RunObjects();
  const sdk::gpu::GpuRect& r = rex::GuestPtr<sdk::gpu::GpuDevice>(device_)->applied_scissor;
  // The right edge is 160, word 1 itself, and not 20 + 160 = 180.
  EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{20, 10, 160, 120}))
      << "x word 3, y word 2, width word 1, height word 0";
}

}  // namespace
}  // namespace qvr1::testing
