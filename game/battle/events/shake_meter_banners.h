// Two per-player banners on a player's HUD object: the shake jitters the
// portrait (slot 0, drawn with its glow copies) by up to two units in x and y
// for a number of frames; the meter level banner highlights the meter
// elements for 60 frames, after a 24-frame opening that wipes in the full
// meter's display when the meter is full.
#pragma once

#include <cstdint>

void BannerHudShake(uint32_t task);
void BannerMeterLevelUp(uint32_t task);
void BannerMeterFullIntro(uint32_t task);
