// The skill banner: when a player's skill comes into play its image, framed
// by two side pieces over a backing, shows beside the skill's entry on the
// player's wheel for 96 frames, animated by two entries of the HUD shape
// file; in its last 12 frames the skill's icons fade back in. The handler
// lays the four pieces out in slots 45 to 48 of the player's HUD; the task
// draws shaped copies of them while the player's skill slot holds it.
#pragma once

#include <cstdint>

void SkillBannerTask(uint32_t task);
