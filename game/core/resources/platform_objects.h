// The platform objects and neighbouring services that the resource code uses:
// the platform object in gSystem (renderer at +0, resource holder at +16), the
// system work block in gSystemWork with its data-block lists, and the services
// of the render core, the platform layer and the sound driver. Their owners
// define the globals and services; until a program links an owner, a use is a
// fatal error naming the missing piece. The renderer's GPU worker
// (RenderWorkerSubmit) is the platform layer's, which every program that links
// the core links as well.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "game/render/system_work.h"
#include "game/platform/render_buffer.h"
#include "game/platform/render_worker.h"
#include "game/platform/renderer_slots.h"
#include "rex/base/fatal.h"
#include "rex/memory/guest_globals.h"

// The platform object: seven shared references, then a flag byte.
struct SystemObject {
  SharedRef renderer;         // +0
  SharedRef component_1;      // +8
  SharedRef resource_holder;  // +16 (the platform layer's shared registry)
  SharedRef components[4];    // +24
  uint8_t flag;               // +56
  uint8_t padding[3];
};
REX_CHECK_OFFSET(SystemObject, resource_holder, 16);
REX_CHECK_OFFSET(SystemObject, flag, 56);

// Keeps mesh buffers (vector 0) and render resources (vector 1) alive; released
// ones move to vectors 2 and 3.
struct ResourceHolder {
  SharedRefVector vectors[4];
};
REX_CHECK_SIZE(ResourceHolder, 64);
inline constexpr uint32_t kHolderMeshBuffers = 0;
inline constexpr uint32_t kHolderRenderResources = 1;

// The system work block's fields used here; the offsets are the block's own.
using DataBlockList = WorkList;
inline constexpr uint32_t kWorkAdoptedPackage = kWorkSideBarPackage;
inline constexpr uint32_t kWorkRenderResources = kWorkListE;  // vector of shared references

// Renderer operations by position in its table, and those of its buffers.
inline constexpr uint32_t kRendererCreateVertexBuffer = kRenderSlotCreateBuffer;
inline constexpr uint32_t kRendererCreateIndexBuffer = kRenderSlotCreateIndexBuffer;
inline constexpr uint32_t kRendererCreateFormatResource = kRenderSlotCreateMatrixRing;
inline constexpr uint32_t kRendererCreateResource = kRenderSlotLoadTexture;
inline constexpr uint32_t kRenderBufferLock = kBufferLock;
inline constexpr uint32_t kRenderBufferUnlock = kBufferUnlock;

[[gnu::weak]] extern rex::GuestGlobal<SystemObject> gSystem;
[[gnu::weak]] extern rex::GuestGlobal<rex::be<uint32_t>> gSystemWork;

[[gnu::weak]] void SystemWorkListAddA(uint32_t work, uint32_t value);
[[gnu::weak]] void SystemWorkListAddB(uint32_t work, uint32_t value);
[[gnu::weak]] void SystemWorkListRemoveB(uint32_t work, uint32_t value);
[[gnu::weak]] void SharedListRemove(uint32_t holder, uint32_t renderer, uint32_t key);
[[gnu::weak]] void ResourceMapFind(uint32_t holder, uint32_t renderer, uint32_t resource);

namespace qvr1::core {

template <typename Linked>
inline Linked& Require(Linked* linked, const char* name) {
  if (linked == nullptr) rex::Fatal("{} is used but its owner is not linked into this program", name);
  return *linked;
}

inline uint32_t Renderer() { return Require(&gSystem, "gSystem")->renderer.object; }
inline uint32_t Holder() { return Require(&gSystem, "gSystem")->resource_holder.object; }
inline uint32_t SystemWorkBlock() { return *Require(&gSystemWork, "gSystemWork"); }

}  // namespace qvr1::core

#define QVR1_NEIGHBOUR(function) (::qvr1::core::Require(&function, #function))
