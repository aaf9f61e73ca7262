// libFuzzer target for the menu hub's screens over a hostile player record:
// the input is the 880-byte record as the save layer gives it (unsealed),
// then 16 pad frames for sub-screen B, 16 placement checks (slot, two id
// bytes) and 24 steps of sub-screen D (a cursor word of the list and a pad
// word), each zero past the input's end. The screens' sprite sheets (files
// 910, 2325, 904 and 539) are served as the hub tests' stored sheets of 60
// images and their texture packages (911, 2326, 905, 540, 912) as packages of
// 100 images, the data the panel widget takes on trust; every other file
// request is refused, so the screens build without those files. B sets up from the record, browses,
// edits and chooses with the pad frames, and answers the checks; D sets up,
// browses with the cursor words (the draw entry opens the prompt when the
// record allows a draw) and its reward pick runs on the record. A check
// must answer 0 to 3; the pick must offer at most three ascending distinct
// open candidates; E loads and draws its five rows from the record, sets up,
// opens, builds its board and runs its menu with B's pad frames; the releases
// must leave no request, handle or pool block. The scenes reach the batch
// fixture's renderer; each input ends with its device record holding no room.
// Speed: inputs a second per processor second, 60 s pinned to one core from the script's seeds with
// -seed=1, the build before the seventh round of fuzz speed-ups (the task system and the heap untraced, the
// clock stopped) and the one after it side by side at a load of 47 to 107 on 15 cores, three runs: 248, 212 and 234
// before, 345, 313 and 328 after.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

#include "bench/guest_fuzz.h"
#include "bench/sparse_draws.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/catalogue/catalogue_draws.h"
#include "game/frontend/hub/catalogue/catalogue_reward.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/hub_frame.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_slots.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_setup.h"
#include "game/frontend/hub/shop/shop_view.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/skill_draw.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/render/resources/pool.h"
#include "game/render/state/draw_setup.h"
#include "game/scene/flow/records/save_record.h"
#include "game/script/engine/script_context.h"
#include "game/services/input/pads.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/screen_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/live_tasks.h"

namespace {

constexpr size_t kRecordFuzzPadFrames = 16;
constexpr size_t kRecordFuzzChecks = 16;
constexpr size_t kRecordFuzzSteps = 24;
constexpr size_t kRecordFuzzPads = kSaveRecordSize;
constexpr size_t kRecordFuzzChecksAt = kRecordFuzzPads + 2 * kRecordFuzzPadFrames;
constexpr size_t kRecordFuzzStepsAt = kRecordFuzzChecksAt + 3 * kRecordFuzzChecks;
constexpr size_t kRecordFuzzInput = kRecordFuzzStepsAt + 4 * kRecordFuzzSteps;
constexpr int kRecordFuzzOpening = 60;  // B's and D's set-up frame and opening
constexpr int kRecordFuzzFramesPerStep = 3;
constexpr int32_t kRecordFuzzSheetImages = 60;
constexpr int32_t kRecordFuzzPackageImages = 100;

class RecordFuzzStage : public qvr1::testing::BatchTest {
 public:
  RecordFuzzStage() {
    SetUp();
    if (gPoolState->buffer == 0) PoolCreate(0x100000);
    TaskSystemInit(256, 128);
    ScriptContextsInit();
    pools_.emplace(16, 16);
    *gDrawScratch = {0, 0, 0, 0};  // nothing is queued, so the list draws nothing: the scenes' views and lights alone
                                   // reach the renderer
    recorder_.stand_ins["LoaderRequest"] = [](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      return Request(std::get<int32_t>(arguments[0]));
    };
    recorder_.stand_ins["StreamPlay"] = qvr1::testing::Gives(int32_t{0});
    recorder_.stand_ins["DialogOpen"] = qvr1::testing::Gives(int32_t{-1});
    recorder_.otherwise = qvr1::testing::kSkip;
    recorder_.keeps_heard = false;
    scope_.emplace(recorder_);
    sound_calls_.emplace(recorder_);
    screen_calls_.emplace(recorder_);
    // A skill table with costs 1 to 7, groups with allowances and prerequisites.
    for (int32_t s = 0; s < kSkillTableEntries; ++s) {
      SkillRecord& r = rex::GuestPtr<SkillRecord>(skills_.address())[s];
      r.variant_bits = static_cast<uint8_t>(s % 7 + 1 + ((s % 3) << 4));
      r.group = static_cast<uint8_t>(s % 11 == 0 ? 1 + s % 4 : 0);
      r.card_kind = static_cast<uint8_t>(s % 5);
      const int32_t needs = s % 6 == 0 && s >= 6 ? s - 5 : 0;
      r.prerequisite = static_cast<uint16_t>(needs);
    }
    *gSkillTable = skills_.address();
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = record_.address();
  }
  void TestBody() override {}

  void Run(const uint8_t* data, size_t size) {
    const qvr1::testing::ForgetHeardOnExit forget(recorder_);
    uint8_t input[kRecordFuzzInput] = {};
    std::memcpy(input, data, std::min(size, kRecordFuzzInput));
    std::memcpy(rex::GuestPtr<uint8_t>(record_.address()), input, kSaveRecordSize);
    const int32_t blocks_before = gPoolState->live_blocks;
    RunLoadout(input);
    RunCatalogue(input);
    RunShop(input);
    if (gLoader->requests.taken != 0 || gLoader->handles.taken != 0) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
    FuzzFrameRecordRelease([this] { TakeDrawnBatches(); });
  }

 private:
  // A finished request holding a fresh stored sheet or package for the
  // screens' sheet and package files; none for the others.
  static uint32_t Request(int32_t id) {
    const bool sheet_file = id == 910 || id == 2325 || id == 904 || id == 539;
    const bool package_file = id == 911 || id == 2326 || id == 905 || id == 540 || id == 912;
    if (!sheet_file && !package_file) return kLoaderNoRecord;
    static const std::vector<uint8_t> package = [] {
      std::vector<qvr1::testing::SheetImage> images;
      for (int32_t i = 0; i < kRecordFuzzPackageImages; ++i) images.push_back({i, 16, 8});
      const uint32_t block = qvr1::testing::PoolSheet(images);
      std::vector<uint8_t> bytes(rex::GuestPtr<uint8_t>(block), rex::GuestPtr<uint8_t>(block) + PoolBlockSize(block));
      PoolFree(block);
      return bytes;
    }();
    const std::vector<uint8_t> sheet =
        sheet_file ? qvr1::testing::HubTest::StoredSheet(kRecordFuzzSheetImages) : package;
    const auto size = static_cast<uint32_t>(sheet.size());
    const uint32_t block = PoolAllocTagged(size, 0, "player_record_fuzz", __LINE__);
    if (block == 0) return kLoaderNoRecord;
    std::memcpy(rex::GuestPtr<uint8_t>(block), sheet.data(), size);
    return qvr1::testing::LoaderPools::Finished(block, size, true);
  }
  static PadRecord& Pad() { return gPadBlock->records[PadGetPort(0)]; }
  static uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }
  // One frame with this pad word as newly pressed when its top bit is clear, else as repeated.
  static void FrameWith(uint16_t word) {
    const uint16_t buttons = word & 0x7FFF;
    Pad().pressed = (word & 0x8000) == 0 ? buttons : 0;
    Pad().repeat = (word & 0x8000) != 0 ? buttons : 0;
    TaskRunAll();
    Pad().pressed = 0;
    Pad().repeat = 0;
  }

  void RunLoadout(const uint8_t* input) {
    ScreenBLoad();
    ScreenBStart();
    for (int f = 0; f < kRecordFuzzOpening; ++f) TaskRunAll();
    for (size_t f = 0; f < kRecordFuzzPadFrames; ++f) {
      FrameWith(Word(input + kRecordFuzzPads + 2 * f));
      TaskRunAll();
    }
    for (size_t k = 0; k < kRecordFuzzChecks; ++k) {
      const uint8_t* check = input + kRecordFuzzChecksAt + 3 * k;
      const int32_t answer = SkillPlacementCheck(static_cast<int8_t>(check[0]), static_cast<int16_t>(Word(check + 1)));
      if (answer < kPlacementAllowed || answer > kPlacementNeedsPrerequisite) __builtin_trap();
    }
    ScreenBRelease();
    PanelWidgetEnd();
    TaskRunAll();
  }

  void RunCatalogue(const uint8_t* input) {
    ScreenDLoad();
    ScreenDStart();
    for (int f = 0; f < kRecordFuzzOpening; ++f) TaskRunAll();
    for (size_t k = 0; k < kRecordFuzzSteps; ++k) {
      const uint8_t* step = input + kRecordFuzzStepsAt + 4 * k;
      *gPanelChoice = static_cast<int16_t>(Word(step));
      FrameWith(Word(step + 2));
      for (int f = 0; f < kRecordFuzzFramesPerStep; ++f) TaskRunAll();
    }
    const int32_t pending = ScreenDItemPending(record_.address());
    if (pending != 0 && pending != 1) __builtin_trap();
    int16_t ids[catalogue::kRewards] = {};
    const int32_t count = ScreenDRewardPick(record_.address(), ids);
    if (count < 0 || count > catalogue::kRewards) __builtin_trap();
    for (int32_t k = 0; k < count; ++k) {
      const int32_t j = ids[k] - catalogue::kFirstCandidate;
      if (j < 0 || j >= catalogue::kCandidates || !ScreenDCandidateOpen(record_.address(), j)) __builtin_trap();
      if (k > 0 && ids[k] <= ids[k - 1]) __builtin_trap();
    }
    ScreenDRelease();
    // Leaving D re-creates the hub, whose menu the later steps may drive into loading another sub-screen.
    HubScreenRelease();
    ScreenBRelease();
    ScreenCRelease();
    ScreenERelease();
    PanelWidgetEnd();
    ScriptTasksEnd();
    TaskRunAll();
    ScriptContextsInit();
  }

  // E's load draws its rows from the record; every row's skill must be a
  // skill of the table or none. E then sets up and opens on the files it
  // gets (lending the hub its data entries), and the releases of E and the
  // hub must give back every file.
  void RunShop(const uint8_t* input) {
    ScreenELoad();
    for (const int32_t draw : ScreenEGlobals->draws) {
      if (draw != kSkillDrawNone && (draw < 0 || draw >= kSkillDrawSkills)) __builtin_trap();
    }
    // The set-up runs outside a task pass so that E's two draw passes, which
    // draw through the renderer this harness has not, are parked before any
    // pass: the frame's view set-up empties the list of what E queues.
    const uint32_t main = TaskCreateNamed(rex::GuestAddressOfFunction<&ScreenEStateSetup>(), 0, shop::kMainPriority,
                                          shop::kGroupBits, shop::kClassBits, shop::kMainName);
    if (main == 0) __builtin_trap();
    ScreenEStateSetup(main);
    const uint32_t pass = rex::GuestAddressOfFunction<&ScreenEDrawPass>();
    for (const uint32_t task : qvr1::testing::LiveTaskRecords()) {
      TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      if (record.update == pass) record.update = rex::GuestAddressOfFunction<&StubNoOp>();
    }
    for (int f = 0; f < kRecordFuzzOpening; ++f) TaskRunAll();
    FrameWith(PadBtnBottom);  // A ends the greeting: the board is built
    for (int f = 0; f < kRecordFuzzOpening; ++f) TaskRunAll();
    for (size_t f = 0; f < kRecordFuzzPadFrames; ++f) FrameWith(Word(input + kRecordFuzzPads + 2 * f));
    ScreenERelease();
    HubScreenRelease();
    TaskRunAll();
  }

  qvr1::testing::GuestRegion skills_{kSkillTableEntries * sizeof(SkillRecord)};
  qvr1::testing::GuestRegion record_{kSaveRecordSize};
  std::optional<qvr1::testing::LoaderPools> pools_;
  qvr1::testing::StepRecorder recorder_;
  std::optional<StepWatchScope> scope_;
  std::optional<qvr1::testing::SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ScreenCallsNoted> screen_calls_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<RecordFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kSaveRecordSize || size > kRecordFuzzInput) return 0;
  GuestFuzzHarness<RecordFuzzStage>()->Run(data, size);
  return 0;
}
