// The pause of a running fight: Start on a player's pad, the system flag, a
// human fighter's pad losing its controller, or a pause request stop the
// clocks, pass the battle's script context over, pause the streams, clear the
// pads and open the pause menu; the menu's choice then resumes, restarts or
// ends the battle. Battle kind 5 has no pause.
#pragma once

#include <cstdint>

struct BattleWork;

// The battle event that opens the battle menu with a menu request's address.
inline constexpr int32_t kBattleEventMenu = 22;

// What the fight step does after the pause has had its frame.
enum class BattlePauseOutcome {
  kRunning,  // the fight goes on
  kPaused,   // the fight stands still this frame
  kRestart,  // a new round: the battle set-up runs
  kExit,     // the battle ends: the exit phase is entered
};

// Start is pressed this frame on the pad the port map gives player slot `slot`.
bool BattleStartPressedOnSlot(int32_t slot);
// The pause's part of a fight frame, after the judge found the round undecided.
BattlePauseOutcome BattlePauseStep(BattleWork& work);
