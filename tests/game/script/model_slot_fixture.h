// The fixture of the model slot commands and the instance motion: the script
// engine with a game memory pool, the mathematics constants and a matrix
// stack, an interpreter task of context 1 (so that context 0's slots show
// what must not be touched) whose thread has 128 bytes of script data, and
// a file in the pool for models and motions, held by the loader's pools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/script/resources/slot_tables.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_pools.h"

namespace qvr1::testing {

class ModelSlotTest : public ScriptTest {
 protected:
  using Command = uint32_t (*)(uint32_t, uint32_t);

  void SetUp() override;
  void TearDown() override;

  // Runs the command with the words pushed so that the first is word 0; its result.
  uint32_t Run(Command command, const std::vector<uint32_t>& words);
  EventModelSlot& Slot(int32_t m, int32_t context = kCallingContext) { return (*gEventModelSlots)[context][m]; }
  ScriptTaskWork& Work() { return ScriptWorkAt(work_); }
  ScriptThread& CallingThread() { return ScriptThreadAt(thread_); }
  // Puts the text into the script's data at the offset.
  void PutText(uint32_t offset, const std::string& text);
  uint32_t Data() const { return data_->address(); }

  static constexpr int32_t kCallingContext = 1;
  static constexpr uint32_t kDataBytes = 128;

  uint32_t work_ = 0;
  uint32_t thread_ = 0;
  std::optional<LoaderPools> loader_;
  std::optional<GuestFile> files_;
  std::optional<rex::GuestLocal<char[kDataBytes]>> data_;
};

}  // namespace qvr1::testing
