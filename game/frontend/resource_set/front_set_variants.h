// The resource-set screen's models at play: each variant has a start function,
// run once when its models are in, and a per-frame function that moves the
// models' motion clocks (looping or holding on the last frame), poses the
// models, cues the variant's sounds on sound bank 1 at given frames of model
// 1 and switches the depths of sprite elements 3 and 4. Every function takes
// the address of the set's modelsRequested word (the model slots follow it)
// and the model task's work area (the clock below). A model whose slot holds
// no instance (its files could not be had) is never posed or drawn.
#pragma once

#include <cstdint>

#include "game/frontend/resource_set/front_resource_set.h"
#include "rex/base/byte_order.h"

// The model task's work area (task +48).
struct FrontSetAnimClock {
  rex::be<float> timer;  // +0 a value cycling through 0..1, handed to the model draw
  struct Model {
    rex::be<float> time;          // the frame the model shows
    rex::be<float> length;        // the frame count of its motion clip
  } models[kFrontSetModelSlots];  // +4
};
REX_CHECK_SIZE(FrontSetAnimClock, 28);

// The selector of the motion the load chain bound: slot 1, clip 0.
inline constexpr uint32_t kFrontSetChainMotion = 0x10000;

void FrontSetModel1Start(uint32_t set, uint32_t clock);
void FrontSetModel2Start(uint32_t set, uint32_t clock);
void FrontSetModel3Start(uint32_t set, uint32_t clock);

void FrontSetVariantStart0(uint32_t set, uint32_t clock);
void FrontSetVariantStart1(uint32_t set, uint32_t clock);
void FrontSetVariantStart2(uint32_t set, uint32_t clock);
void FrontSetVariantStart3(uint32_t set, uint32_t clock);
void FrontSetVariantStart4(uint32_t set, uint32_t clock);
void FrontSetVariantStart5(uint32_t set, uint32_t clock);
void FrontSetVariantStart6(uint32_t set, uint32_t clock);
void FrontSetVariantStart7(uint32_t set, uint32_t clock);
void FrontSetVariantStart8(uint32_t set, uint32_t clock);
// The alternate mode: model 1 plays the binding's motion `level` - 3 when the
// binding has it, else the chain's motion (logged once here).
void FrontSetVariantStart9(uint32_t set, uint32_t clock);

void FrontSetVariantAnim0(uint32_t set, uint32_t clock);
void FrontSetVariantAnim1(uint32_t set, uint32_t clock);
void FrontSetVariantAnim2(uint32_t set, uint32_t clock);
void FrontSetVariantAnim3(uint32_t set, uint32_t clock);
void FrontSetVariantAnim4(uint32_t set, uint32_t clock);
void FrontSetVariantAnim5(uint32_t set, uint32_t clock);
void FrontSetVariantAnim6(uint32_t set, uint32_t clock);
void FrontSetVariantAnim7(uint32_t set, uint32_t clock);
void FrontSetVariantAnim8(uint32_t set, uint32_t clock);
void FrontSetVariantAnim9(uint32_t set, uint32_t clock);

// The guest addresses of variant v's start and per-frame functions.
uint32_t FrontSetVariantStartOf(int32_t variant);
uint32_t FrontSetVariantAnimOf(int32_t variant);
