// The skill wheel's two banners: the scroll turns a player's wheel the shorter
// way to the entry that holds a skill and shows the marker; the pick waits for
// the wheel to stand, plays the HUD shape file's pick animation over every
// entry holding the skill, hides those entries on its tenth frame and raises
// the skill banner's event. Both keep their task in the player's entry slot;
// only the task the slot holds resets the wheel's state when it ends.
#pragma once

#include <cstdint>

void EntryScrollTask(uint32_t task);
void EntryPickTask(uint32_t task);
