// The set-up of a fuzz target over guest memory: LLVMFuzzerInitialize starts
// the guest runtime with logging off and makes the target's harness (its
// guest thread and the blocks it feeds) once; every input then uses it. The C
// runtime's clock is stopped: only the task system reads it, to time each
// task's update for the task's trailer, which no reader looks at, and a stopped
// clock spares each task the system time read.
#pragma once

#include <cstdlib>
#include <string>

#include "rex/guest_runtime.h"
#include "rex/logging/log_sinks.h"
#include "sdk/crt/runtime.h"

template <typename Harness>
Harness*& GuestFuzzHarness() {
  static Harness* harness = nullptr;
  return harness;
}

template <typename Harness>
int StartGuestFuzzing() {
  rex::InitializeGuestRuntime();
  rex::log::SetLevel(spdlog::level::off);
  sdk::crt::StopClock();
  GuestFuzzHarness<Harness>() = new Harness();
  return 0;
}

// StartGuestFuzzing for a harness that writes its own seed files: with
// "--write-seeds=<folder>" among the arguments the harness writes them there
// and the process ends.
template <typename Harness>
int StartGuestFuzzingWithSeeds(int argc, char** argv) {
  StartGuestFuzzing<Harness>();
  const std::string option = "--write-seeds=";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind(option, 0) != 0) continue;
    GuestFuzzHarness<Harness>()->WriteSeeds(arg.substr(option.size()));
    std::exit(0);
  }
  return 0;
}
