// The periodic service: a state word (1 to 10) that screens and go-to-scene
// functions set to say what the players are doing, and an update the frame
// loop runs every frame that, once more than a second has passed, reports the
// state as per-user context values to the platform's user-context component
// (gSystem +48).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct PeriodicBlock {
  rex::be<int32_t> mode;        // +0 PeriodicInit's argument, reported as context 2
  rex::be<int32_t> state;       // +4 [gPeriodicState] 1 to 10
  rex::be<int32_t> value_a;     // +8 state 5: reported as context 3 (0 to 3)
  rex::be<int32_t> value_b;     // +12 state 4: the save index whose value is reported
  rex::be<int32_t> value_c;     // +16 user of the first player
  rex::be<int32_t> value_d;     // +20 user of the second player
  rex::be<uint32_t> last_tick;  // +24 millisecond tick of the last run
};
REX_CHECK_SIZE(PeriodicBlock, 28);

REX_DECLARE_GLOBAL(PeriodicBlock, gPeriodicBlock);

// A run happens when more than this many milliseconds passed since the last.
inline constexpr uint32_t kPeriodicIntervalMs = 1000;
// State 5's value A indexes four values; state 4's value B the save indexes.
inline constexpr int32_t kPeriodicValueACount = 4;
inline constexpr int32_t kPeriodicValueBCount = 29;

// Milliseconds, wrapping at 32 bits: the system's tick count unless replaced.
using PeriodicTickSource = uint32_t (*)();
void SetPeriodicTickSource(PeriodicTickSource source);

// Mode word = mode, state 2, A = B = 0, C = D = -1, last tick = now; returns 1.
int32_t PeriodicInit(int32_t mode);
// Runs the current state's handler when more than kPeriodicIntervalMs passed; returns 1.
int32_t PeriodicUpdate();

// The setters store the state and the values they take. An index outside its
// table (A for state 5, B for state 4) is taken as the nearest entry (logged).
void PeriodicSetState2();
void PeriodicSetState3();
void PeriodicSetState4(int32_t b, int32_t c);
void PeriodicSetState5(int32_t a, int32_t c, int32_t d);
void PeriodicSetState6(int32_t c, int32_t d);
void PeriodicSetState7(int32_t c, int32_t d);
void PeriodicSetState8(int32_t c);
void PeriodicSetState9(int32_t c);
void PeriodicSetState10(int32_t c, int32_t d);
