/*
 * Keeps one shared block with the current activity state and its values, and reports it to the
 * user-context component at intervals. The setters only write the block; PeriodicUpdate compares
 * ticks and, once the interval has passed, lets RunHandler turn the state into context values for
 * each user. PeriodicInit comes first, since it sets the tick the interval counts from. When two
 * states are set between runs, only the later one is reported.
 */
#include "game/scene/flow/platform/periodic.h"

#include <algorithm>

#include "game/scene/flow/platform/platform_ops.h"
#include "game/services/input/pads.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "sdk/sys/threads.h"

REX_GLOBAL(PeriodicBlock, gPeriodicBlock);

namespace {

// Null selects the system tick count; a source set here serves both the interval test and the
// stored tick.
PeriodicTickSource tick_source = nullptr;

uint32_t Now() { return tick_source != nullptr ? tick_source() : sdk::sys::SysGetTickCount(); }

// Context ids of the user-context component.
constexpr uint32_t kContextPlay = 0;
constexpr uint32_t kContextState4Mode0 = 1;
constexpr uint32_t kContextMode = 2;
constexpr uint32_t kContextValueA = 3;
constexpr uint32_t kContextState4Mode1 = 5;
constexpr uint32_t kContextMain = 0x8001;
constexpr int32_t kMainOther = 1;

// Clamps to 0 to count - 1 and logs a change: with count 29, a value of 30 is kept as 28 and -1 as
// 0.
int32_t Indexed(const char* what, int32_t value, int32_t count) {
  const int32_t kept = std::clamp(value, 0, count - 1);
  if (kept != value)
    rex::log::Get("scene").warn("periodic service: {} {} lies outside 0 to {}; {} is kept", what, value, count - 1,
                                kept);
  return kept;
}

void SetState(int32_t state) { gPeriodicBlock->state = state; }
void SetPlayer(int32_t state, int32_t c) {
  SetState(state);
  gPeriodicBlock->value_c = c;
}
void SetPlayers(int32_t state, int32_t c, int32_t d) {
  SetPlayer(state, c);
  gPeriodicBlock->value_d = d;
}

// Runs `report(user)` for every user of the user-context component.
template <typename Report>
void ForEachUser(Report report) {
  const int32_t count = UserContextCount();
  for (int32_t i = 0; i < count; ++i) report(UserContextUserAt(i));
}

// One-player setters leave value_d as an earlier state stored it, so two_players must be false for
// their states or that old user would count as a player.
bool IsPlayer(int32_t user, bool two_players) {
  const PeriodicBlock& b = *gPeriodicBlock;
  return user == b.value_c || (two_players && user == b.value_d);
}

// Reports the mode and a main value: `player` for a player user, 1 for the others.
void ReportMain(uint32_t player, bool two_players) {
  const uint32_t mode = static_cast<uint32_t>(static_cast<int32_t>(gPeriodicBlock->mode));
  ForEachUser([&](int32_t user) {
    UserContextSet(user, kContextMode, mode);
    UserContextSet(user, kContextMain, IsPlayer(user, two_players) ? player : kMainOther);
  });
}

// The mode decides which context id carries value_b: id 1 for mode 0, id 5 for mode 1, while other
// modes send 0 under id 0. The main value follows as 4, 5 or 14. Users other than value_c get only
// the mode and the main value 1.
void RunState4() {
  const PeriodicBlock& b = *gPeriodicBlock;
  const int32_t mode = b.mode;
  ForEachUser([&](int32_t user) {
    UserContextSet(user, kContextMode, static_cast<uint32_t>(mode));
    if (!IsPlayer(user, false)) return UserContextSet(user, kContextMain, kMainOther);
    // Both state-4 tables give the save index itself.
    const auto value = static_cast<uint32_t>(static_cast<int32_t>(b.value_b));
    if (mode == 0) UserContextSet(user, kContextState4Mode0, value);
    if (mode == 1) UserContextSet(user, kContextState4Mode1, value);
    if (mode != 0 && mode != 1) UserContextSet(user, kContextPlay, 0);
    UserContextSet(user, kContextMain, mode == 0 ? 4 : mode == 1 ? 5 : 14);
  });
}

void RunState5() {
  const PeriodicBlock& b = *gPeriodicBlock;
  const int32_t mode = b.mode;
  // Mode 0 needs the service component's answer, mode 1 does not ask. The result is fixed before
  // the loop, so all users of one run are reported alike.
  const bool second_mode = mode == 1 || (mode == 0 && PlatformQueryMode() == 1);
  ForEachUser([&](int32_t user) {
    UserContextSet(user, kContextMode, static_cast<uint32_t>(mode));
    if (!IsPlayer(user, true)) return UserContextSet(user, kContextMain, kMainOther);
    // The four-entry table gives the values 0 to 3.
    UserContextSet(user, kContextValueA, static_cast<uint32_t>(static_cast<int32_t>(b.value_a)));
    UserContextSet(user, kContextMain, second_mode ? 7 : 14);
  });
}

void RunHandler(int32_t state) {
  const int32_t mode = gPeriodicBlock->mode;
  // A state without a case reports nothing, yet PeriodicUpdate still restarts the interval.
  switch (state) {
    case 1:
      return ForEachUser([](int32_t user) { UserContextSet(user, kContextMain, 0); });
    case 2:
      return ForEachUser([mode](int32_t user) {
        UserContextSet(user, kContextMode, static_cast<uint32_t>(mode));
        UserContextSet(user, kContextMain, 2);
      });
    case 3: {
      // State 3 stores no player, so the user is matched against the port of pad 0, read once for
      // the whole run.
      const int32_t first_pad = PadGetPort(0);
      return ForEachUser([mode, first_pad](int32_t user) {
        UserContextSet(user, kContextMode, static_cast<uint32_t>(mode));
        UserContextSet(user, kContextMain, user == first_pad ? 3 : kMainOther);
      });
    }
    case 4:
      return RunState4();
    case 5:
      return RunState5();
    case 6:
      return ReportMain(mode == 0 ? 13 : 6, true);
    case 7:
      return ReportMain(8, true);
    case 8:
      return ReportMain(9, false);
    case 9:
      return ReportMain(10, false);
    case 10:
      return ReportMain(mode == 0 ? 11 : 12, true);
    default:
      return;
  }
}

}  // namespace

void SetPeriodicTickSource(PeriodicTickSource source) { tick_source = source; }

int32_t PeriodicInit(int32_t mode) {
  PeriodicBlock& b = *gPeriodicBlock;
  b.mode = mode;
  b.state = 2;
  b.value_a = 0;
  b.value_b = 0;
  // No player is known yet: -1 matches no user index of 0 or above.
  b.value_c = -1;
  b.value_d = -1;
  b.last_tick = Now();
  return 1;
}

int32_t PeriodicUpdate() {
  // Unsigned subtraction keeps the elapsed time right across a wrap: last 0xFFFFFF00 and now 0x300
  // give 0x400, or 1024 ms, and the handler runs. Exactly 1000 ms does not run it.
  if (Now() - gPeriodicBlock->last_tick <= kPeriodicIntervalMs) return 1;
  RunHandler(gPeriodicBlock->state);
  // The tick is read again after the handler, so time spent reporting does not count towards the
  // next interval.
  gPeriodicBlock->last_tick = Now();
  return 1;
}

void PeriodicSetState2() { SetState(2); }
void PeriodicSetState3() { SetState(3); }

void PeriodicSetState4(int32_t b, int32_t c) {
  SetPlayer(4, c);
  gPeriodicBlock->value_b = Indexed("value B", b, kPeriodicValueBCount);
}

void PeriodicSetState5(int32_t a, int32_t c, int32_t d) {
  SetPlayers(5, c, d);
  gPeriodicBlock->value_a = Indexed("value A", a, kPeriodicValueACount);
}

void PeriodicSetState6(int32_t c, int32_t d) { SetPlayers(6, c, d); }
void PeriodicSetState7(int32_t c, int32_t d) { SetPlayers(7, c, d); }
void PeriodicSetState8(int32_t c) { SetPlayer(8, c); }
void PeriodicSetState9(int32_t c) { SetPlayer(9, c); }
void PeriodicSetState10(int32_t c, int32_t d) { SetPlayers(10, c, d); }

REX_FUNC(PeriodicInit);
REX_FUNC(PeriodicUpdate);
REX_FUNC(PeriodicSetState2);
REX_FUNC(PeriodicSetState3);
REX_FUNC(PeriodicSetState4);
REX_FUNC(PeriodicSetState5);
REX_FUNC(PeriodicSetState6);
REX_FUNC(PeriodicSetState7);
REX_FUNC(PeriodicSetState8);
REX_FUNC(PeriodicSetState9);
REX_FUNC(PeriodicSetState10);
