// The guest processor context: the PowerPC register file that every game
// function receives. One context belongs to each guest thread.
#pragma once

#include <cstdint>

namespace rex {

union alignas(16) PPCVectorRegister {
  uint8_t u8[16];
  uint16_t u16[8];
  uint32_t u32[4];
  float f32[4];
  uint64_t u64[2];
};

// One 4-bit field of the condition register.
struct PPCConditionField {
  bool lt = false;
  bool gt = false;
  bool eq = false;
  bool so = false;
};

struct PPCFixedPointException {
  bool so = false;  // summary overflow
  bool ov = false;  // overflow
  bool ca = false;  // carry
};

class GuestStack;

struct PPCContext {
  uint64_t r[32] = {};  // r1 is the stack pointer; r3-r10 carry integer arguments, r3 the result
  double f[32] = {};    // f1-f13 carry floating-point arguments, f1 the result
  PPCVectorRegister v[128] = {};
  uint64_t lr = 0;
  uint64_t ctr = 0;
  PPCFixedPointException xer;
  PPCConditionField cr[8];
  uint32_t fpscr = 0;

  // The guest thread this context belongs to, and its stack.
  uint32_t thread_id = 0;
  GuestStack* stack = nullptr;
};

inline constexpr int kFirstIntegerArgument = 3;
inline constexpr int kIntegerArgumentCount = 8;  // r3-r10
inline constexpr int kFirstFloatArgument = 1;
inline constexpr int kFloatArgumentCount = 13;  // f1-f13

namespace detail {
// The running host thread's guest context, and the id of a host thread that runs no guest code (0 until asked).
extern constinit thread_local PPCContext* t_current_context;
extern constinit thread_local uint32_t t_host_thread_id;
uint32_t FirstHostThreadId();
}  // namespace detail

// The context of the guest thread running on this host thread, or null on a
// host thread that runs no guest code.
inline PPCContext* CurrentContext() { return detail::t_current_context; }
void SetCurrentContext(PPCContext* context);

// Thread ids are unique in the process, never 0: guest threads keep theirs in
// their context, and any other host thread gets one on first asking. Inline:
// every critical section asks for it on entering and on leaving.
uint32_t NewThreadId();
inline uint32_t CurrentThreadId() {
  if (detail::t_current_context != nullptr) [[likely]]
    return detail::t_current_context->thread_id;
  const uint32_t host = detail::t_host_thread_id;
  return host != 0 ? host : detail::FirstHostThreadId();
}

}  // namespace rex
