// Requests to the battle camera: the camera switch of mode 0 with its timers
// and the follow camera taking over from the event camera, the request and its
// event parameter block kept in the battle work, the shakes of mode 1 against
// a single-precision model of their spring, and mode 2 ending the shakes and
// nothing else.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/references/float_bits.h"

void ScTestTaskIdle(uint32_t);

namespace {

class BattleFxRequestTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Reset();
  }
  void TearDown() override {
    *gBattleWork = 0;
    SceneTest::TearDown();
  }
  // The follow camera active, each camera record filled with its own byte, the timers at 7.0.
  static void Reset() {
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    std::memset(Work().camera_records[0], 0xEE, 64);
    std::memset(Work().camera_records[1], 0xFF, 64);
    std::memset(Work().fx_params, 0xAB, sizeof(Work().fx_params));
    Work().active_camera = Camera(1);
    Work().event_timer = 7.0f;
    Work().follow_timer = 7.0f;
  }
  static BattleWork& Work() { return *gBattleWorkBlock; }
  static uint32_t Base() { return gBattleWorkBlock.address(); }
  static uint32_t Camera(int32_t record) { return rex::GuestAddressOf(Work().camera_records[record]); }
};

TEST_F(BattleFxRequestTest, TheCameraSwitchAndTheKeptRequest) {
  struct Case {
    const char* name;
    int32_t active_before;  // camera record 0 event, 1 follow
    int16_t camera;         // the request's first value
    int16_t flags;          // the request's sixth value
    bool params;
    int32_t active_after;
    float event_timer, follow_timer;
    uint8_t follow_byte;  // the follow record's bytes after
  };
  const Case cases[] = {
      {"to the event camera", 1, 1, 0, true, 0, 0.0f, 7.0f, 0xFF},
      {"back to the follow camera, carried over", 0, 0, 0, false, 1, 7.0f, 1.0f, 0xEE},
      {"back by a cut", 0, 0, 1, false, 1, 7.0f, 0.0f, 0xFF},
      {"follow while following", 1, 0, 0, false, 1, 7.0f, 7.0f, 0xFF},
      {"no switch", 0, 3, 1, true, 0, 7.0f, 7.0f, 0xFF},
  };
  rex::GuestLocal<std::array<uint8_t, kBattleFxParamsSize>> params;
  for (size_t i = 0; i < params->size(); ++i) (*params)[i] = static_cast<uint8_t>(i);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Work().active_camera = Camera(c.active_before);
    BattleFxStart(kBattleFxRequest, ByValueHalves(c.camera, 4, 1, -2), ByValueHalves(9, c.flags, 0x1234, 5),
                  c.params ? params.address() : 0);
    EXPECT_EQ(Work().active_camera, Camera(c.active_after));
    EXPECT_EQ(Work().event_timer, c.event_timer);
    EXPECT_EQ(Work().follow_timer, c.follow_timer);
    EXPECT_EQ(Work().camera_records[1][17], c.follow_byte);
    const int16_t kept[8] = {c.camera, 4, 1, -2, 9, c.flags, 0x1234, 5};
    for (int32_t v = 0; v < 8; ++v) EXPECT_EQ(Work().fx_request[v], kept[v]);
    EXPECT_EQ(Work().fx_params[63], c.params ? 63 : 0xAB);
  }
}

TEST_F(BattleFxRequestTest, ModeTwoEndsTheShakesOnly) {
  const uint32_t idle = rex::GuestAddressOfFunction<&ScTestTaskIdle>();
  ASSERT_NE(TaskCreateNamed(idle, 0, 0x4001, 4, kBattleFxShakeTask.class_bits, "shake"), 0u);
  ASSERT_NE(TaskCreateNamed(idle, 0, 0x4002, 4, 0x40000, "small effect"), 0u);
  ASSERT_NE(TaskCreateNamed(idle, 0, 0x3100, 4, 0x10002, "round"), 0u);
  BattleFxStart(3, 0, 0, 0);
  BattleFxStart(7, 0, 0, 0);
  EXPECT_EQ(LivePriorities(), (std::vector<uint32_t>{0x3100, 0x4001, 0x4002}));
  BattleFxStart(kBattleFxShakesEnd, 0, 0, 0);
  EXPECT_EQ(LivePriorities(), (std::vector<uint32_t>{0x3100, 0x4002}));
}

// The image's shake defaults and settle threshold as the reference model has them.
void ShakeImage() {
  rex::Store<float>(0x8201CD4C, 0.8f);
  rex::Store<float>(0x8201B1EC, 0.3f);
  rex::Store<float>(0x82000978, 0.9f);
  rex::Store<float>(0x8201E724, 1e-4f);
}

// One frame as the camera task and the shakes give it: the offset reset, then the shakes run.
void ShakeFrame() {
  *gBattleFxShakeOffset = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  TaskRunAll();
}

TEST_F(BattleFxRequestTest, AShakeFollowsItsSpringFrameByFrameUntilItSettles) {
  std::ifstream file(QVR1_SHAKE_REFERENCE);
  ASSERT_TRUE(file.good()) << "no reference at " << QVR1_SHAKE_REFERENCE;
  ShakeImage();
  Work().round_phase = kRoundFight;
  rex::GuestLocal<BattleFxShakeParams> given;
  given->velocity = Vec4{0.5f, -1.0f, 2.0f, 1.0f};
  given->damping = 0.75f;
  given->stiffness = 0.2f;
  std::string line;
  std::string shake;
  int32_t frames = 0;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string word, name, what;
    int32_t frame = 0;
    in >> word >> name >> what >> frame;
    SCOPED_TRACE(line);
    if (name != shake) {
      shake = name;
      ASSERT_EQ(LivePriorities(), std::vector<uint32_t>{});
      BattleFxStart(kBattleFxShake, 0, 0, name == "given" ? given.address() : 0u);
    }
    if (what == "ends") {
      EXPECT_EQ(LivePriorities(), std::vector<uint32_t>{});  // it ended on the frame that settled it
      continue;
    }
    ASSERT_EQ(LivePriorities(), std::vector<uint32_t>{kBattleFxShakeTask.priority});
    ShakeFrame();
    std::string x, y, z;
    in >> x >> y >> z;
    EXPECT_EQ(gBattleFxShakeOffset->x, qvr1::testing::ReferenceBits(x));
    EXPECT_EQ(gBattleFxShakeOffset->y, qvr1::testing::ReferenceBits(y));
    EXPECT_EQ(gBattleFxShakeOffset->z, qvr1::testing::ReferenceBits(z));
    EXPECT_EQ(gBattleFxShakeOffset->w, 1.0f);
    ++frames;
  }
  EXPECT_GT(frames, 2);
}

TEST_F(BattleFxRequestTest, ShakesStartOnlyInTheFightAddUpHoldWhilePausedAndEndWhenSuppressed) {
  ShakeImage();
  Work().round_phase = kRoundReady;
  BattleFxStart(kBattleFxShake, 0, 0, 0);
  EXPECT_EQ(LivePriorities(), std::vector<uint32_t>{});
  Work().round_phase = kRoundFight;
  BattleFxStart(kBattleFxShake, 0, 0, 0);
  BattleFxStart(kBattleFxShake, 0, 0, 0);
  ShakeFrame();
  const float first = 0.8f * 0.9f;  // a shake's first displacement
  EXPECT_EQ(gBattleFxShakeOffset->y, first + first);
  Work().pause_owner = 1;
  *gBattleFxShakeOffset = Vec4{0.0f, 5.0f, 0.0f, 1.0f};
  TaskRunAll();
  EXPECT_EQ(gBattleFxShakeOffset->y, 5.0f);  // held: nothing added
  Work().pause_owner = 0;
  *gBattleFxShakeSuppress = 1u;
  ShakeFrame();
  EXPECT_EQ(gBattleFxShakeOffset->y, 0.0f);
  EXPECT_EQ(LivePriorities(), std::vector<uint32_t>{});
  *gBattleFxShakeSuppress = 0u;
}

}  // namespace
