// The life every shader holder shares, the pixel shader's (device_holders.h)
// and the vertex shader's (res_table.h): a record of its operation table, the
// renderer whose device binds it and the shader object (0 = none). Creating
// takes the owner only when the device made the shader; binding an empty
// holder is refused with a logged error; destroying releases the shader and
// leaves the holder a plain GPU object.
#pragma once

#include <cstdint>

#include "game/platform/renderer/renderer.h"
#include "game/platform/system/object_tables.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_objects.h"

// What sets one kind of shader holder apart.
struct ShaderKind {
  const char* holder_name;                         // names the holder in the refusal of an empty bind
  uint32_t (*create)(uint32_t microcode);          // the device's shader made from microcode; 0 = failed
  void (*bind)(uint32_t device, uint32_t shader);  // makes the shader the device's current one
};

template <typename Holder>
uint32_t ShaderHolderInit(uint32_t holder, uint32_t table) {
  auto* h = rex::GuestPtr<Holder>(holder);
  h->table = table;
  h->owner = 0;
  h->shader = 0;
  return holder;
}

template <typename Holder>
uint32_t ShaderHolderCreate(const ShaderKind& kind, uint32_t holder, uint32_t owner, uint32_t microcode) {
  auto* h = rex::GuestPtr<Holder>(holder);
  h->shader = kind.create(microcode);
  if (h->shader == 0) return 0;
  h->owner = owner;
  return 1;
}

template <typename Holder>
void ShaderHolderBind(const ShaderKind& kind, uint32_t holder) {
  const auto* h = rex::GuestPtr<Holder>(holder);
  if (h->shader == 0) {
    rex::log::Get("render").error("bind of the empty {} 0x{:08X} refused", kind.holder_name, holder);
    return;
  }
  kind.bind(RendererDevice(h->owner), h->shader);
}

template <typename Holder>
void ShaderHolderDestroy(uint32_t holder) {
  auto* h = rex::GuestPtr<Holder>(holder);
  if (h->shader != 0) {
    sdk::gpu::GpuRelease(h->shader);
    h->shader = 0;
  }
  h->table = GpuObjectTable();
}
