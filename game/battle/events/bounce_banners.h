// The flash-and-bounce of a number display (a player's centre counter, the
// group B and group C displays) and the round timer's colour fade: each raise
// starts one task that ends by itself.
#pragma once

#include <cstdint>

void BannerValueBounce(uint32_t task);
void BannerGroupBBounce(uint32_t task);
void BannerGroupCBounce(uint32_t task);
void BannerTimerFade(uint32_t task);
