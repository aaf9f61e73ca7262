// The fixture of the loading commands and packages: the script engine with an
// interpreter task of context 1 (so that context 0's tables show what must not
// be touched), its script data, and the real resource loader over a temporary
// folder with archive slot 0 open.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/script/engine/script_records.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_rig.h"

namespace qvr1::testing {

class LoadingTest : public ScriptTest {
 protected:
  static constexpr uint32_t kDataBytes = 256;

  void SetUp() override;
  void TearDown() override;

  // Opens archive slot 0 holding the files; file n has id n.
  void OpenFiles(const std::vector<std::vector<uint8_t>>& files) { loader_.OpenArchive(0, "event.afs", files); }
  // Writes a file into the loader's folder (sub-folders made as needed).
  void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const;
  // Writes a zero-terminated path at an offset of the script's data.
  void PutPath(uint32_t offset, const std::string& path);
  // Empties the thread's stack, then pushes the words so that the first is word 0.
  void SetWords(std::initializer_list<int32_t> words);
  // Calls a command on the fixture's task with the current stack words.
  uint32_t Run(uint32_t (*command)(uint32_t, uint32_t)) { return command(work_, thread_); }
  // Calls pre hook B once, as the interpreter does at the start of a frame.
  uint32_t Poll();
  // Runs loader frames until the request's file is in (state 3).
  static void LoadUntilIn(uint32_t request);
  // Runs loader frames until the request is over: its file in, or its transfer failed.
  static void LoadUntilOver(uint32_t request);
  // Runs loader frames until the pending request is in, then polls once; the poll's result.
  uint32_t LoadAndPoll();
  ScriptTaskWork& Work() { return ScriptWorkAt(work_); }
  ScriptThread& ThreadRecord() { return ScriptThreadAt(thread_); }
  uint32_t Data() const { return data_->address(); }

  LoaderRig loader_;
  std::optional<rex::GuestLocal<char[kDataBytes]>> data_;  // the script's own data
  int32_t slot_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;
};

// A file that needs no preparation: the prepared mark, a tag and `size` bytes in all.
std::vector<uint8_t> PreparedFile(const char tag[4], size_t size = 64);

}  // namespace qvr1::testing
