// libFuzzer target for screen L's two files (a mod can replace both): the
// input is a control head of 4 bytes and then two parts, each a big-endian
// 32-bit length and its bytes: the screen's data block (file 923, or 549 in
// variant 4) and its sprite sheet (file 922, or 548). Head byte 0: bit 0
// variant 4 instead of 2, bit 1 the scene argument that shows the stored side
// choice, bits 2 and 3 the stored choice, bit 4 the data block counts as
// prepared; bytes 1 to 3 hold six 4-bit pad inputs, one every third frame in
// turn (bit 0 right, bit 1 left, bit 2 confirm, bit 3 cancel), for players 0
// and 1 by turns. The front-end menu's
// fixture serves every other file; the menu loads and starts the screen, runs
// 72 frames, or 16 frames past the end of screen L's task (a screen that
// refused its files hands back at once), and is released. Afterwards no screen L task, group, data or
// request may be left; the memory pool is emptied before each input. With "--write-seeds=<folder>" the
// harness writes its seeds: the fixture's own files, a sheet of fewer images
// than the screen names, a sheet cut short, a data block arriving marked
// prepared and empty parts.
// Only one frame in 64 is drawn (bench/sparse_draws.h); the effect module's
// mask file is made once and copied at each load.
// Speed: inputs a second per processor second, 60 s pinned to one core from the script's seeds with
// -seed=1, the build before the seventh round of fuzz speed-ups (the task system and the heap untraced, the
// clock stopped) and the one after it side by side at a load of 47 to 107 on 15 cores, three runs: 224, 208 and 209
// before, 248, 216 and 234 after. The tenth round (the menu ended 16 frames after screen L's task, the mixing
// thread stopped, the frame helper untraced), both builds side by side at a load of 120 to 158 on 15 cores: every
// seed 40 times, 3.7 and 3.3 processor seconds before, 2.7 and 2.3 after; 25 s from the seeds, 98 before and 116
// after.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/fuzz_parts.h"
#include "bench/guest_fuzz.h"
#include "bench/sparse_draws.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/constants.h"
#include "game/frontend/menu/front_fx.h"
#include "game/frontend/menu/front_menu.h"
#include "game/frontend/records/front_menu_block.h"
#include "game/frontend/screen_l/screen_l.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/mix/output_pump.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/step_recorder.h"

namespace {

constexpr size_t kScreenLFuzzHead = 4;
constexpr int kScreenLFuzzParts = 2;
constexpr size_t kScreenLFuzzPartMax = 0x8000;
constexpr int kScreenLFuzzFrames = 72;
constexpr int kScreenLFuzzFramesPerPad = 3;
// The frames the menu still runs once screen L's task has ended.
constexpr int kScreenLFuzzFramesAfterEnd = 16;

struct ScreenLFuzzInput {
  uint8_t head[kScreenLFuzzHead] = {};
  std::vector<uint8_t> parts[kScreenLFuzzParts];  // the data block, the sheet
};

ScreenLFuzzInput ScreenLFuzzParse(const uint8_t* data, size_t size) {
  ScreenLFuzzInput in;
  qvr1::fuzz::SplitFuzzParts(data, size, in.head, in.parts, kScreenLFuzzPartMax);
  return in;
}

class ScreenLFuzzStage : public qvr1::testing::FrontMenuTest {
 public:
  ScreenLFuzzStage() {
    SetUp();
    // Nothing here hears the mix: the sound driver's engine stays, silent, and its mixing thread, which would
    // mix the menu's voices by the clock on the side, ends.
    sdk::audio::mix::PumpStop();
    steps_.keeps_heard = false;
    const auto fixture_request = steps_.stand_ins["LoaderRequest"];
    steps_.stand_ins["LoaderRequest"] =
        [this, fixture_request](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(arguments[0]);
      if (id == 923 || id == 549) return Finished(0, (input_->head[0] & 0x10) != 0);
      if (id == 922 || id == 548) return Finished(1, false);
      if (id == 901) return MaskCopy();
      return fixture_request(arguments);
    };
    for (uint32_t i = 0; i < mask_bytes_; ++i) {
      mask_.push_back(MaskByte(i / front_fx::kMaskRowBytes, i % front_fx::kMaskRowBytes));
    }
  }
  void TestBody() override {}

  void Run(const ScreenLFuzzInput& in) {
    const qvr1::testing::ForgetHeardOnExit forget(steps_);
    input_ = &in;
    PoolReset();  // the menu's release leaves blocks of the files the fixture served
    gGameState->controller_layout = in.head[0] >> 2 & 3;
    LoadAndStart((in.head[0] & 1) != 0 ? 4 : 2, (in.head[0] & 2) != 0 ? kShowStoredChoice : 0);
    // The menu's effect module reads none of screen L's files, and its render-target passes are most of a
    // frame's work: it ends at once.
    FrontFxTerm();
    int frames_after_end = 0;
    for (int frame = 0; frame < kScreenLFuzzFrames; ++frame) {
      // The menu starts the screen's task on the first frame.
      if (frame > 0 && gScreenLBlock->task == 0 && frames_after_end++ == kScreenLFuzzFramesAfterEnd) break;
      const int slot = frame / kScreenLFuzzFramesPerPad;
      const uint8_t pad = frame % kScreenLFuzzFramesPerPad == 0 ? PadByte(in, slot) : 0;
      const auto pressed =
          static_cast<uint16_t>(((pad & 4) != 0 ? qvr1::testing::kA : 0) | ((pad & 8) != 0 ? qvr1::testing::kY : 0));
      const auto repeat = static_cast<uint16_t>(((pad & 1) != 0 ? PadBtnRight : 0) | ((pad & 2) != 0 ? PadBtnLeft : 0));
      Press(slot % 2, pressed, repeat);
      FuzzSparseFrame(frame, [this] { FuzzFrame(); });
    }
    Release();
    FrontMenuRelease();
    // The frame's start retires what the release gave back: the menu effects' render targets go.
    SharedRegistryRetire(PlatformRegistry(), PlatformRenderer());
    FuzzFrame();
    const ScreenLBlock& screen = *gScreenLBlock;
    if (screen.task != 0 || screen.group != 0) __builtin_trap();
    for (int i = 0; i < 2; ++i) {
      if (screen.requests[i] != 0 || screen.data[i] != 0) __builtin_trap();
    }
    if (qvr1::testing::RequestsTaken() != 0) __builtin_trap();
    *gFrontMenu = FrontMenuBlock{};
    *gScreenLBlock = ScreenLBlock{};
    *gGameState = GameState{};
  }

  void WriteSeeds(const std::string& folder) {
    const std::vector<uint8_t> sheet = BlockBytes(StoredLayoutSheet(kSheetImages));
    const std::vector<uint8_t> few = BlockBytes(StoredLayoutSheet(3));
    std::vector<uint8_t> data(64, 0);
    std::vector<uint8_t> marked = data;
    marked[0] = '!';
    const std::vector<uint8_t> short_sheet(sheet.begin(),
                                           sheet.begin() + static_cast<std::ptrdiff_t>(sheet.size() / 3));
    struct Seed {
      const char* name;
      uint8_t head[kScreenLFuzzHead];
      const std::vector<uint8_t>* parts[kScreenLFuzzParts];
    };
    const std::vector<uint8_t> none;
    const Seed seeds[] = {
        {"choice_turns_and_confirm", {0x10, 0x21, 0x12, 0x44}, {&data, &sheet}},
        {"stored_choice_shown", {0x1A, 0, 0, 0}, {&data, &sheet}},
        {"variant_four", {0x11, 0, 0, 0}, {&data, &sheet}},
        {"sheet_of_three_images", {0x10, 0x11, 0x22, 0x84}, {&data, &few}},
        {"sheet_cut_short", {0x10, 0x01, 0x02, 0x04}, {&data, &short_sheet}},
        {"data_marked_prepared", {0x00, 0x01, 0, 0}, {&marked, &sheet}},
        {"no_files", {0x10, 0, 0, 0}, {&none, &none}},
    };
    std::filesystem::create_directories(folder);
    for (const Seed& seed : seeds) {
      std::ofstream out(std::filesystem::path(folder) / seed.name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(seed.head), kScreenLFuzzHead);
      for (const std::vector<uint8_t>* part : seed.parts) qvr1::fuzz::WriteFuzzPart(out, *part);
    }
  }

 private:
  // A frame whose draws the recording device forgets at once.
  void FuzzFrame() {
    Frame();
    sdk::gpu::GpuClearFrameCommands(device_);
  }

  // Pad byte `slot`: the four bits of head byte 1 + slot % 3 that the slot's turn picks.
  static uint8_t PadByte(const ScreenLFuzzInput& in, int slot) {
    return static_cast<uint8_t>(in.head[1 + slot % 3] >> (4 * (slot / 3 % 2)) & 0xF);
  }

  // The bytes of a pool block, which is freed.
  static std::vector<uint8_t> BlockBytes(uint32_t block) {
    const uint8_t* bytes = rex::GuestPtr<const uint8_t>(block);
    std::vector<uint8_t> copy(bytes, bytes + PoolBlockSize(block));
    PoolFree(block);
    return copy;
  }

  // A finished load of part `part` in a pool block of its size (an empty part: a load that failed).
  uint32_t Finished(int part, bool prepared) const {
    const std::vector<uint8_t>& bytes = input_->parts[part];
    if (bytes.empty()) return qvr1::testing::LoaderPools::Finished();
    const uint32_t block = PoolAlloc(static_cast<uint32_t>(bytes.size()), 0, 0, 0);
    if (block == 0) return qvr1::testing::LoaderPools::Finished();
    std::memcpy(rex::GuestPtr(block), bytes.data(), bytes.size());
    if (prepared) PreparedBlockRecord(block);
    const uint32_t request = qvr1::testing::LoaderPools::FinishedOwning(block);
    LoadRequestAt(request).total_bytes = static_cast<int32_t>(bytes.size());
    return request;
  }

  // The fixture's mask file from the bytes made once: the menu's effect module reads it at every load.
  uint32_t MaskCopy() const {
    const uint32_t block = PoolAlloc(static_cast<uint32_t>(mask_.size()), 0, 0, 0);
    if (block == 0) return qvr1::testing::LoaderPools::Finished();
    std::memcpy(rex::GuestPtr(block), mask_.data(), mask_.size());
    const uint32_t request = qvr1::testing::LoaderPools::FinishedOwning(block);
    LoadRequestAt(request).total_bytes = static_cast<int32_t>(mask_.size());
    return request;
  }

  const ScreenLFuzzInput* input_ = nullptr;
  std::vector<uint8_t> mask_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<ScreenLFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GuestFuzzHarness<ScreenLFuzzStage>()->Run(ScreenLFuzzParse(data, size));
  return 0;
}
