// The base part of an audio effect object: its function table, the
// registration record it was built from, the lock state and the reference
// count. An effect class builds its own table from its operations and the
// base's (add reference, unlock for process) and calls the base's
// constructor, lock for process and destructor from its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/base/byte_order.h"

namespace sdk::audio {

struct Xa2EffectBase {
  rex::be<uint32_t> table;
  rex::be<uint32_t> registration;  // the effect's 1,068-byte registration record
  rex::be<uint32_t> locked;        // 1 between lock and unlock for process
  rex::be<uint32_t> max_frames;    // of the lock
  rex::be<uint32_t> reserved[3];
  rex::be<uint32_t> references;
};
REX_CHECK_OFFSET(Xa2EffectBase, references, 28);
REX_CHECK_SIZE(Xa2EffectBase, 32);

// The fields of the registration record the base reads.
inline constexpr uint32_t kRegistrationBufferCounts = 1052;  // min/max input, min/max output (u32 each)
inline constexpr uint32_t kRegistrationSize = 1068;

// An effect's registration record: class id, names, version, flags and the
// buffer counts it takes.
struct Xa2EffectRegistration {
  uint8_t class_id[16];
  rex::be<uint16_t> friendly_name[256];  // wide characters
  rex::be<uint16_t> information[256];    // wide characters
  rex::be<uint32_t> major_version;
  rex::be<uint32_t> minor_version;
  rex::be<uint32_t> flags;
  rex::be<uint32_t> min_input_buffers;
  rex::be<uint32_t> max_input_buffers;
  rex::be<uint32_t> min_output_buffers;
  rex::be<uint32_t> max_output_buffers;
};
REX_CHECK_OFFSET(Xa2EffectRegistration, min_input_buffers, kRegistrationBufferCounts);
REX_CHECK_SIZE(Xa2EffectRegistration, kRegistrationSize);

// Clears the base part, keeps the registration record and sets the count to 1;
// the caller sets its function table afterwards. Returns the effect.
uint32_t Xa2EffectBaseConstruct(uint32_t effect, uint32_t registration);
// Checks the buffer counts against the registration record and the parameters,
// then marks the effect locked. kXa2Ok or kXa2InvalidArgument (logged).
uint32_t Xa2EffectBaseLockForProcess(uint32_t effect, uint32_t input_count, uint32_t input_params,
                                     uint32_t output_count, uint32_t output_params);
void Xa2EffectBaseUnlockForProcess(uint32_t effect);
// Clears the base part (an effect destroyed while locked is logged).
void Xa2EffectBaseDestruct(uint32_t effect);

// The reference count at +28, changed atomically; both return the new count.
uint32_t Xa2EffectBaseAddReference(uint32_t effect);
uint32_t Xa2EffectDropReference(uint32_t effect);

}  // namespace sdk::audio
