/*
 * Holds the state behind the random generator, the exit routines and the clock, and registers the
 * four functions that guest code calls. The seed belongs to each thread, the routine list is
 * guarded by a mutex, and the clock is kept in atomics.
 */
#include "sdk/crt/runtime.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/registration_alias.h"

namespace sdk::crt {
namespace {

thread_local uint32_t t_rand_seed = 1;

struct ExitRoutines {
  std::mutex mutex;
  std::vector<uint32_t> functions;
};
ExitRoutines& Exits() {
  static ExitRoutines routines;
  return routines;
}

// System time in 100 ns units.
int64_t SystemTime100ns() {
  using Units = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  return std::chrono::duration_cast<Units>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::atomic<int64_t> g_clock_start{SystemTime100ns()};
std::atomic<bool> g_clock_stopped{false};
std::atomic<int32_t> g_stopped_clock_ms{0};

// A millisecond is 10,000 units and the remainder is dropped: 25,000 units read as 2.
int32_t RunningClock() { return static_cast<int32_t>((SystemTime100ns() - g_clock_start.load()) / 10'000); }

}  // namespace

int32_t rand() {
  // Unsigned arithmetic wraps modulo 2^32 as the generator needs. From seed 1 the state becomes
  // 2745024, and shifted right by 16 that is 41.
  t_rand_seed = t_rand_seed * 214013u + 2531011u;
  return static_cast<int32_t>((t_rand_seed >> 16) & kRandMax);
}

void srand(uint32_t seed) { t_rand_seed = seed; }

int32_t atexit(uint32_t function) {
  ExitRoutines& exits = Exits();
  std::lock_guard lock(exits.mutex);
  if (function == 0) return -1;
  exits.functions.push_back(function);
  return 0;
}

void RunExitRoutines() {
  ExitRoutines& exits = Exits();
  // Taking one routine per turn means that one registered by a running routine runs next.
  for (;;) {
    uint32_t function = 0;
    {
      std::lock_guard lock(exits.mutex);
      if (exits.functions.empty()) return;
      function = exits.functions.back();
      exits.functions.pop_back();
    }
    rex::GuestCall(function);  // outside the lock: an exit routine may register another
  }
}

int32_t clock() { return g_clock_stopped.load() ? g_stopped_clock_ms.load() : RunningClock(); }

void StartClock() {
  g_clock_start.store(SystemTime100ns());
  g_clock_stopped.store(false);
}

void StopClock() {
  // The value is stored before the flag, so a reader that sees the clock stopped finds the held
  // time.
  g_stopped_clock_ms.store(RunningClock());
  g_clock_stopped.store(true);
}

}  // namespace sdk::crt

REX_FUNC_IN(sdk_crt, rand);
REX_FUNC_IN(sdk_crt, srand);
REX_FUNC_IN(sdk_crt, atexit);
REX_FUNC_IN(sdk_crt, clock);
