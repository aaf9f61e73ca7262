// The mono effect's registration values, which nothing else fixes: chosen here, once.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The mono effect's registration: class id, the start of its friendly name
// (together the record's first 34 bytes) and its default information text.
inline constexpr std::array<uint8_t, 16> kMonoEffectClassId = {0x5A, 0x1E, 0x3C, 0x71, 0x9B, 0x24, 0x4D, 0x0F,
                                                               0xA6, 0x83, 0x52, 0xC9, 0x17, 0xE0, 0x6B, 0x38};
inline constexpr std::u16string_view kMonoEffectName = u"MonoMix";
inline constexpr std::u16string_view kMonoEffectInformation = u"Mixes all inputs to mono";
