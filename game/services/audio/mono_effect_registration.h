// The audio engine's registration record of the mono effect, in the
// platform's layout: class id, friendly name, information text, version,
// flags and buffer counts.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kEffectTextUnits = 256;

struct MonoEffectRegistration {
  uint8_t class_id[16];                            // +0
  rex::be<uint16_t> friendly_name[kEffectTextUnits];  // +16 UTF-16
  rex::be<uint16_t> information[kEffectTextUnits];    // +528 UTF-16
  rex::be<uint32_t> major_version;                 // +1040
  rex::be<uint32_t> minor_version;                 // +1044
  rex::be<uint32_t> flags;                         // +1048
  rex::be<uint32_t> min_input_buffers;             // +1052
  rex::be<uint32_t> max_input_buffers;             // +1056
  rex::be<uint32_t> min_output_buffers;            // +1060
  rex::be<uint32_t> max_output_buffers;            // +1064
};
REX_CHECK_OFFSET(MonoEffectRegistration, information, 528);
REX_CHECK_OFFSET(MonoEffectRegistration, major_version, 1040);
REX_CHECK_SIZE(MonoEffectRegistration, 1068);

REX_DECLARE_GLOBAL(MonoEffectRegistration, gMonoEffectRegistration);

// Brings the record to its first state: version 1.0, flags 63, one buffer of
// each kind, the default information text and everything else of the texts clear.
void MonoEffectRegistrationInit();
