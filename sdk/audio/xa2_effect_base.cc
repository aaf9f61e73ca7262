/*
 * Keeps the state that effect objects share in guest memory: the registration address, lock flag,
 * frame limit and reference count. Construction must come first, because the lock check follows
 * the stored registration address to find the allowed buffer counts. Dropping a reference only
 * reports the new count; destroying the object at 0 is left to the effect's own release.
 */
#include "sdk/audio/xa2_effect_base.h"

#include <cstddef>

#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_atomic.h"
#include "sdk/audio/xa2_records.h"

namespace sdk::audio {
namespace {

Xa2EffectBase& Base(uint32_t effect) { return *rex::GuestPtr<Xa2EffectBase>(effect); }

uint32_t AddToReferences(uint32_t effect, int32_t delta) {
  return static_cast<uint32_t>(rex::GuestAtomicAdd(effect + offsetof(Xa2EffectBase, references), delta));
}

bool CountWithin(uint32_t count, uint32_t limits) {
  // Limits is the address of two adjacent words, minimum then maximum, both inclusive. With 1 and
  // 1, a count of 1 passes while 0 and 2 fail.
  return count >= rex::Load<uint32_t>(limits) && count <= rex::Load<uint32_t>(limits + 4);
}

}  // namespace

uint32_t Xa2EffectBaseConstruct(uint32_t effect, uint32_t registration) {
  Base(effect) = Xa2EffectBase{};
  Base(effect).registration = registration;
  Base(effect).references = 1;
  return effect;
}

uint32_t Xa2EffectBaseLockForProcess(uint32_t effect, uint32_t input_count, uint32_t input_params,
                                     uint32_t output_count, uint32_t output_params) {
  // The input pair starts at this address and the output pair follows 8 bytes later.
  const uint32_t counts = Base(effect).registration + kRegistrationBufferCounts;
  if (!CountWithin(input_count, counts) || !CountWithin(output_count, counts + 8)) {
    rex::log::Get("audio").error("effect 0x{:08X}: {} input and {} output buffers are outside its registration", effect,
                                 input_count, output_count);
    return kXa2InvalidArgument;
  }
  if (input_params == 0 || output_params == 0) {
    rex::log::Get("audio").error("effect 0x{:08X}: lock for process without buffer parameters", effect);
    return kXa2InvalidArgument;
  }
  // Reached only after both checks, so a refused lock leaves the flag and frame limit as they
  // were.
  Base(effect).locked = 1;
  Base(effect).max_frames = rex::GuestPtr<Xa2LockParams>(input_params)->max_frames;
  return kXa2Ok;
}

void Xa2EffectBaseUnlockForProcess(uint32_t effect) { Base(effect).locked = 0; }

void Xa2EffectBaseDestruct(uint32_t effect) {
  // Only logged; the base part is cleared all the same.
  if (Base(effect).locked != 0) rex::log::Get("audio").error("effect 0x{:08X} destroyed while locked", effect);
  Base(effect) = Xa2EffectBase{};
}

uint32_t Xa2EffectBaseAddReference(uint32_t effect) { return AddToReferences(effect, 1); }

uint32_t Xa2EffectDropReference(uint32_t effect) { return AddToReferences(effect, -1); }

}  // namespace sdk::audio

using namespace sdk::audio;
REX_FUNC(Xa2EffectBaseConstruct);
REX_FUNC(Xa2EffectBaseLockForProcess);
REX_FUNC(Xa2EffectBaseUnlockForProcess);
REX_FUNC(Xa2EffectBaseDestruct);
REX_FUNC(Xa2EffectBaseAddReference);
