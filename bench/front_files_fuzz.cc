// libFuzzer target for the front-end effect module's files and screen A's show:
// the input is a control head of 16 bytes (the rules switch, the label path's
// two key times, eight slot ids and a pad word) and then eight parts, each a
// big-endian 32-bit length and its bytes: files 903 (the label sheet), 900 and
// 902 (the pictures), 901 (the mask), the show's sheet (every show file), and
// the layer, picture and line cue scripts, laid out where the image holds them
// (zeros after each). The menu's fixture serves the files as finished loads
// into pool blocks; the sheets count as prepared, the pictures too when the
// head says so. The module loads, spawns, confirms, resets and stops its
// slots with the ids over 60 frames, then ends; screen A loads, plays its
// show with the pad word pressed in its first frames, and is released. After
// each, no task of the module or the show is left and every file word is 0.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "bench/guest_fuzz.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/screen_a.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/script/flow/event_resources.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"

namespace {

constexpr size_t kFrontFuzzHead = 16;
constexpr int kFrontFuzzParts = 8;
constexpr uint32_t kFrontFuzzScriptBytes = 0x100;
constexpr int kFrontFuzzFxFrames = 60;
constexpr int kFrontFuzzShowFrames = 400;

struct FrontFuzzInput {
  uint8_t head[kFrontFuzzHead] = {};
  std::vector<uint8_t> parts[kFrontFuzzParts];
};

FrontFuzzInput FrontFuzzParse(const uint8_t* data, size_t size) {
  FrontFuzzInput in;
  std::memcpy(in.head, data, std::min(size, kFrontFuzzHead));
  size_t at = std::min(size, kFrontFuzzHead);
  for (auto& part : in.parts) {
    if (at + 4 > size) break;
    const size_t word = size_t{data[at]} << 24 | size_t{data[at + 1]} << 16 | size_t{data[at + 2]} << 8 | data[at + 3];
    const size_t length = std::min(size - at - 4, word);
    part.assign(data + at + 4, data + at + 4 + length);
    at += 4 + length;
  }
  return in;
}

class FrontFuzzStage : public qvr1::testing::FrontMenuTest {
 public:
  FrontFuzzStage() {
    SetUp();
    steps_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      return Serve(std::get<int32_t>(arguments[0]));
    };
    steps_.otherwise = qvr1::testing::kSkip;
    steps_.stand_ins["StreamIsPlaying"] = qvr1::testing::Gives(int32_t{1});
    steps_.stand_ins["DialogOpen"] = qvr1::testing::Gives(int32_t{0});
    menu_sheet_ = StoredLayoutSheet(kSheetImages);
    ShapeDataRelocate(menu_sheet_);
  }
  void TestBody() override {}

  void Run(const FrontFuzzInput& in) {
    input_ = &in;
    RunEffects(in);
    RunShow(in);
  }

 private:
  void FuzzFrame() {
    Frame();
    DrawListSortAndDraw();
    TakeDrawnBatches();
    steps_.heard.clear();
  }

  // A pool block holding a part's bytes, or 0 for an empty part.
  static uint32_t Block(const std::vector<uint8_t>& bytes, bool prepared) {
    if (bytes.empty()) return 0;
    const uint32_t block = PoolAlloc(static_cast<uint32_t>(bytes.size()), 0, 0, 0);
    if (block == 0) return 0;
    std::memcpy(rex::GuestPtr(block), bytes.data(), bytes.size());
    if (prepared) PreparedBlockRecord(block);
    return block;
  }
  uint32_t Finished(int part, bool prepared) const {
    const std::vector<uint8_t>& bytes = input_->parts[part];
    const uint32_t request = qvr1::testing::LoaderPools::FinishedOwning(Block(bytes, prepared));
    LoadRequestAt(request).total_bytes = static_cast<int32_t>(bytes.size());
    return request;
  }
  uint32_t Serve(int32_t id) const {
    const bool pictures_prepared = (input_->head[0] & 2) != 0;
    switch (id) {
      case 903:
        return Finished(0, true);
      case 900:
        return Finished(1, pictures_prepared);
      case 902:
        return Finished(2, pictures_prepared);
      case 901:
        return Finished(3, false);
      case 1328:
      case 1277:
      case 1278:
      case 2572:
        return qvr1::testing::LoaderPools::Finished();
      default:
        return Finished(4, true);  // every show file
    }
  }

  void RunEffects(const FrontFuzzInput& in) {
    gFrontMenu->sheet_data = menu_sheet_;
    gFrontMenu->unlock_mask = 0x02AAAAAAu;
    for (int32_t slot = 0; slot < 2; ++slot) {
      const uint32_t image = gFrontMenu->sheet_data + rex::GuestPtr<SpriteSheet>(menu_sheet_)->image_table -
                             menu_sheet_ + sizeof(ShapeEntry) * static_cast<uint32_t>(front_fx::kLabelPathImage + slot);
      auto* keys = rex::GuestPtr<ShapeFrameKey>(rex::GuestPtr<ShapeEntry>(image)->frame_keys);
      keys[0].frame = static_cast<int8_t>(in.head[1]);
      keys[1].frame = static_cast<int8_t>(in.head[2]);
    }
    gGameState->settings.rules_switch = in.head[0] & 1;
    FrontFxLoad();
    FrontFxStart();
    for (int f = 0; f < kFrontFuzzFxFrames; ++f) {
      if (FrontFxGetState() == kFrontFxReady && gFrontFx->ready != 0 && f % 6 == 0) {
        const uint8_t op = in.head[3 + (f / 6) % 8];
        const int32_t slot = op >> 7;
        switch (op >> 5 & 3) {
          case 0:
            FrontFxSpawn(slot, static_cast<int8_t>(op & 0x1F) - 2);
            break;
          case 1:
            FrontFxSpawnSimple(slot);
            break;
          case 2:
            FrontFxSlotReset(slot);
            break;
          default:
            FrontFxSpawn(slot, op & 0x1F);
            break;
        }
      }
      if (f == kFrontFuzzFxFrames - 20) FrontFxStop();
      FuzzFrame();
    }
    FrontFxTerm();
    // The frame's start retires what the end gave back: the render targets' device memory goes.
    SharedRegistryRetire(PlatformRegistry(), PlatformRenderer());
    FuzzFrame();
    for (uint32_t priority : {front_fx::kControlPriority, front_fx::kRelayPriority, front_fx::kPanelPriority,
                              front_fx::kEchoPriority, front_fx::kLabelPriority}) {
      if (TasksAt(priority) != 0) __builtin_trap();
    }
  }

  void RunShow(const FrontFuzzInput& in) {
    const uint32_t scripts[3] = {screen_a::kLayerCuesAddress, screen_a::kPictureCuesAddress,
                                 screen_a::kLineCuesAddress};
    for (int s = 0; s < 3; ++s) {
      std::memset(rex::GuestPtr(scripts[s]), 0, kFrontFuzzScriptBytes);
      const std::vector<uint8_t>& script = in.parts[4 + 1 + s];
      if (!script.empty()) {
        std::memcpy(rex::GuestPtr(scripts[s]), script.data(), std::min<size_t>(script.size(), kFrontFuzzScriptBytes));
      }
    }
    gGameState->variants_enabled = in.head[11] & 1;
    gGameState->game_mode = in.head[11] >> 1 & 7;
    gGameState->screen_param = in.head[11] >> 4;
    *gScreenAResources = ScreenAResources{};
    ScreenAResourcesRequest();
    ScreenAStart();
    const uint16_t pad = static_cast<uint16_t>(in.head[12] << 8 | in.head[13]);
    for (int f = 0; f < kFrontFuzzShowFrames; ++f) {
      gPadBlock->records[0].pressed = f < 4 ? pad : 0;
      FuzzFrame();
      if (f == in.head[14]) gDialog->outcome = 1;
    }
    gDialog->outcome = 0;
    ScreenAResourcesRelease();
    FuzzFrame();
    const ScreenAResources& a = *gScreenAResources;
    for (int i = 0; i < kScreenATableFiles; ++i) {
      if (a.table_requests[i] != 0 || a.table_buffers[i] != 0) __builtin_trap();
    }
    for (int i = 0; i < kScreenATasks; ++i) {
      if (a.tasks[i] != 0) __builtin_trap();
    }
  }

  static int32_t TasksAt(uint32_t priority) {
    int32_t count = 0;
    for (uint32_t t = gTaskList->head.next; t != rex::GuestAddressOf(&gTaskList->tail);
         t = rex::GuestPtr<TaskRecord>(t)->next) {
      count += rex::GuestPtr<TaskRecord>(t)->priority == priority ? 1 : 0;
    }
    return count;
  }

  const FrontFuzzInput* input_ = nullptr;
  uint32_t menu_sheet_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<FrontFuzzStage>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GuestFuzzHarness<FrontFuzzStage>()->Run(FrontFuzzParse(data, size));
  return 0;
}
