// The script interpreter under load: 128 threads in each of the two contexts
// run an arithmetic loop (a jump, 16 integer and float opcodes, then a wait of
// one frame), and one benchmark iteration is one frame of the task manager.
// Reported as opcodes per second and as the share of a 60 Hz frame (16.7 ms)
// that one frame of both contexts costs (printed with the unit "s": 0.0275 is
// 2.75 %).
//
// Before the timing the first frames are checked: every thread of both
// contexts ran its loop (its registers moved, and are those of every other
// thread), and the threads' registers have the digest they were verified with.
//
// Measured on the 8-core development machine while other builds shared it:
// about 460 us a frame, 10 million opcodes per second, 2.8 % of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "bench/frame_digest.h"
#include "bench/times_reporter.h"
#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/script/script_handlers.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace {

constexpr int kThreadsPerContext = 128;
constexpr int kOpcodesPerFrame = 18;
constexpr int kScriptCheckedFrames = 4;
constexpr uint64_t kScriptThreadsDigest = 0x2B5C21658EACF325ull;

[[noreturn]] void ScriptBenchDie(const char* why) {
  std::fprintf(stderr, "script interpreter bench: %s\n", why);
  std::exit(1);
}

uint8_t Opcode(std::string_view name) {
  for (const ScriptOpcode& opcode : kScriptOpcodes) {
    if (opcode.name == name) return opcode.opcode;
  }
  return 0xFF;
}

// Jump to the loop, then 16 arithmetic opcodes, then a wait of one frame.
std::vector<uint8_t> LoopCode() {
  std::vector<uint8_t> code = {Opcode("ScriptOpJump"), 0x1F, 0x03};
  const uint8_t integer[][4] = {{Opcode("ScriptOpAdd"), 0x1F, 3, 0x01},
                                {Opcode("ScriptOpMul"), 0x1F, 5, 0x02},
                                {Opcode("ScriptOpXor"), 0x01, 0x02, 0},
                                {Opcode("ScriptOpShiftRight"), 0x1F, 3, 0x02}};
  for (int i = 0; i < 2; ++i) {
    for (const auto& op : integer) code.insert(code.end(), op, op + (op[0] == Opcode("ScriptOpXor") ? 3 : 4));
    code.insert(code.end(), {Opcode("ScriptOpIntToFloat"), 0x01, 0x01});
    code.insert(code.end(), {Opcode("ScriptOpFloatMul"), 0x2F, 0x03, 0x00, 0x01});
    code.insert(code.end(), {Opcode("ScriptOpFloatAdd"), 0x01, 0x02});
    code.insert(code.end(), {Opcode("ScriptOpFloatToInt"), 0x02, 0x03});
  }
  code.insert(code.end(), {Opcode("ScriptOpWait"), 0x1F, 0x01});
  return code;
}

void SetUpScripts() {
  for (const qvr1::testing::ImageWord& word : qvr1::testing::ScriptImageWords()) rex::Store(word.address, word.value);
  rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);
  qvr1::testing::ScriptHandlerAddresses();
  TaskSystemInit(512, 64);
  ScriptContextsInit();
  const std::vector<uint8_t> code = LoopCode();
  const uint32_t length = 64 + static_cast<uint32_t>(code.size());
  const uint32_t bank = sdk::crt::malloc(length);
  std::memset(rex::GuestPtr<uint8_t>(bank), 0, 64);
  rex::Store<uint8_t>(bank + 20, 64);  // the code area's offset, little-endian
  std::memcpy(rex::GuestPtr<uint8_t>(bank + 64), code.data(), code.size());
  for (int c = 0; c < kScriptContextCount; ++c) {
    const int32_t slot = ScriptContextAlloc(-1);
    ScriptContextBind(slot, bank, length, 0);
    ScriptStart(slot, 0);
    for (int t = 1; t < kThreadsPerContext; ++t) ScriptTaskSpawn(ScriptContextAddress(slot), bank + 64, 0);
  }
}

// Every thread of both contexts, in order.
template <typename Each>
void ForEachThread(Each each) {
  for (int32_t slot = 0; slot < kScriptContextCount; ++slot) {
    const ScriptContext& context = *rex::GuestPtr<ScriptContext>(ScriptContextAddress(slot));
    if (context.thread_count != kThreadsPerContext) ScriptBenchDie("a context does not run all its threads");
    for (int32_t t = 0; t < kThreadsPerContext; ++t) each(rex::GuestPtr<ScriptThread>(context.threads)[t]);
  }
}

// The working registers of a thread as it keeps them: the integer registers below its system words, and the float
// registers.
std::vector<uint8_t> Registers(const ScriptThread& thread) {
  const auto* v = reinterpret_cast<const uint8_t*>(thread.v);
  const auto* f = reinterpret_cast<const uint8_t*>(thread.f);
  std::vector<uint8_t> registers(v, v + kRegDataStart * sizeof(thread.v[0]));
  registers.insert(registers.end(), f, f + sizeof(thread.f));
  return registers;
}

// The first frames: every thread's registers move, each thread's are those of the first, and all of them have the
// digest they were verified with.
void CheckScripts() {
  std::vector<uint8_t> before;
  ForEachThread([&before](const ScriptThread& thread) {
    if (before.empty()) before = Registers(thread);
  });
  for (int frame = 0; frame < kScriptCheckedFrames; ++frame) TaskRunAll();
  std::vector<uint8_t> first;
  qvr1::bench::Digest digest;
  ForEachThread([&](const ScriptThread& thread) {
    const std::vector<uint8_t> registers = Registers(thread);
    if (first.empty()) first = registers;
    if (registers == before) ScriptBenchDie("a thread's registers did not move");
    if (registers != first) ScriptBenchDie("a thread's registers differ from the first thread's");
    digest.Bytes(registers.data(), registers.size());
  });
  qvr1::bench::CheckDigest("script interpreter bench", "the threads' registers", digest.value(), kScriptThreadsDigest);
}

void ScriptFrameOfBothContexts(benchmark::State& state) {
  for (auto _ : state) TaskRunAll();
  const double opcodes = 2.0 * kThreadsPerContext * kOpcodesPerFrame;
  state.counters["opcodes/s"] = benchmark::Counter(opcodes, benchmark::Counter::kIsIterationInvariantRate);
  // Seconds per frame times 60: the share of a 60 Hz frame.
  state.counters["frame_share_60Hz"] =
      benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ScriptFrameOfBothContexts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  SetUpScripts();
  CheckScripts();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
