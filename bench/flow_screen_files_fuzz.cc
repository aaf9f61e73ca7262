// libFuzzer target for the flow screen's six files (a mod can replace each):
// the input is a control head of 4 bytes and then six parts, each a big-endian
// 32-bit length and its bytes, in the order the screen asks for its files:
// 1328 (the save dialog's first), 540 (the caption band's picture set), 539
// (the caption band's sheet), 2371 (the prompt's picture set), 2370 (the
// strips' sheet) and 2572 (the save dialog's second); an empty part is a load
// that gave no data. Head byte 0: bit 0 the language flag that pops the queue
// itself, bit 1 a queued scene 5 instead of 7 (no prompt), bit 2 the dialog
// does not open, bits 3 to 7 the save index; bytes 1 to 3 hold six 4-bit pad
// inputs, one a frame in turn once the prompt shows (bit 0 up, bit 1 down,
// bit 2 confirm, bit 3 cancel). The menu's fixture serves the files as
// finished loads into pool blocks, each with a guarded block behind it, over
// the batch tests' renderer with the run-once preparers (texture loads never
// finish here); the save dialog is stood in, so its two files only pass
// through. The screen waits for its files, binds them, opens the dialog,
// builds its strips and shows its prompt (its reveal and leave waits cut
// short), its tasks drawing every frame, and is released. Every image a
// strip's element reads must lie in its sheet's file with both key tables, a
// shown prompt must stand where the first frame key of its image in its
// sheet's file places it, the frames must leave the bound files unchanged and
// write nothing behind them, and the release must leave no task, request, file
// word or pool block behind. With "--write-seeds=<folder>" the harness writes
// its seeds: the test game data's strip sheet and picture set in every sheet
// and picture slot, with and without the prompt and the dialog, the pad
// turning, confirming and cancelling, a sheet and a picture set cut short, a
// sheet of one image, and no files at all.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/fuzz_parts.h"
#include "bench/guest_fuzz.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/scene/flow_screen/flow_screen_parts.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/mix/output_pump.h"
#include "sdk/gpu/gpu_device.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/mode1/flow_screen_pictures.h"

namespace {

constexpr size_t kFlowFuzzHead = 4;
constexpr size_t kFlowFuzzPartMax = 0x20000;  // the test game data's picture set takes some 120 KiB
constexpr int kFlowFuzzFrames = 80;
constexpr int32_t kFlowFuzzShortWait = 2;  // the reveal and leave waits, cut short
constexpr uint32_t kFlowFuzzGuardBytes = 64;
constexpr uint8_t kFlowFuzzGuard = 0xA5;

// The files in the order the screen asks for them, the parts in the same order.
constexpr std::array<int32_t, kFlowScreenLoadCount> kFlowFuzzFiles = {1328, 540, 539, 2371, 2370, 2572};

struct FlowFuzzInput {
  uint8_t head[kFlowFuzzHead] = {};
  std::array<std::vector<uint8_t>, kFlowScreenLoadCount> parts;
};

FlowFuzzInput FlowFuzzParse(const uint8_t* data, size_t size) {
  FlowFuzzInput in;
  qvr1::fuzz::SplitFuzzParts(data, size, in.head, in.parts, kFlowFuzzPartMax);
  return in;
}

// A served file: its pool block and the guarded block behind it.
struct FlowFuzzFile {
  uint32_t block = 0;
  uint32_t guard = 0;
};

class FlowFuzzStage : public qvr1::testing::FrontMenuTest {
 public:
  FlowFuzzStage() {
    SetUp();
    sdk::audio::mix::PumpStop();  // nothing here hears the mix
    RunOnceTableFill();
    *gTextureLoadWaitMs = 0;  // no texture load ever finishes here: a bind does not wait for one
    steps_.keeps_heard = false;
    steps_.otherwise = qvr1::testing::kSkip;
    steps_.stand_ins["LoaderRequest"] = [this](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      return Serve(std::get<int32_t>(arguments[0]));
    };
    steps_.stand_ins["DialogOpen"] = [this](qvr1::testing::StepArguments) -> std::optional<StepValue> {
      return int32_t{(input_->head[0] & 4) != 0 ? 0 : 1};
    };
  }
  void TestBody() override {}

  void Run(const FlowFuzzInput& in) {
    input_ = &in;
    files_ = {};
    const int32_t blocks_before = gPoolState->live_blocks;
    SetUpFlow(in.head[0]);
    FlowScreenLoad(0);
    FlowScreenSpawn();
    bool bound = false;
    std::array<std::vector<uint8_t>, kFlowScreenLoadCount> bound_bytes;
    for (int frame = 0; frame < kFlowFuzzFrames; ++frame) {
      const uint32_t screen = ScreenTask();
      if (screen == 0) break;
      CutShort(screen);
      PadFor(in, frame);
      FuzzFrame();
      Release();
      if (!bound && State(screen) != rex::GuestAddressOfFunction<&FlowScreenWaitFiles>()) {
        bound = true;  // the files are bound: what the frames draw from
        for (size_t i = 0; i < files_.size(); ++i) bound_bytes[i] = Bytes(files_[i].block);
      }
      CheckReads();
      if (State(screen) == rex::GuestAddressOfFunction<&StubNoOp>() && frame % 8 == 7) break;
    }
    for (size_t i = 0; i < files_.size(); ++i) {
      if (bound && Bytes(files_[i].block) != bound_bytes[i]) __builtin_trap();  // a frame wrote to a file
      CheckGuard(files_[i]);
    }
    FlowScreenRelease();
    SharedRegistryRetire(PlatformRegistry(), PlatformRenderer());
    FuzzFrame();
    CheckReleased();
    for (const FlowFuzzFile& file : files_) {
      if (file.guard != 0) PoolFree(file.guard);
    }
    if (gPoolState->live_blocks != blocks_before) __builtin_trap();
    *gGameState = GameState{};
    gDialog->outcome = 0;
  }

  void WriteSeeds(const std::string& folder) const {
    const std::vector<uint8_t> sheet = qvr1::testing::FlowScreenStripSheet();
    const std::vector<uint8_t> pictures = qvr1::testing::FlowScreenPicturePackage();
    const std::vector<uint8_t> short_sheet(sheet.begin(),
                                           sheet.begin() + static_cast<std::ptrdiff_t>(sheet.size() / 3));
    const std::vector<uint8_t> short_pictures(pictures.begin(),
                                              pictures.begin() + static_cast<std::ptrdiff_t>(pictures.size() / 2));
    std::vector<uint8_t> one_image = sheet;
    one_image[11] = 1;  // the image count's low byte
    const std::vector<uint8_t> none;
    struct Seed {
      const char* name;
      uint8_t head[kFlowFuzzHead];
      std::array<const std::vector<uint8_t>*, kFlowScreenLoadCount> parts;
    };
    const Seed seeds[] = {
        {"prompt_turns_and_confirms", {0x18, 0x21, 0x12, 0x04}, {&none, &pictures, &sheet, &pictures, &sheet, &none}},
        {"prompt_cancelled", {0x08, 0x08, 0, 0}, {&none, &pictures, &sheet, &pictures, &sheet, &none}},
        {"queue_popped_by_language", {0x19, 0x14, 0, 0}, {&none, &pictures, &sheet, &pictures, &sheet, &none}},
        {"no_prompt", {0x02, 0, 0, 0}, {&none, &pictures, &sheet, &pictures, &sheet, &none}},
        {"dialog_not_opened", {0x04, 0x12, 0x04, 0}, {&none, &pictures, &sheet, &pictures, &sheet, &none}},
        {"sheets_cut_short", {0x08, 0x21, 0, 0}, {&none, &pictures, &short_sheet, &pictures, &short_sheet, &none}},
        {"pictures_cut_short", {0x08, 0x12, 0, 0}, {&none, &short_pictures, &sheet, &short_pictures, &sheet, &none}},
        {"sheet_of_one_image", {0x08, 0x21, 0, 0}, {&none, &pictures, &one_image, &pictures, &one_image, &none}},
        {"no_files", {0x08, 0x21, 0, 0}, {&none, &none, &none, &none, &none, &none}},
    };
    std::filesystem::create_directories(folder);
    for (const Seed& seed : seeds) {
      std::ofstream out(std::filesystem::path(folder) / seed.name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(seed.head), kFlowFuzzHead);
      for (const std::vector<uint8_t>* part : seed.parts) qvr1::fuzz::WriteFuzzPart(out, *part);
    }
  }

 private:
  // The flow as the screen finds it: the queue's next entry, the save index and the language flag.
  static void SetUpFlow(uint8_t head) {
    GameState& state = *gGameState;
    state.language_flag = head & 1;
    state.queue_head = 0;
    state.queue_count = 2;
    state.queue[1] = SceneQueueEntry{(head & 2) != 0 ? 5 : 7, 0};
    gSceneParams->save_index = head >> 3;
    gGameState->screen_param = 0;
  }

  // A finished load of the file's part in a pool block of its size with a guarded block behind it; an empty part
  // is a finished load without data.
  uint32_t Serve(int32_t id) {
    const size_t part =
        static_cast<size_t>(std::find(kFlowFuzzFiles.begin(), kFlowFuzzFiles.end(), id) - kFlowFuzzFiles.begin());
    if (part == kFlowFuzzFiles.size() || input_->parts[part].empty()) return qvr1::testing::LoaderPools::Finished();
    const std::vector<uint8_t>& bytes = input_->parts[part];
    const auto size = static_cast<uint32_t>(bytes.size());
    FlowFuzzFile& file = files_[part];
    file.block = PoolAlloc(size, 0, 0, 0);
    file.guard = PoolAlloc(kFlowFuzzGuardBytes, 0, 0, 0);
    if (file.block == 0 || file.guard == 0) __builtin_trap();
    std::memset(rex::GuestPtr<uint8_t>(file.block), 0, PoolBlockSize(file.block));
    std::memcpy(rex::GuestPtr<uint8_t>(file.block), bytes.data(), bytes.size());
    std::memset(rex::GuestPtr<uint8_t>(file.guard), kFlowFuzzGuard, kFlowFuzzGuardBytes);
    const uint32_t request = qvr1::testing::LoaderPools::FinishedOwning(file.block);
    LoadRequestAt(request).total_bytes = static_cast<int32_t>(size);
    return request;
  }

  // The screen task (its update one of the screen's states or the empty function), or 0 once it has gone.
  static uint32_t ScreenTask() {
    const uint32_t tail = rex::GuestAddressOf(&gTaskList->tail);
    for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
      const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      if (record.update != kTaskDead && record.priority == kFlowScreenPriority &&
          std::string_view(record.name) == kFlowScreenTaskName) {
        return task;
      }
    }
    return 0;
  }

  // The reveal's and the leave's waits cut short; the save step's 40 frames run whole, as its queue check
  // falls on the first of them.
  static void CutShort(uint32_t screen) {
    const uint32_t state = State(screen);
    if (state != rex::GuestAddressOfFunction<&FlowScreenPromptDelay>() &&
        state != rex::GuestAddressOfFunction<&FlowScreenLeaveDelay>()) {
      return;
    }
    FlowScreenTask& work = FlowScreenTaskAt(screen);
    work.countdown = std::min<int32_t>(work.countdown, kFlowFuzzShortWait);
  }

  // Once the prompt shows, one 4-bit pad input of the head a frame in turn; the dialog answers at once.
  static void PadFor(const FlowFuzzInput& in, int frame) {
    gDialog->outcome = 1;
    if (gFlowScreen->tasks[kFlowScreenTaskSlots - 1] == 0) return;
    const int slot = frame % 6;
    const uint8_t pad = static_cast<uint8_t>(in.head[1 + slot / 2] >> (4 * (slot % 2)) & 0xF);
    const auto pressed =
        static_cast<uint16_t>(((pad & 4) != 0 ? qvr1::testing::kA : 0) | ((pad & 8) != 0 ? qvr1::testing::kB : 0));
    const auto repeat =
        static_cast<uint16_t>(((pad & 1) != 0 ? qvr1::testing::kUp : 0) | ((pad & 2) != 0 ? qvr1::testing::kDown : 0));
    Press(0, pressed, repeat);
  }

  // A frame whose draws the recording device forgets at once.
  void FuzzFrame() {
    Frame();
    sdk::gpu::GpuClearFrameCommands(device_);
  }

  // The file's block that `at`..`at + length` lies in, or none.
  const FlowFuzzFile* FileHolding(uint64_t at, uint64_t length) const {
    for (const FlowFuzzFile& file : files_) {
      if (file.block == 0) continue;
      const uint64_t size = PoolBlockSize(file.block);
      if (at >= file.block && at - file.block <= size && length <= size - (at - file.block)) return &file;
    }
    return nullptr;
  }
  bool SheetHolds(int32_t sheet, uint64_t at, uint64_t length) const {
    const FlowFuzzFile* file = FileHolding(at, length);
    return file != nullptr && file->block == gFlowScreen->sheets[sheet];
  }

  // What the strips' elements and the prompt read lies in the screen's sheets.
  void CheckReads() const {
    for (uint32_t index = 0; index < kFlowScreenStrips.size(); ++index) {
      const FlowScreenStripEntry& entry = kFlowScreenStrips[index];
      const uint32_t scroller = gFlowScreen->tasks[entry.slot];
      if (scroller == 0) continue;
      const FlowScreenElement& e = FlowScreenWork<FlowScreenElement>(FlowScreenWork<FlowScreenStrip>(scroller).element);
      if (e.image == 0) continue;
      const ShapeEntry& image = *rex::GuestPtr<ShapeEntry>(e.image);
      if (!SheetHolds(entry.sheet, e.image, sizeof(ShapeEntry))) __builtin_trap();
      if (image.frame_key_count > 0 &&
          !SheetHolds(entry.sheet, e.frames, uint64_t{sizeof(ShapeFrameKey)} * image.frame_key_count)) {
        __builtin_trap();
      }
      if (image.part_key_count > 0 &&
          !SheetHolds(entry.sheet, e.parts, uint64_t{sizeof(ShapePartKey)} * image.part_key_count)) {
        __builtin_trap();
      }
    }
    const uint32_t prompt = gFlowScreen->tasks[kFlowScreenTaskSlots - 1];
    if (prompt == 0) return;
    const FlowScreenPromptWords& words = FlowScreenWork<FlowScreenPromptWords>(prompt);
    if (words.data != gFlowScreen->data[1]) __builtin_trap();
    if (words.visible == 0) return;
    // A shown prompt stands where the first frame key of image 1 of sheet 0, in that sheet's file, places it.
    const uint32_t key = SpriteSheetFrameKeyOf(gFlowScreen->sheets[kFlowScreenPromptSheet], kFlowScreenPromptImage, 0);
    if (key == 0 || !SheetHolds(kFlowScreenPromptSheet, key, sizeof(ShapeFrameKey))) __builtin_trap();
    if (std::memcmp(&words.placement, &rex::GuestPtr<ShapeFrameKey>(key)->position, sizeof(Vec4)) != 0) {
      __builtin_trap();
    }
  }

  static void CheckGuard(const FlowFuzzFile& file) {
    if (file.guard == 0) return;
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(file.guard);
    if (std::any_of(bytes, bytes + kFlowFuzzGuardBytes, [](uint8_t b) { return b != kFlowFuzzGuard; })) {
      __builtin_trap();
    }
  }

  // The release leaves no task of the screen's group, request or file word.
  static void CheckReleased() {
    const uint32_t tail = rex::GuestAddressOf(&gTaskList->tail);
    for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
      const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      if (record.update != kTaskDead && (record.group_bits & kFlowScreenGroupBits) != 0 &&
          (record.class_bits & kFlowScreenClassBits) != 0) {
        __builtin_trap();
      }
    }
    const FlowScreenFiles& files = *gFlowScreen;
    if (std::any_of(std::begin(files.tasks), std::end(files.tasks), [](uint32_t w) { return w != 0; }) ||
        std::any_of(std::begin(files.data), std::end(files.data), [](uint32_t w) { return w != 0; }) ||
        std::any_of(std::begin(files.sheets), std::end(files.sheets), [](uint32_t w) { return w != 0; }) ||
        std::any_of(std::begin(files.loads), std::end(files.loads), [](uint32_t w) { return w != 0; })) {
      __builtin_trap();
    }
    if (qvr1::testing::RequestsTaken() != 0) __builtin_trap();
  }

  static std::vector<uint8_t> Bytes(uint32_t block) {
    if (block == 0) return {};
    const uint8_t* bytes = rex::GuestPtr<const uint8_t>(block);
    return {bytes, bytes + PoolBlockSize(block)};
  }

  const FlowFuzzInput* input_ = nullptr;
  std::array<FlowFuzzFile, kFlowScreenLoadCount> files_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<FlowFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GuestFuzzHarness<FlowFuzzStage>()->Run(FlowFuzzParse(data, size));
  return 0;
}
