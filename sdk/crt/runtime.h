// Process-level services of the C runtime: the random generator, exit
// routines and the millisecond clock.
#pragma once

#include <cstdint>

namespace sdk::crt {

inline constexpr int32_t kRandMax = 0x7FFF;

// The runtime's linear congruential generator; each thread has its own seed,
// which starts at 1 (so the first values are 41, 18467, 6334, ...).
int32_t rand();
void srand(uint32_t seed);

// Registers a guest function to run at exit; 0, or -1 for a null function.
int32_t atexit(uint32_t function);
// Runs the registered exit routines in reverse order of registration, each
// once, on the calling guest thread.
void RunExitRoutines();

// Milliseconds since the C runtime started: (system time in 100 ns units -
// start time) / 10,000.
int32_t clock();
// Makes the current moment the clock's start (done once when the runtime starts)
// and lets a stopped clock run again.
void StartClock();
// Holds the clock at the milliseconds it reads now, so that it no longer reads
// the system time: for runs whose results must not hang on real time.
void StopClock();

}  // namespace sdk::crt
