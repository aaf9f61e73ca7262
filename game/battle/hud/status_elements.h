// The players' status elements in their HUD objects: the slots laid out from
// the layout tables at the load step, the portrait and name plate, the meter
// elements, the skill icons on their wheel, the per-player reset at HUD start,
// the refresh the life banners use and the side swap.
#pragma once

#include <cstdint>

// The load step's layout of slots 0..49 of the player's side.
void StatusSlotsInit(int32_t player);
void StatusHudStartStep();
void StatusHudStartPlayer(int32_t player);
void StatusPlaceHudElements(int32_t player);
void HudResetPlayerElements(int32_t player);
void StatusSetSkillIcons(int32_t player);
void StatusPlaceSkillIcons(int32_t player);
void StatusRefreshPlayer(int32_t player);
// Exchanges the two HUD sides.
void StatusRefreshBoth();
