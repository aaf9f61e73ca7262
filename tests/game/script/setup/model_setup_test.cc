// Event model set-up over real model and motion files: the tracked model that
// waits for its first motion to get an instance, motions loaded before the
// model, a plain model over a tracked one, binding motions kept off a tracked
// instance, the shared entries 8-11 never leaving a binding on a released
// file, tracked models and binding motions the binding cannot read, the
// per-script adjust value, and slot numbers outside the tables.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/motion/motion_binding.h"
#include "game/model/data/model_file.h"
#include "game/model/data/motion_file.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/script/engine/script_context.h"
#include "game/script/resources/slot_tables.h"
#include "game/script/setup/model_setup.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace {

using qvr1::testing::GuestFile;
using qvr1::testing::HandleReferences;
using qvr1::testing::LoaderPools;
using qvr1::testing::NodePlan;

constexpr int32_t kContext = 1;
constexpr int32_t kModelSlot = 5;
constexpr uint32_t kPoolBytes = 0x200000;
constexpr uint32_t kNameBytes = 32;

class ModelSetupTest : public qvr1::testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    PoolCreate(kPoolBytes);
    // Freeing a pool block asks the work block's registry lists, empty here.
    *gSystemWork = sdk::crt::malloc(sizeof(SystemWork));
    sdk::crt::memset(*gSystemWork, 0, sizeof(SystemWork));
    loader_.emplace();
    GuestFile& tracked_file = NewFile();
    tracked_ = qvr1::testing::WriteModelFile(tracked_file, Nodes(), {{.alternatives = {Nodes()[0]}}}, 1);
    // The motion binding drives the switch nodes by the 32-byte names at +36.
    const uint32_t switch_names = tracked_file.Take(kNameBytes);
    rex::WriteGuestString(switch_names, "Head", kNameBytes);
    rex::GuestPtr<ModelFile>(tracked_)->name = switch_names;
    plain_ = qvr1::testing::WriteModelData(NewFile(), Nodes());
    for (uint32_t& motion : motions_) motion = qvr1::testing::WriteMotionSet(NewFile(), Motion());
  }
  void TearDown() override {
    files_.clear();
    loader_.reset();
    sdk::crt::free(*gSystemWork);
    sdk::crt::free(gPoolState->buffer);
    ScriptTest::TearDown();
  }

  static std::vector<NodePlan> Nodes() { return {{.name = "Hips"}, {.name = "Head", .parent = 0}}; }
  static qvr1::testing::MotionPlan Motion() {
    return {{"Head"}, {{.tracks = {qvr1::testing::TrackPlan{.rotation = {{0, 0, 0, 0}}}}}}};
  }
  static EventModelSlot& Slot(int32_t s = kModelSlot) { return (*gEventModelSlots)[kContext][s]; }
  static const ModelInstance& Instance() { return InstanceAt(Slot().instance); }
  // The work area of an interpreter task whose context runs a bank with this owner value.
  uint32_t WorkOfOwner(int32_t owner) {
    if (work_ == 0) {
      context_ = ScriptContextAlloc(-1);
      work_ = ScriptTaskSpawn(ScriptContextAddress(context_), 0, 0) + kScriptTaskWorkOffset;
    }
    Context(context_).owner = owner;
    return work_;
  }
  // Each set-up hands the slot one more reference to the handle of its file, as
  // a finished load of a file the loader holds does; the handle given.
  uint32_t Tracked() {
    const uint32_t handle = LoaderPools::Handle(1, tracked_);
    EventModelSetupTracked(kContext, kModelSlot, handle, tracked_, WorkOfOwner(-1));
    return handle;
  }
  uint32_t Plain() {
    const uint32_t handle = LoaderPools::Handle(1, plain_);
    EventModelSetup(kContext, kModelSlot, handle, plain_);
    return handle;
  }
  uint32_t Motion(int32_t n, int32_t file) {
    const uint32_t handle = LoaderPools::Handle(1, motions_[file]);
    EventModelMotionSetup(kContext, kModelSlot, n, handle, motions_[file]);
    return handle;
  }
  uint32_t BindingMotion(int32_t n, int32_t file) {
    const uint32_t handle = LoaderPools::Handle(1, motions_[file]);
    EventModelBindingMotionSetup(kContext, kModelSlot, n, handle, motions_[file]);
    return handle;
  }
  // Whether the slot dropped every reference it took: the file's own is left.
  static bool Released(uint32_t handle) { return HandleReferences(handle) == 1; }
  GuestFile& NewFile() { return *files_.emplace_back(std::make_unique<GuestFile>(0x1000)); }

  std::optional<LoaderPools> loader_;
  std::vector<std::unique_ptr<GuestFile>> files_;  // one loaded file per model and motion
  int32_t context_ = 0;
  uint32_t work_ = 0;
  uint32_t tracked_ = 0;
  uint32_t plain_ = 0;
  uint32_t motions_[4] = {};
};

TEST_F(ModelSetupTest, TrackedModelWaitsForItsFirstMotionToGetAnInstance) {
  const uint32_t handle = Tracked();
  EXPECT_EQ(Slot().tracked_handle, handle);
  EXPECT_EQ(Slot().tracked_data, tracked_);
  ASSERT_NE(Slot().track_states, 0u);
  EXPECT_EQ(Slot().binding.target, Slot().track_states) << "the binding targets the track-state table";
  EXPECT_EQ(Slot().instance, 0u) << "no model motion yet, so no instance";

  Slot().motion_started = 1;
  Motion(0, 0);
  ASSERT_NE(Slot().instance, 0u);
  EXPECT_EQ(Instance().selection.address(), Slot().track_states) << "the instance is made from the table";
  EXPECT_EQ(Instance().motions[0].address(), motions_[0]);
  EXPECT_EQ(Slot().motion_started, 0);
}

// Motions loaded first are bound when the model arrives: a plain model binds
// all twelve entries, a tracked one the model motions to its instance and the
// binding motions to its binding only.
TEST_F(ModelSetupTest, MotionsLoadedFirstAreBoundWhenTheModelArrives) {
  Motion(0, 0);
  BindingMotion(2, 1);
  EXPECT_EQ(Slot().instance, 0u);
  EXPECT_EQ(Slot().binding.motion[2], 0u) << "a binding without target binds nothing yet";
  EXPECT_EQ(Slot().motion_data[10], motions_[1]) << "binding motion 2 waits in entry 10";

  Tracked();
  ASSERT_NE(Slot().instance, 0u);
  EXPECT_EQ(Instance().motions[0].address(), motions_[0]);
  EXPECT_EQ(Instance().motions[10].address(), 0u) << "binding motions never reach a tracked instance";
  EXPECT_EQ(Slot().binding.motion[2], motions_[1]);
  EXPECT_EQ(Slot().binding.channel[2][0], 0) << "the switch node Head takes the motion's channel Head";
  BindingMotion(1, 2);
  EXPECT_EQ(Instance().motions[9].address(), 0u);
  EXPECT_EQ(Slot().binding.motion[1], motions_[2]);

  EventModelSlotRelease(rex::GuestAddressOf(&Slot()));
  Motion(0, 0);
  BindingMotion(2, 1);
  Plain();
  ASSERT_NE(Slot().instance, 0u);
  EXPECT_EQ(Instance().motions[0].address(), motions_[0]);
  EXPECT_EQ(Instance().motions[10].address(), motions_[1]) << "a plain model binds every entry";
}

TEST_F(ModelSetupTest, PlainModelOverTrackedDropsTheTrackedModelAndItsTable) {
  const uint32_t tracked = Tracked();
  Motion(0, 0);
  ASSERT_NE(Slot().track_states, 0u);
  ASSERT_NE(Slot().instance, 0u);
  const int32_t blocks = gPoolState->live_blocks;
  Plain();
  EXPECT_TRUE(Released(tracked));
  EXPECT_EQ(gPoolState->live_blocks, blocks - 1) << "the table and the tracked instance are freed, one instance made";
  EXPECT_EQ(Slot().tracked_handle, 0u);
  EXPECT_EQ(Slot().tracked_data, 0u);
  EXPECT_EQ(Slot().track_states, 0u);
  EXPECT_EQ(Slot().binding.target, 0u) << "the binding no longer targets the freed table";
  ASSERT_NE(Slot().instance, 0u);
  EXPECT_EQ(Instance().selection.address(), 0u) << "made from the plain model's data";
  EXPECT_EQ(Instance().motions[0].address(), motions_[0]);

  BindingMotion(0, 1);
  EXPECT_EQ(Slot().binding.motion[0], 0u);
  Motion(3, 2);
  EXPECT_EQ(Instance().motions[3].address(), motions_[2]);

  Slot().instance = 0u;  // as if the instance could not be made
  Motion(4, 3);
  ASSERT_NE(Slot().instance, 0u);
  EXPECT_EQ(Instance().selection.address(), 0u) << "a later motion makes the instance from the plain data";
}

// Entries 8-11 are shared by model motions and binding motions: replacing one
// releases the old file, and neither the instance nor the binding keeps it.
TEST_F(ModelSetupTest, ReplacedSharedEntryLeavesNoBindingOnTheReleasedFile) {
  Tracked();
  Motion(0, 0);
  const uint32_t first = BindingMotion(0, 1);
  ASSERT_EQ(Slot().binding.motion[0], motions_[1]);

  const uint32_t second = Motion(8, 2);
  EXPECT_TRUE(Released(first));
  EXPECT_EQ(Slot().binding.motion[0], motions_[2]) << "the binding follows its entry to the new file";
  EXPECT_EQ(Instance().motions[8].address(), motions_[2]);

  const uint32_t third = BindingMotion(0, 3);
  EXPECT_TRUE(Released(second));
  EXPECT_EQ(HandleReferences(third), 2) << "the file's reference and the slot's";
  EXPECT_EQ(Instance().motions[8].address(), 0u) << "the instance lets go of the released file";
  EXPECT_EQ(Slot().binding.motion[0], motions_[3]);
  EXPECT_EQ(Slot().motion_handles[8], third);
  EXPECT_EQ(Slot().motion_data[8], motions_[3]);

  Motion(1, 1);
  EXPECT_EQ(Slot().binding.motion[1], 0u) << "a model motion entry never reaches the binding";
}

// A model file without switch tree gives no track-state table: the slot keeps
// the file but gets no instance, and its binding no target to read.
TEST_F(ModelSetupTest, TrackedModelWithoutTrackStateTableGetsNoInstanceOrBinding) {
  GuestFile bare(0x1000);
  const uint32_t model = qvr1::testing::WriteModelFile(bare, Nodes(), {}, 0, "MDN");
  Motion(0, 0);
  BindingMotion(0, 1);
  qvr1::testing::LogCapture log;
  EventModelSetupTracked(kContext, kModelSlot, LoaderPools::Handle(1, model), model, WorkOfOwner(-1));
  EXPECT_TRUE(qvr1::testing::LogHas(log, "gives no track-state table"));
  EXPECT_EQ(Slot().tracked_data, model);
  EXPECT_EQ(Slot().track_states, 0u);
  EXPECT_EQ(Slot().instance, 0u);
  EXPECT_EQ(Slot().binding.target, 0u);
  EXPECT_EQ(Slot().binding.motion[0], 0u);
  Motion(1, 2);
  EXPECT_EQ(Slot().instance, 0u) << "nothing to make an instance from";
  EventModelSlotRelease(rex::GuestAddressOf(&Slot()));
}

// Words of a loaded file overwritten, and put back after the case.
struct Damage {
  std::string name;
  std::vector<std::pair<uint32_t, uint32_t>> words;  // address, value
};
class DamagedFile {
 public:
  explicit DamagedFile(const Damage& damage) {
    for (const auto& [address, value] : damage.words) {
      kept_.emplace_back(address, rex::Load<uint32_t>(address));
      rex::Store(address, value);
    }
  }
  ~DamagedFile() {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) rex::Store(it->first, it->second);
  }

 private:
  std::vector<std::pair<uint32_t, uint32_t>> kept_;
};

// A tracked model whose switch node names the binding cannot read gets no
// track-state table, so no binding target and no instance; the valid file is
// bound.
TEST_F(ModelSetupTest, TrackedModelWithUnreadableSwitchNamesIsRefused) {
  const FileExtent file = FileExtentAround(tracked_);
  const Damage cases[] = {
      {"valid", {}},
      {"names word 0", {{tracked_ + 36, 0}}},
      {"name past the file's end", {{tracked_ + 36, file.start + file.size - 16}}},
      {"names before the file", {{tracked_ + 36, file.start - 64}}},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    const DamagedFile damaged(c);
    const bool valid = c.words.empty();
    Motion(0, 0);
    BindingMotion(0, 1);
    qvr1::testing::LogCapture log;
    Tracked();
    EXPECT_EQ(qvr1::testing::LogHas(log, "is refused: a switch node name"), !valid);
    EXPECT_EQ(Slot().track_states != 0, valid);
    EXPECT_EQ(Slot().binding.target, Slot().track_states);
    EXPECT_EQ(Slot().binding.motion[0], valid ? motions_[1] : 0u);
    EXPECT_EQ(Slot().instance != 0, valid);
    EventModelSlotRelease(rex::GuestAddressOf(&Slot()));
  }
}

// A binding motion the binding cannot read is refused: the binding slot is
// left empty, also when it held an earlier motion, and evaluating it samples
// nothing. The valid file is bound.
TEST_F(ModelSetupTest, BindingMotionThatLeavesItsFileIsRefused) {
  const uint32_t motion = motions_[2];
  const uint32_t entry_tracks = rex::GuestPtr<MotionSet>(motion)->clips->tracks;
  const uint32_t track = rex::Load<uint32_t>(entry_tracks);
  const Damage cases[] = {
      {"valid", {}},
      {"channel count past the file", {{motion + 24, 0x1000}}},
      {"negative entry count", {{motion + 16, 0xFFFFFFFFu}}},
      {"entry table outside the file", {{motion + 20, 0x10}}},
      {"entry table outside the file, no channels", {{motion + 24, 0}, {motion + 20, 0x10}}},
      {"entry track table outside the file",
       {{rex::GuestAddressOf(&rex::GuestPtr<MotionSet>(motion)->clips->tracks), 8}}},
      {"channel without track", {{entry_tracks, 0}}},
      {"track keys past the file", {{track + 8, 0x100000}}},
  };
  Tracked();
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    BindingMotion(0, 1);
    ASSERT_EQ(Slot().binding.motion[0], motions_[1]);
    const DamagedFile damaged(c);
    const bool valid = c.words.empty();
    qvr1::testing::LogCapture log;
    BindingMotion(0, 2);
    EXPECT_EQ(qvr1::testing::LogHas(log, "binding motion at"), !valid);
    EXPECT_EQ(Slot().binding.motion[0], valid ? motion : 0u);
    MotionBindEvaluate(rex::GuestAddressOf(&Slot().binding), 0x10000, 1.0f);
    EXPECT_EQ(qvr1::testing::LogHas(log, "slot 0 has no motion bound"), !valid);
  }
}

TEST_F(ModelSetupTest, AdjustValueIsTakenOnlyForTheListedBanksAndSlots) {
  using qvr1::testing::kTestModelAdjustFirst;
  using qvr1::testing::kTestModelAdjustSecond;
  constexpr float kKept = -3.0f;
  struct Case {
    int32_t owner;
    int32_t slot;
    float adjust;
  };
  const Case cases[] = {
      {0x401, 8, kTestModelAdjustSecond},
      {0x401, 7, kTestModelAdjustFirst},
      {0x413, 8, kTestModelAdjustSecond},
      {0x413, 7, kTestModelAdjustFirst},
      {0x403, 6, kTestModelAdjustSecond},
      {0x403, 8, kKept},
      {0x401, 6, kKept},
      {0x402, 8, kKept},
      {-1, 8, kKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("owner " + std::to_string(c.owner) + ", slot " + std::to_string(c.slot));
    Slot(c.slot).adjust = kKept;
    EventModelSetupTracked(kContext, c.slot, LoaderPools::Handle(1, tracked_), tracked_, WorkOfOwner(c.owner));
    EXPECT_EQ(Slot(c.slot).adjust, c.adjust);
    EventModelSlotRelease(rex::GuestAddressOf(&Slot(c.slot)));
  }
}

TEST_F(ModelSetupTest, ExtraFileReplacesOnlyItsOwnEntry) {
  const uint32_t first = LoaderPools::Handle(1, motions_[0]), second = LoaderPools::Handle(1, motions_[1]);
  EventModelSetupExtra(kContext, kModelSlot, first, motions_[0]);
  const uint32_t tracked = Tracked();
  EventModelSetupExtra(kContext, kModelSlot, second, motions_[1]);
  EXPECT_TRUE(Released(first));
  EXPECT_EQ(Slot().extra_handle, second);
  EXPECT_EQ(Slot().extra_data, motions_[1]);
  EXPECT_EQ(Slot().tracked_handle, tracked);
  EXPECT_EQ(HandleReferences(tracked), 2) << "the file's reference and the slot's";
}

// A context, model slot or entry outside the tables writes nothing and drops
// the reference it was given.
TEST_F(ModelSetupTest, NumbersOutsideTheTablesAreRefused) {
  const uint32_t data = motions_[0];
  struct Case {
    std::string name;
    void (*call)(uint32_t handle, uint32_t data);
  };
  const Case cases[] = {
      {"context 2", [](uint32_t h, uint32_t d) { EventModelSetup(2, 0, h, d); }},
      {"slot 32", [](uint32_t h, uint32_t d) { EventModelSetupExtra(0, 32, h, d); }},
      {"slot -1", [](uint32_t h, uint32_t d) { EventModelSetupTracked(0, -1, h, d, 0); }},
      {"motion 12", [](uint32_t h, uint32_t d) { EventModelMotionSetup(0, 0, 12, h, d); }},
      {"binding motion 4", [](uint32_t h, uint32_t d) { EventModelBindingMotionSetup(0, 0, 4, h, d); }},
      {"binding motion -1", [](uint32_t h, uint32_t d) { EventModelBindingMotionSetup(0, 0, -1, h, d); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvr1::testing::LogCapture log;
    const uint32_t handle = LoaderPools::Handle(1, data);
    c.call(handle, data);
    EXPECT_TRUE(Released(handle));
    EXPECT_TRUE(qvr1::testing::LogHas(log, "outside the event model tables"));
  }
  for (int32_t s = 0; s < kEventModelSlots; ++s) EXPECT_EQ((*gEventModelSlots)[0][s].motion_handles[0], 0u);
}

}  // namespace
