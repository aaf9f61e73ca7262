// The mono effect on the mastering voice: it mixes the front left and right
// channels of every frame into both of them, on the audio engine's
// processing thread. Built on the engine's effect base class; its table
// holds its own query interface, release, frame count, lock for process,
// process and deleting destructor, and the base's add reference and unlock.
#pragma once

#include <array>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "sdk/audio/xa2_effect_base.h"

struct MonoEffect {
  sdk::audio::Xa2EffectBase base;
  rex::be<uint16_t> channels;          // of the locked format
  rex::be<uint16_t> bytes_per_sample;  // of the locked format
};
REX_CHECK_OFFSET(MonoEffect, channels, 32);
REX_CHECK_SIZE(MonoEffect, 36);

using InterfaceId = std::array<uint8_t, 16>;
// The two interfaces the effect answers to: the effect interface and its parameter-less base.
inline constexpr std::array<InterfaceId, 2> kMonoEffectInterfaceIds = {{
    {0x3A, 0x7C, 0x51, 0xE2, 0x90, 0x1D, 0x4B, 0x68, 0xA4, 0x0F, 0x2E, 0x95, 0xC7, 0x13, 0x6B, 0xD8},
    {0x8E, 0x24, 0xB9, 0x06, 0x5F, 0xC1, 0x47, 0xA3, 0x9D, 0x72, 0x1B, 0xE8, 0x40, 0x5A, 0xF6, 0x31},
}};
// Each of the two mixed channels is (left + right) x kMonoMix: a centred source keeps its loudness.
inline constexpr float kMonoMix = 0.5f;

// A new effect (36 bytes of the system heap) with one reference, or 0 (logged) without memory.
uint32_t MonoEffectCreate();

uint32_t MonoEffectQueryInterface(uint32_t effect, uint32_t interface_id, uint32_t result);
uint32_t MonoEffectRelease(uint32_t effect);
uint32_t MonoEffectFrameCount(uint32_t effect, uint32_t frames);
// Refuses (logged) a format that is not 32-bit float or has fewer than 2 channels.
uint32_t MonoEffectLockForProcess(uint32_t effect, uint32_t input_count, uint32_t input, uint32_t output_count,
                                  uint32_t output);
void MonoEffectProcess(uint32_t effect, uint32_t input_count, uint32_t input, uint32_t output_count, uint32_t output,
                       uint32_t enabled);
uint32_t MonoEffectDeletingDestructor(uint32_t effect, uint32_t flags);
