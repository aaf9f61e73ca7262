// Requests to the battle camera: mode 0 hands the view to the event camera or
// back to the follow camera and keeps the request and its event parameter
// block in the battle work; mode 2 ends every camera shake.
#pragma once

#include <cstdint>

enum BattleFxMode : uint32_t {
  kBattleFxRequest = 0,
  kBattleFxShake = 1,
  kBattleFxShakesEnd = 2,
};

// The camera switch of a request's first value.
inline constexpr int16_t kBattleFxFollowCamera = 0;
inline constexpr int16_t kBattleFxEventCamera = 1;
// Bit 0 of the request's flags (its sixth value): back to the follow camera without carrying the event camera over.
inline constexpr int16_t kBattleFxCut = 1;
// The event parameter block's size.
inline constexpr uint32_t kBattleFxParamsSize = 64;

// `request` and `request2` are the request's bytes 0-7 and 8-15 by value
// (ByValueHalves); `params` is the guest address of an event parameter block, or 0.
void BattleFxStart(uint32_t mode, uint64_t request, uint64_t request2, uint32_t params);
