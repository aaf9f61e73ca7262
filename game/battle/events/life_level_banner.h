// The life level banner of a player: a low life pulses the gauge frame and
// the name plate, an empty life flashes the meter elements, the portrait and
// the name plate over 36 frames, then waits until the life comes back from
// zero and glows over the gauge frame and name plate while the player's
// status elements are placed anew. The level task and the waiting task are
// each held in a slot of the player, so there is one of each per player.
#pragma once

#include <cstdint>

void BannerLifeNormal(uint32_t task);
void BannerLifeLowPulse(uint32_t task);
void BannerLifeEmptyFlash(uint32_t task);
void BannerLifeRefillWait(uint32_t task);
void BannerLifeRefillGlow(uint32_t task);
