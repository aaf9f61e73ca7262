// The bracket screen's ways out besides the match: the result's leaving
// towards the flow once the announcer has spoken, the award's leaving
// towards scene 18, the leaving state both award endings end in, and the
// draw task's fade of the transition models in the ceremony.
#pragma once

#include <cstdint>

// Waits for the announcer's queue (or A or Y), writes the player's character
// into the controlling player's side and posts scene 5 under a cover.
void ResultStateLeave(uint32_t task);
void AwardStateLeaveScene18(uint32_t task);
// After 95 frames the points pop-up goes and the task idles.
void BracketStateLeaving(uint32_t task);
// The models' fade from 0 to 1 (W0 the level), then the task ends.
void BracketFadeTask(uint32_t task);
