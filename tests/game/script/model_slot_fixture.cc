/*
 * Brings up what model slot commands need in dependency order: identity constants and matrix
 * stack, the memory pool, the loader's pools and the file, and last a task in context 1 with its
 * own script data. Run then calls a command directly on that task, with its words on the thread's
 * stack for just the length of the call.
 */
#include "tests/game/script/model_slot_fixture.h"

#include <cstring>

#include "game/core/math/matrix_stack.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

namespace {
constexpr uint32_t kPoolBytes = 0x200000;
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}  // namespace

void ModelSlotTest::SetUp() {
  ScriptTest::SetUp();
  for (uint32_t i = 0; i < 16; ++i) rex::Store<float>(gMatrixIdentity.address() + 4 * i, kIdentity[i]);
  gVecOrigin->w = 1.0f;
  MatrixStackInit();
  MatrixIdentity(0);
  PoolCreate(kPoolBytes);
  // Freeing a pool block asks the work block's registry lists, empty here.
  *gSystemWork = sdk::crt::malloc(sizeof(SystemWork));
  sdk::crt::memset(*gSystemWork, 0, sizeof(SystemWork));
  loader_.emplace();
  files_.emplace(0x10000);
  data_.emplace();
  // Takes context 0, so that the next allocation yields kCallingContext, 1.
  ScriptContextAlloc(-1);
  const int32_t slot = ScriptContextAlloc(-1);
  work_ = ScriptTaskSpawn(ScriptContextAddress(slot), 0, 0) + kScriptTaskWorkOffset;
  thread_ = Work().thread;
  CallingThread().v[kRegDataStart] = Data();
  CallingThread().data_end = Data() + kDataBytes;
}

void ModelSlotTest::TearDown() {
  data_.reset();
  // The file lives in the pool, and freeing it consults the system work's lists, so it must go
  // before that block and the pool's buffer are freed.
  files_.reset();
  loader_.reset();
  sdk::crt::free(*gSystemWork);
  sdk::crt::free(gPoolState->buffer);
  ScriptTest::TearDown();
}

uint32_t ModelSlotTest::Run(Command command, const std::vector<uint32_t>& words) {
  ScriptThread& thread = CallingThread();
  for (auto word = std::rbegin(words); word != std::rend(words); ++word) ScriptPushWord(thread, *word);
  const uint32_t result = command(work_, thread_);
  // As many words are popped as were pushed, so the command must leave the stack at the depth it
  // found.
  for (size_t i = 0; i < words.size(); ++i) ScriptPopWord(thread);
  return result;
}

void ModelSlotTest::PutText(uint32_t offset, const std::string& text) {
  std::memcpy(rex::GuestPtr<char>(Data() + offset), text.c_str(), text.size() + 1);
}

}  // namespace qvr1::testing
