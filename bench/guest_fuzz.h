// The set-up of a fuzz target over guest memory: LLVMFuzzerInitialize starts
// the guest runtime with logging off and makes the target's harness (its
// guest thread and the blocks it feeds) once; every input then uses it.
#pragma once

#include "rex/guest_runtime.h"
#include "rex/logging/log.h"

template <typename Harness>
Harness*& GuestFuzzHarness() {
  static Harness* harness = nullptr;
  return harness;
}

template <typename Harness>
int StartGuestFuzzing() {
  rex::InitializeGuestRuntime();
  rex::log::SetLevel(spdlog::level::off);
  GuestFuzzHarness<Harness>() = new Harness();
  return 0;
}
