// libFuzzer target for the event pictures' reads of a loaded texture set: the
// input is the set's bytes in a memory pool block of its size with a guarded
// block behind it. A picture of that set runs the commands that read its
// images (with every image from -1 to past any count, 11 included for the
// corrected set): an image the commands take must have its record inside the
// set's block, and nothing may write to the block behind it.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "bench/guarded_pool_file.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/script/picture/picture_commands.h"
#include "game/script/resources/slot_tables.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kLastIndex = 40;
constexpr uint32_t kPicture = 0;

struct Harness : PoolFileHarness {
  Harness() {
    TaskSystemInit(64, 8);
    ScriptContextsInit();
    work = ScriptTaskSpawn(ScriptContextAddress(ScriptContextAlloc(-1)), 0, 0) + kScriptTaskWorkOffset;
  }
  uint32_t work = 0;
};

// Runs the command with the words pushed so that the first is word 0.
void Run(uint32_t (*command)(uint32_t, uint32_t), uint32_t work, std::initializer_list<uint32_t> words) {
  const uint32_t thread = ScriptWorkAt(work).thread;
  ScriptThread& record = ScriptThreadAt(thread);
  for (auto word = std::rbegin(words); word != std::rend(words); ++word) ScriptPushWord(record, *word);
  command(work, thread);
  for (size_t i = 0; i < words.size(); ++i) ScriptPopWord(record);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<GuardedPoolFile> input = GuardedPoolFile::FromInput(data, size);
  if (!input) return 0;
  const GuardedPoolFile& file = *input;
  const uint32_t work = GuestFuzzHarness<Harness>()->work;
  const int32_t slot = rex::GuestPtr<ScriptContext>(ScriptWorkAt(work).context)->slot;
  PictureRecord& picture = (*gPictureRecords)[slot][kPicture];
  picture = PictureRecord{};
  picture.image = file.address();
  picture.image_index = -1;
  for (int32_t index = -1; index <= kLastIndex; ++index) {
    Run(EventCmdPictureSetImage, work, {0, static_cast<uint32_t>(index), kPicture});
    const uint32_t record = SpriteSheetImageRecordOf(file.address(), picture.image_index);
    if (picture.image_index != -1 && (record == 0 || !file.Holds(record, sizeof(SpriteImageRecord)))) {
      __builtin_trap();
    }
    Run(EventCmdPictureGetImageSize, work, {1, kPicture});
    Run(EventCmdPictureSetScale, work, {std::bit_cast<uint32_t>(2.0f), std::bit_cast<uint32_t>(0.5f), kPicture});
  }
  file.CheckGuard();
  return 0;
}
