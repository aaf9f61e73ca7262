// Requests to the battle camera: mode 0 hands the view to the event camera or
// back to the follow camera and keeps the request and its event parameter
// block in the battle work; mode 1 starts a camera shake during the fight, a
// task whose damped spring adds its displacement to the shared shake offset
// every frame until it settles; mode 2 ends every camera shake.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// While not 0, every shake task ends.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gBattleFxShakeSuppress);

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

// A shake's start: its velocity, the velocity kept each frame and the spring's stiffness.
struct BattleFxShakeParams {
  Vec4 velocity;             // +0
  rex::be<float> damping;    // +16
  rex::be<float> stiffness;  // +20
};
REX_CHECK_OFFSET(BattleFxShakeParams, stiffness, 20);

// A shake task's work area (task +48).
struct BattleFxShakeWork {
  Vec4 displacement;         // +0
  Vec4 velocity;             // +16
  rex::be<float> stiffness;  // +32
  rex::be<float> damping;    // +36
  rex::be<float> unused_40;  // +40
};
REX_CHECK_OFFSET(BattleFxShakeWork, damping, 36);

// A shake's frame: the spring moves, its displacement joins the shake offset, and a settled shake ends.
void BattleFxShakeTask(uint32_t task);
