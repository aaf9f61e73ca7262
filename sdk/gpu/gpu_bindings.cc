/*
 * Both setters write straight to the device record, with no back end call and no recorded command,
 * so a value holds until replaced.
 */
#include "sdk/gpu/gpu_bindings.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_device_internal.h"

namespace sdk::gpu {

void GpuSetBoundObject(uint32_t device, uint32_t object) { DeviceRecord(device).bound_object = object; }

void GpuSetViewport(uint32_t device, uint32_t rectangle) {
  GpuViewport& viewport = DeviceRecord(device).viewport;
  if (rectangle == 0) {
    viewport = {};
    return;
  }
  // The leading 1 tells a set viewport from the cleared one above.
  viewport = {1, rex::Load<float>(rectangle), rex::Load<float>(rectangle + 4), rex::Load<float>(rectangle + 8),
              rex::Load<float>(rectangle + 12)};
}

}  // namespace sdk::gpu

using namespace sdk::gpu;
REX_FUNC(GpuSetBoundObject);
