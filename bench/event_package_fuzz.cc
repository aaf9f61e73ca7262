// libFuzzer target for the event resource package: the input is a loaded
// package in a finished request of the loader's records, and the package wait
// and step distribute it, each entry's set-up installing its chunk in context
// 0's slot tables and preparing it through RunOnce's table of every relocator
// (over the relocatable files' stage, bench/relocatable_fuzz.h). The request
// must be closed; every record that holds the package's handle must hold data
// inside the package, and the records must hold all its references, no more
// and no fewer (a package no record took is freed); context 1's records stay
// empty; a package registered with work list C must leave the registry's
// release inside guest memory. The context's event data is then reset as the
// event scene resets it, which must give the package's last reference back.
// Nothing may write behind the package's block, nor touch host memory outside
// guest memory (AddressSanitizer).
//
// Run with `--write-seeds=DIR` (and -runs=0) to write the seed packages: an
// empty one, one of seven entries of every kind (one unknown) whose chunks
// arrive marked prepared, and one whose chunks are the test support's
// relocatable files for every set-up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/relocatable_fuzz.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/render/resources/resource_lists.h"
#include "game/render/work/system_work.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/package/package_commands.h"
#include "game/script/package/package_file.h"
#include "game/script/resources/slot_tables.h"
#include "game/script/scenes/event_data_reset.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "tests/game/services/loader_pools.h"

namespace {

namespace files = qvr1::testing;

constexpr size_t kLongestPackage = 0x1000;  // run with -max_len no larger than this
constexpr uint32_t kTableOffset = 32;
constexpr uint32_t kChunkAlignment = 64;

// An entry of a seed package and its chunk.
struct SeedEntry {
  uint32_t kind;
  int16_t slot;
  int16_t detail;
  files::FileBytes chunk;
};

// A package of the entries: the header (count at +16, table at +20), the
// table at 32, then each entry's chunk at the next 64-byte boundary.
std::vector<uint8_t> PackageOf(const std::vector<SeedEntry>& entries) {
  const auto aligned = [](uint32_t at) { return (at + kChunkAlignment - 1) & ~(kChunkAlignment - 1); };
  uint32_t end = aligned(kTableOffset + 16 * static_cast<uint32_t>(entries.size()));
  std::vector<uint32_t> chunks;
  for (const SeedEntry& entry : entries) {
    chunks.push_back(end);
    end = aligned(end + static_cast<uint32_t>(entry.chunk.bytes().size()));
  }
  files::FileBytes package(std::vector<uint8_t>(end, 0));
  package.Word(16, static_cast<uint32_t>(entries.size())).Word(20, kTableOffset);
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t at = kTableOffset + 16 * static_cast<uint32_t>(i);
    package.Word(at, chunks[i]).Word(at + 8, entries[i].kind);
    package.Half(at + 12, static_cast<uint16_t>(entries[i].slot))
        .Half(at + 14, static_cast<uint16_t>(entries[i].detail));
    package.Nest(chunks[i], entries[i].chunk);
  }
  return package.bytes();
}

// A 16-byte chunk that arrives marked prepared: its set-up's preparation refuses it.
files::FileBytes MarkedChunk() { return files::FileBytes(16, "PKG").Byte(0, '!'); }

// Calls visit(handle, data) for each loaded-file word pair of context c's records.
template <typename Visit>
void ForEachHeldFile(int32_t c, Visit visit) {
  for (const EventModelSlot& slot : (*gEventModelSlots)[c]) {
    visit(slot.tracked_handle, slot.tracked_data);
    visit(slot.plain_handle, slot.plain_data);
    visit(slot.extra_handle, slot.extra_data);
    for (int32_t i = 0; i < kEventModelMotions; ++i) visit(slot.motion_handles[i], slot.motion_data[i]);
  }
  for (const PictureRecord& record : (*gPictureRecords)[c]) visit(record.handle, record.image);
  for (const EventCameraSlot& slot : (*gEventCameraSlots)[c]) visit(slot.handle, slot.track);
  for (const EventLightEntry& entry : (*gEventLights)[c]) visit(entry.handle, entry.track);
  for (const EventDataSlot& slot : (*gEventDataSlots)[c]) visit(slot.handle, slot.data);
}

bool ListCHolds(uint32_t work, uint32_t value) {
  const GuestVector& list = SystemWorkAt(work).lists.c;
  for (uint32_t at = list.begin; at < list.end; at += 4) {
    if (rex::Load<uint32_t>(at) == value) return true;
  }
  return false;
}

class EventPackageFuzzStage : public RelocatableFuzzStage {
 public:
  EventPackageFuzzStage() {
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    SceneLightPoolInit();
    task_work_ = ScriptTaskSpawn(ScriptContextAddress(ScriptContextAlloc(-1)), 0, 0) + kScriptTaskWorkOffset;
  }

  void Run(const uint8_t* data, size_t size) {
    const std::optional<GuardedPoolFile> file = Load(data, size, kLongestPackage);
    if (!file) return;
    const uint32_t request = files::LoaderPools::Finished(file->address());
    const uint32_t handle = LoadRequestAt(request).handle;
    LoadedDataAt(handle).bytes_done = static_cast<int32_t>(size);
    Distribute(request);
    file->CheckGuard();
    int32_t held = 0;
    ForEachHeldFile(kContext, [&](uint32_t record_handle, uint32_t record_data) {
      if (record_handle == 0) return;
      if (record_handle != handle || !file->Holds(record_data, 4)) __builtin_trap();
      ++held;
    });
    ForEachHeldFile(1 - kContext, [](uint32_t record_handle, uint32_t) {
      if (record_handle != 0) __builtin_trap();
    });
    // One reference per record, none left over: a package no record took is freed.
    if (files::HandleReferences(handle) != (held > 0 ? held : -1)) __builtin_trap();
    if (ListCHolds(work(), file->address())) {
      if (held == 0) __builtin_trap();  // freed data registered
      SystemWorkListRelease(work(), file->address());
    }
    EventObjectsLoad(kContext);
    if (files::HandleReferences(handle) != -1) __builtin_trap();  // a reference no record held
  }

  void WriteSeeds(const std::string& folder) {
    WriteSeed(folder, "empty", std::vector<uint8_t>(24, 0));
    WriteSeed(folder, "seven_marked",
              PackageOf({
                  {kEventResourceData, 0, 0, MarkedChunk()},
                  {kEventResourceExtraOrPicture, 1, 1, MarkedChunk()},
                  {kEventResourceExtraOrPicture, 2, 0, MarkedChunk()},
                  {kEventResourceModelMotion, 0, 4, MarkedChunk()},
                  {kEventResourceCamera, 1, 0, MarkedChunk()},
                  {9, 0, 0, MarkedChunk()},
                  {kEventResourceLight, 2, 0, MarkedChunk()},
              }));
    WriteSeed(folder, "relocatable",
              PackageOf({
                  {kEventResourceModel, 0, 0, files::ModelMeshFile()},
                  {kEventResourceModelTracked, 1, 0, files::ModelFileWithChain()},
                  {kEventResourceModelMotion, 1, 0, files::EntryFile().Tag("ENR").Word(0x40, 9)},
                  {kEventResourceBindingMotion, 1, 1, files::EntryFile()},
                  {kEventResourceExtraOrPicture, 0, 1, files::TexturePackage()},
                  {kEventResourceExtraOrPicture, 0, 0, files::ModelDataFile()},
                  {kEventResourceCamera, 0, 0, files::EntryFile().Tag("CAM").Word(0x40, 29)},
                  {kEventResourceLight, 0, 0, files::EntryFile().Tag("ENF").Word(0x40, 41)},
                  {kEventResourceData, 1, 0, files::ShapeFile(0).Tag("SHP")},
              }));
  }

 private:
  static constexpr int32_t kContext = 0;  // the slot of the stage's one script context

  // Runs the package wait and then the package step until the package is distributed.
  void Distribute(uint32_t request) {
    ScriptTaskWork& task = ScriptWorkAt(task_work_);
    task.pending_request = request;
    task.second_request = 0;
    task.counter = 0;
    const uint32_t thread = task.thread;
    for (uint32_t result = EventWaitPackage(task_work_, thread); result != kScriptContinue;
         result = EventPackageStep(task_work_, thread)) {
      if (result != kScriptWaitResume) __builtin_trap();
    }
    if (task.pre_hook_b != 0 || task.pending_request != 0) __builtin_trap();
    if (files::RequestsTaken() != 0) __builtin_trap();
  }

  files::LoaderPools loader_;
  uint32_t task_work_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<EventPackageFuzzStage>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GuestFuzzHarness<EventPackageFuzzStage>()->Run(data, size);
  return 0;
}
