/*
 * Runs script commands against a started loader and a task of its own, without the interpreter in
 * between. A test sets the stack words, runs a command, drives loader frames until the request is
 * in or over, and then polls the hook which the command installed. SetUp must come first, since
 * the helpers rely on the task, its thread and the data block it makes.
 */
#include "tests/game/script/loading/loading_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "tests/support/guest/drive_until.h"

namespace qvr1::testing {

void LoadingTest::SetUp() {
  ScriptTest::SetUp();
  loader_.Start();
  data_.emplace();
  ScriptContextAlloc(-1);
  slot_ = ScriptContextAlloc(-1);
  work_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
  thread_ = ScriptWorkAt(work_).thread;
  // The thread's data range is [Data(), Data() + 256), the bounds within which path offsets are
  // meant to fall.
  ScriptThreadAt(thread_).v[kRegDataStart] = Data();
  ScriptThreadAt(thread_).data_end = Data() + kDataBytes;
}

void LoadingTest::TearDown() {
  data_.reset();
  loader_.Stop();
  ScriptTest::TearDown();
}

void LoadingTest::PutPath(uint32_t offset, const std::string& path) {
  // The terminator is copied too, so offset + size + 1 must not exceed kDataBytes.
  std::memcpy(rex::GuestPtr<char>(Data() + offset), path.c_str(), path.size() + 1);
}

void LoadingTest::SetWords(std::initializer_list<int32_t> words) {
  ScriptThread& thread = ThreadRecord();
  // The stack grows downwards, so base plus size means empty; words left by an earlier command are
  // dropped here, not popped.
  thread.v[kRegStack] = thread.v[kRegStackBase] + kScriptStackBytes;
  for (auto word = std::rbegin(words); word != std::rend(words); ++word)
    ScriptPushWord(thread, static_cast<uint32_t>(*word));
}

uint32_t LoadingTest::Poll() { return rex::GuestCall<uint32_t>(Work().pre_hook_b, work_, thread_); }

void LoadingTest::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const {
  const std::filesystem::path path = loader_.folder() / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void LoadingTest::LoadUntilIn(uint32_t request) {
  DriveUntil([] { LoaderRig::Frame(); }, [&] { return LoadRequestAt(request).state == kLoadDone; }, "the loader");
}

void LoadingTest::LoadUntilOver(uint32_t request) {
  DriveUntil([] { LoaderRig::Frame(); }, [&] { return LoadRequestOver(LoadRequestAt(request)); }, "the loader");
}

uint32_t LoadingTest::LoadAndPoll() {
  LoadUntilIn(Work().pending_request);
  return Poll();
}

std::vector<uint8_t> PreparedFile(const char tag[4], size_t size) {
  // The size must be at least 4, for the mark and three tag letters: "DAT" gives the bytes "!DAT",
  // then 0x5A to the end.
  std::vector<uint8_t> bytes(size, 0x5A);
  bytes[0] = '!';
  std::memcpy(bytes.data() + 1, tag, 3);
  return bytes;
}

}  // namespace qvr1::testing
