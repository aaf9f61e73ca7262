// The effect records: the motion time's advance with and without a loop and
// unscaled time against a numpy float32 model, the draw with its rates,
// colour, alpha and size reaching the model draw, the view-facing placement
// asked of the stage at the record's own translation, a second model bind giving
// the first instance back, and indexes outside the 32 records refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_records.h"
#include "game/core/math/matrix_stack.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/battle/effect_fixture.h"
#include "tests/game/model/support/drawn_models.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::DrawnPart;
using qvr1::testing::StepArguments;

class EffectRecordsTest : public qvr1::testing::EffectTest {
 protected:
  static FxRecord& Record(int32_t n) { return gFxRecords->record[n]; }
};

TEST_F(EffectRecordsTest, TheMotionTimeAdvancesAsTheSinglePrecisionModel) {
  std::ifstream file(QVR1_EFFECT_RECORD_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_EFFECT_RECORD_REFERENCE;
  std::string line;
  int32_t cases = 0;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string word, time, speed, step, end, expected;
    int32_t loop = 0, unscaled = 0, passed = 0;
    in >> word >> time >> speed >> step >> end >> loop >> unscaled >> expected >> passed;
    FxRecordReset(5);
    FxRecordSetBindSpeed(5, std::strtof(speed.c_str(), nullptr));
    FxRecordSetUnscaledTime(5, unscaled);
    Record(5).bind_time = std::strtof(time.c_str(), nullptr);
    Record(5).bind_end = std::strtof(end.c_str(), nullptr);
    gFxSpawnContext->time_step = std::strtof(step.c_str(), nullptr);
    EXPECT_EQ(FxRecordAdvanceBind(5, loop), passed) << line;
    EXPECT_EQ(Record(5).bind_time, std::strtof(expected.c_str(), nullptr)) << line;
    ++cases;
  }
  EXPECT_EQ(cases, 9);
}

TEST_F(EffectRecordsTest, ASetTimeLandsOnItsTimeAtTheNextAdvance) {
  FxRecordReset(0);
  FxRecordSetBindSpeed(0, 0.3f);
  Record(0).bind_end = 100.0f;
  FxRecordSetBindTime(0, 7.1f);
  FxRecordAdvanceBind(0, 0);
  EXPECT_EQ(Record(0).bind_time, (7.1f - 0.3f) + 0.3f);
  gFxSpawnContext->freeze = 1;
  EXPECT_EQ(FxRecordAdvanceBind(0, 0), 0);
  EXPECT_EQ(Record(0).bind_time, (7.1f - 0.3f) + 0.3f) << "frozen: no advance";
}

TEST_F(EffectRecordsTest, TheDrawReachesTheModelWithItsColourAlphaAndSize) {
  constexpr uint32_t kBatch = 41;
  MatrixIdentity(gMatrixCurrent.address());
  FxRecordReset(3);
  FxRecord& r = Record(3);
  r.model_handle = qvr1::testing::WriteDrawnSelection(file(), geometry(), {kBatch});
  ASSERT_NE(r.model_handle, 0u);
  rex::GuestLocal<Vec4> at;
  *at = Vec4{1.0f, 2.0f, 3.0f, 1.0f};
  FxRecordSetPosition(3, at.address());
  FxRecordSetColor(3, 0.25f, 0.5f, 0.75f);
  FxRecordSetAlpha(3, 0.9f);
  FxRecordSetAlphaRate(3, 0.2f);
  FxRecordSetSize(3, 2.0f);
  FxRecordSetSizeRate(3, 0.5f);
  FxRecordSetScrollRates(3, 0.25f, -0.5f);
  r.scroll_a = 1.0f;
  FxRecordDraw(3);
  const std::vector<DrawnPart> drawn = TakeDrawn();
  ASSERT_EQ(drawn.size(), 1u);
  const DrawnPart& part = drawn[0];
  EXPECT_EQ(part.id, kBatch);
  EXPECT_EQ(part.global_colour, (qvr1::testing::Floats4{0.25f, 0.5f, 0.75f, 1.0f})) << "0.9 + 0.2 is held at 1.0";
  EXPECT_EQ(part.world[0], 2.5f);
  EXPECT_EQ(part.world[13], 2.0f);
  EXPECT_EQ(part.scroll_u, 0.25f) << "1.25 wraps to 0.25";
  EXPECT_EQ(part.scroll_v, 0.5f) << "-0.5 wraps to 0.5";
  EXPECT_EQ(*gTextureScrollU, 0.0f);
  EXPECT_EQ(gMatrixCurrent->m[0], 1.0f) << "the caller's matrix stays";
  // Frozen: drawn as it stands.
  gFxSpawnContext->freeze = 1;
  FxRecordDraw(3);
  const std::vector<DrawnPart> frozen = TakeDrawn();
  ASSERT_EQ(frozen.size(), 1u);
  EXPECT_EQ(frozen[0].world[0], 2.5f);
  // The record's posed instance draws under the same placement and size.
  r.instance = ModelInstanceFromFile(r.model_handle, 0, 0);
  ASSERT_NE(r.instance, 0u);
  FxRecordDrawModel(3);
  const std::vector<DrawnPart> posed = TakeDrawn();
  ASSERT_EQ(posed.size(), 1u);
  EXPECT_EQ(posed[0].id, kBatch);
  EXPECT_EQ(posed[0].world[0], 2.5f);
  EXPECT_EQ(posed[0].world[13], 2.0f);
  // Without a model handle nothing is drawn.
  r.model_handle = 0u;
  FxRecordDraw(3);
  FxRecordDrawModel(3);
  EXPECT_TRUE(TakeDrawn().empty());
  PoolFree(r.instance);
  r.instance = 0u;
}

TEST_F(EffectRecordsTest, AViewFacingPlacementIsBuiltByTheStageAtTheRecordsOwnTranslation) {
  qvr1::testing::StepRecorder recorder;
  StepWatchScope watch(recorder);
  qvr1::testing::SoundCallsNoted sound_calls(recorder);
  const qvr1::testing::ModuleCallsNoted noted;
  std::optional<Vec4> position;
  recorder.stand_ins["EffectMatrixSetup"] = [&](StepArguments a) -> std::optional<StepValue> {
    position = *rex::GuestPtr<Vec4>(std::get<uint32_t>(a[2]));
    return std::monostate{};
  };
  FxRecordReset(5);
  rex::GuestLocal<Vec4> at;
  *at = Vec4{4.0f, -2.0f, 0.5f, 1.0f};
  FxRecordSetPosition(5, at.address());
  FxRecordFaceView(5, 3u);
  const std::vector<StepValue> arguments = recorder.ArgumentsOf("EffectMatrixSetup");
  ASSERT_EQ(arguments.size(), 4u);
  EXPECT_EQ(std::get<uint32_t>(arguments[0]), rex::GuestAddressOf(&Record(5).placement)) << "into its placement";
  EXPECT_EQ(std::get<uint32_t>(arguments[1]), 0u) << "the battle's view";
  EXPECT_EQ(std::get<uint32_t>(arguments[3]), 3u) << "the mode passed through";
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(position->x, 4.0f);
  EXPECT_EQ(position->y, -2.0f);
  EXPECT_EQ(position->z, 0.5f);
}

TEST_F(EffectRecordsTest, IndexesOutsideTheRecordsAreRefused) {
  qvr1::testing::LogCapture log;
  const FxVecPool before = *gFxVecPool;
  for (int32_t n : {32, -2, 1000}) {
    FxRecordSetAlpha(n, 0.5f);
    FxRecordReset(n);
    EXPECT_EQ(FxRecordAdvanceModel(n, 1), 0);
  }
  EXPECT_EQ(log.messages().size(), 9u);
  EXPECT_EQ(std::memcmp(&before, &*gFxVecPool, sizeof(FxVecPool)), 0) << "nothing written past the records";
}

TEST_F(EffectRecordsTest, ASecondModelBindGivesTheFirstInstanceBack) {
  RequestFighters();
  const uint32_t model = SwitchSelectionCreate(files_[0]->model(0), 0);
  ASSERT_NE(model, 0u);
  FxPlayerRecordOf(0).file.chunks[4] = files_[0]->bank(0);
  FxRecordReset(9);
  Record(9).model_handle = model;
  const int32_t live = gPoolState->live_blocks;
  FxRecordBindModel(9, 0, 4);
  ASSERT_NE(Record(9).instance, 0u);
  EXPECT_EQ(gPoolState->live_blocks, live + 1);
  EXPECT_EQ(Record(9).model_motion, kFxRecordFirstMotion);
  EXPECT_GT(Record(9).model_end, 0.0f);
  FxRecordBindModel(9, 0, 4);
  EXPECT_EQ(gPoolState->live_blocks, live + 1) << "one instance held";
  FxRecordRelease(kFxAllRecords);
  EXPECT_EQ(gPoolState->live_blocks, live);
  PoolFree(model);
}

}  // namespace
