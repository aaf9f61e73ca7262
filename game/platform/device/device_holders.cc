/*
 * Gives two kinds of device object a small guest-side holder with a table of operations, so
 * callers can reach them by slot. A holder goes through Init, which fills the table and empties
 * the holder, then Create, then use, then Destroy. The pixel-shader functions only pass their type
 * and device calls to the shared ShaderHolder templates, while the index-buffer functions do their
 * work here. A zero object field marks an empty holder.
 */
#include "game/platform/device/device_holders.h"

#include "game/platform/device/shader_holder.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"

namespace gpu = sdk::gpu;

uint32_t RenderPixelShaderDelete(uint32_t holder, uint32_t flags) {
  return DeletingDestructor(holder, flags, RenderPixelShaderDestroy);
}
REX_FUNC(RenderPixelShaderDelete);
REX_FUNC(RenderPixelShaderBind);

REX_GLOBAL(rex::OperationTable<2>, gRenderPixelShaderTable);

namespace {

// The kind supplies what differs for the shared templates: a name and the device calls that create
// and set a pixel shader.
constexpr ShaderKind kPixelShader = {"pixel-shader holder", gpu::GpuCreatePixelShader, gpu::GpuSetPixelShader};

}  // namespace

uint32_t RenderPixelShaderInit(uint32_t holder) {
  return ShaderHolderInit<RenderPixelShader>(
      holder, rex::FillOperationTable<&RenderPixelShaderDelete, &RenderPixelShaderBind>(gRenderPixelShaderTable));
}

uint32_t RenderPixelShaderCreate(uint32_t holder, uint32_t owner, uint32_t microcode) {
  return ShaderHolderCreate<RenderPixelShader>(kPixelShader, holder, owner, microcode);
}

void RenderPixelShaderBind(uint32_t holder) { ShaderHolderBind<RenderPixelShader>(kPixelShader, holder); }

void RenderPixelShaderDestroy(uint32_t holder) { ShaderHolderDestroy<RenderPixelShader>(holder); }

uint32_t RenderIndexBufferDelete(uint32_t holder, uint32_t flags) {
  return DeletingDestructor(holder, flags, RenderIndexBufferDestroy);
}
REX_FUNC(RenderIndexBufferDelete);
REX_FUNC(RenderIndexBufferLock);
REX_FUNC(RenderIndexBufferUnlock);

REX_GLOBAL(rex::OperationTable<3>, gRenderIndexBufferTable);

uint32_t RenderIndexBufferInit(uint32_t holder) {
  auto* h = rex::GuestPtr<RenderIndexBuffer>(holder);
  // The order of the functions fixes the slots: delete is 0, and lock and unlock must stay at
  // kIndexBufferLock (1) and kIndexBufferUnlock (2).
  h->table = rex::FillOperationTable<&RenderIndexBufferDelete, &RenderIndexBufferLock, &RenderIndexBufferUnlock>(
      gRenderIndexBufferTable);
  // Lock, unlock and destroy all test this field, so it has to be zero before any of them runs on
  // fresh memory.
  h->buffer = 0;
  return holder;
}

uint32_t RenderIndexBufferCreate(uint32_t holder, uint32_t, uint32_t length, uint32_t index_size) {
  auto* h = rex::GuestPtr<RenderIndexBuffer>(holder);
  // An index size of 2 selects 16-bit indices and every other value, such as 4, selects 32-bit
  // ones. The length goes to the device unscaled by the index size.
  const uint32_t format = index_size == 2 ? gpu::kIndexFormat16 : gpu::kIndexFormat32;
  h->buffer = gpu::GpuCreateSmallObjectB(length, 0, format, 0);
  return h->buffer != 0 ? 1 : 0;
}

uint32_t RenderIndexBufferLock(uint32_t holder) {
  const auto* h = rex::GuestPtr<RenderIndexBuffer>(holder);
  if (h->buffer == 0) {
    rex::log::Get("render").error("lock of the empty index-buffer holder 0x{:08X} refused", holder);
    return 0;
  }
  return gpu::GpuResourceOpB(h->buffer, 0, 0, 0);
}

void RenderIndexBufferUnlock(uint32_t holder) {
  const auto* h = rex::GuestPtr<RenderIndexBuffer>(holder);
  if (h->buffer == 0) {
    rex::log::Get("render").error("unlock of the empty index-buffer holder 0x{:08X} refused", holder);
    return;
  }
  gpu::GpuResourceFlush(h->buffer, rex::GuestPtr<gpu::GpuBuffer>(h->buffer)->header.data, 0);
}

void RenderIndexBufferDestroy(uint32_t holder) {
  auto* h = rex::GuestPtr<RenderIndexBuffer>(holder);
  if (h->buffer != 0) {
    gpu::GpuRelease(h->buffer);
    // Clearing the field keeps a second destroy from releasing the buffer again.
    h->buffer = 0;
  }
  h->table = PlatformObjectTable();
}
