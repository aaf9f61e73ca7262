// libFuzzer target for screen K of the front-end screens B over hostile data,
// run through the screen's set-up and its first 120 frames: 12 control bytes
// (the extra-item word, the stored selection, the mode word, the variant and language flags, then one pad byte
// for each of eight frames in turn: bit 0 the next item, bit 1 the previous
// one, bit 2 confirm, bit 3 back, confirm and back only from frame 90 on),
// then the records of set 0's sheet the screen reads as its timeline and its
// ring: the timeline's length and up to 32 keys (frame word, angle word), the
// template's place, corners and texture rectangle, and words that replace the
// timeline's and the template's key counts when their flag byte says so. Every
// other file is the screen tests' fixture's. After the release no task of the
// screen, no pool block and no load request may be left.
// Only one frame in 64 is drawn (bench/sparse_draws.h).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/sparse_draws.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/pool.h"
#include "rex/guest_runtime.h"
#include "rex/logging/log_sinks.h"
#include "sdk/crt/runtime.h"
#include "tests/game/frontend/screen_k/screen_k_fixture.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

constexpr int32_t kFrontBFrames = 120;

// Reads big-endian words from the input, zero past its end.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : uint8_t{0}; }
  uint32_t Word() {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = word << 8 | Byte();
    return word;
  }
  float Float() {
    const uint32_t bits = Word();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class ScreenKFuzzStage : public qvr1::testing::ScreenKTest {
 public:
  static constexpr size_t kControl = 12;
  static constexpr int32_t kMaxKeys = 32;

  ScreenKFuzzStage() {
    SetUp();
    set0_sheet_ = [this] { return Set0(); };
  }
  void TestBody() override {}

  void Run(const uint8_t* data, size_t size) {
    if (size < kControl) return;
    const qvr1::testing::ForgetHeardOnExit forget(steps_);
    const int32_t blocks_before = gPoolState->live_blocks;
    const uint32_t tasks_before = gTaskList->live_count;
    *gGameState = GameState{};
    gGameState->save_index = static_cast<int8_t>(data[2]);
    gGameState->variants_enabled = data[3] & 1;
    gGameState->language_flag = (data[3] >> 1) & 1;
    records_ = data + kControl;
    records_size_ = size - kControl;
    Visit(static_cast<int8_t>(data[0]), static_cast<int8_t>(data[1]));
    for (int32_t frame = 0; frame < kFrontBFrames; ++frame) {
      const uint8_t pad = data[4 + frame % 8];
      const bool late = frame >= 90;
      const auto pressed = static_cast<uint16_t>(((pad & 4) != 0 && late ? screen_k::kConfirmButton : 0) |
                                                 ((pad & 8) != 0 && late ? screen_k::kBackButton : 0));
      const auto repeat = static_cast<uint16_t>(((pad & 1) != 0 ? screen_k::kNextDirection : 0) |
                                                ((pad & 2) != 0 ? screen_k::kPreviousDirection : 0));
      FuzzSparseFrame(frame, [&] { Tap(pressed, repeat); });
    }
    ScreenKRelease();
    TaskRunAll();
    // The next frame's start retires what the release gave back: the textures' device memory goes.
    SharedRegistryRetire(PlatformRegistry(), PlatformRenderer());
    DrawListClear();
    if (gTaskList->live_count != tasks_before) __builtin_trap();
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
    if (gLoader->requests.taken != 0) __builtin_trap();
  }

 private:
  // Set 0's sheet with the input's timeline and template.
  uint32_t Set0() {
    FuzzBytes in(records_, records_size_);
    std::vector<qvr1::testing::SheetImagePlan> images = Set0Images();
    qvr1::testing::SheetImagePlan& timeline = images[screen_k::kTimelineImage];
    timeline.length = static_cast<int32_t>(in.Word());
    timeline.keys.clear();
    const int32_t keys = in.Byte() % (kMaxKeys + 1);
    for (int32_t k = 0; k < keys; ++k) {
      const auto frame = static_cast<int32_t>(in.Word());
      timeline.keys.push_back({frame, in.Float()});
    }
    if (timeline.keys.empty()) timeline.keys.push_back({0, 0.0f});
    qvr1::testing::SheetImagePlan& model = images[screen_k::kTemplateImage];
    model.position.x = in.Float();
    model.position.y = in.Float();
    const uint32_t sheet = StoredSheet(images);
    if (sheet == 0) return 0;
    const uint32_t table = rex::GuestPtr<SpriteSheet>(sheet)->image_table;
    ShapeEntry& templ = *rex::GuestPtr<ShapeEntry>(sheet + table + screen_k::kTemplateImage * sizeof(ShapeEntry));
    templ.corner0.x = in.Float();
    templ.corner0.y = in.Float();
    templ.corner1.x = in.Float();
    templ.corner1.y = in.Float();
    ShapePartKey& look = *rex::GuestPtr<ShapePartKey>(sheet + templ.part_keys);
    for (rex::be<float>& corner : look.tex_rect) corner = in.Float();
    const uint8_t replace = in.Byte();
    ShapeEntry& script = *rex::GuestPtr<ShapeEntry>(sheet + table + screen_k::kTimelineImage * sizeof(ShapeEntry));
    const auto timeline_keys = static_cast<int32_t>(in.Word());
    const auto template_keys = static_cast<int32_t>(in.Word());
    if ((replace & 1) != 0) script.frame_key_count = timeline_keys;
    if ((replace & 2) != 0) templ.frame_key_count = template_keys;
    if ((replace & 4) != 0) templ.part_key_count = template_keys;
    return sheet;
  }

  const uint8_t* records_ = nullptr;
  size_t records_size_ = 0;
};

void FuzzScreenK(const uint8_t* data, size_t size) {
  static ScreenKFuzzStage* stage = new ScreenKFuzzStage();
  stage->Run(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rex::InitializeGuestRuntime();
  rex::log::SetLevel(spdlog::level::off);
  sdk::crt::StopClock();  // as StartGuestFuzzing does (bench/guest_fuzz.h)
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScreenK(data, size);
  return 0;
}
