// The movie layer's high-resolution timer over the runtime's performance
// counter, shared by its users: the first user (or a user asking for another
// timer) selects the timer and takes its frequency; the last to leave leaves
// the frequency as it was. Timer -1 is "none": reads give 0, frequency 1.
#pragma once

#include <cstdint>
#include <string>

#include "rex/base/byte_order.h"
#include "rex/cvar/define_flag.h"
#include "rex/memory/guest_globals.h"

// The timer-selection setting: empty for none, else a signed 32-bit timer id
// that replaces the one each user asks for.
REX_DECLARE_FLAG(std::string, movie_timer);

inline constexpr int32_t kMediaTimerNone = -1;

REX_DECLARE_GLOBAL(rex::be<int32_t>, gMediaTimerUsers);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gMediaTimerId);
REX_DECLARE_GLOBAL(rex::be<uint64_t>, gMediaTimerFrequency);

void MediaTimerAcquire(int32_t id);
// One user less; the count never goes below 0.
void MediaTimerRelease();
// The counter; 0 without users or without a timer.
uint64_t MediaTimerRead();
uint64_t MediaTimerFrequency();
uint64_t MediaTimerSetFrequency(uint64_t frequency);
// 1 when the frequency is 0 or 1 (no usable timer), else 0.
uint32_t MediaTimerFrequencyInvalid();
