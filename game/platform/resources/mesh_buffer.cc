/*
 * Builds mesh buffers and other render resources by calling the renderer's operations through its
 * table. MeshBufferCreate allocates and clears the object, puts it under a shared reference with
 * MeshBufferDispose as its end, lets MeshBufferInit fill it, and then adds a second reference to
 * the holder. Each of the three parts arrives in a temporary reference that is moved into the
 * mesh. The source data is only read and remains the caller's.
 */
#include "game/platform/resources/mesh_buffer.h"

#include "game/core/memory/mem_heap.h"
#include "game/platform/renderer/render_buffer.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

// Renderer operations take the result slot first and the renderer second.
template <typename... Args>
void RendererCreate(uint32_t operation, uint32_t result, uint32_t renderer, Args... args) {
  // The operation is looked up in the renderer's own table, but the result slot goes ahead of the
  // object, so GuestVirtualCall, which puts the object first, does not fit here.
  rex::GuestCall(rex::GuestVirtualFunction(renderer, operation), result, renderer, args...);
}

// Lets `field` take the reference in `temporary`, then drops the temporary.
void TakeReference(uint32_t field, rex::GuestLocal<SharedRef>& temporary) {
  // Assigning first gives the field its own use, so dropping the temporary cannot end the object.
  SharedPtrAssign(field, temporary.address());
  StdSharedRelease(temporary->control);
}

// Copies size bytes from data into a new buffer between its lock and unlock.
void FillBuffer(uint32_t buffer, uint32_t data, uint32_t size, const char* what) {
  // Without a buffer there is no table to call through; the other parts are still made, and
  // MeshBufferInit reports the mesh as incomplete at the end.
  if (buffer == 0) {
    rex::log::Cpu().error("MeshBufferInit: the renderer made no {} buffer; its data is not copied", what);
    return;
  }
  // The lock yields the address to write to, which is used only until the unlock.
  const uint32_t destination = rex::GuestVirtualCall<uint32_t>(buffer, kBufferLock);
  sdk::crt::memcpy(destination, data, size);
  rex::GuestVirtualCall(buffer, kBufferUnlock);
}

}  // namespace

uint32_t MeshBufferInit(uint32_t mesh_address, uint32_t renderer, uint32_t desc_address) {
  MeshBuffer* mesh = rex::GuestPtr<MeshBuffer>(mesh_address);
  // The description is copied before the renderer is called, so all later steps work from the same
  // values.
  const MeshBufferDesc desc = *rex::GuestPtr<MeshBufferDesc>(desc_address);
  {
    rex::GuestLocal<SharedRef> vertices;
    RendererCreate(kRenderSlotCreateBuffer, vertices.address(), renderer, uint32_t{desc.vertex_size});
    TakeReference(rex::GuestAddressOf(&mesh->vertex_buffer), vertices);
  }
  FillBuffer(mesh->vertex_buffer.object, desc.vertex_data, desc.vertex_size, "vertex");
  {
    rex::GuestLocal<SharedRef> indices;
    RendererCreate(kRenderSlotCreateIndexBuffer, indices.address(), renderer, uint32_t{desc.index_size},
                   uint32_t{desc.index_width});
    TakeReference(rex::GuestAddressOf(&mesh->index_buffer), indices);
  }
  FillBuffer(mesh->index_buffer.object, desc.index_data, desc.index_size, "index");
  {
    rex::GuestLocal<SharedRef> format;
    RendererCreate(kRenderSlotCreateMatrixRing, format.address(), renderer, uint32_t{desc.format});
    TakeReference(rex::GuestAddressOf(&mesh->format_resource), format);
  }
  // The stored vertex_data and index_data still name the caller's source data, not the renderer's
  // buffers, so their lifetime is not tied to the mesh.
  mesh->desc = desc;
  const bool complete =
      mesh->vertex_buffer.object != 0 && mesh->index_buffer.object != 0 && mesh->format_resource.object != 0;
  if (!complete) rex::log::Cpu().error("MeshBufferInit: mesh buffer 0x{:08X} lacks a resource", mesh_address);
  return complete ? 1 : 0;
}

void MeshBufferDestroy(uint32_t mesh_address) {
  MeshBuffer* mesh = rex::GuestPtr<MeshBuffer>(mesh_address);
  // The parts go in the reverse of the order they were made in. After SharedRegistryRetireRecord
  // has run, the controls read here are already 0, so a use given up there is not dropped a second
  // time.
  StdSharedRelease(mesh->format_resource.control);
  StdSharedRelease(mesh->index_buffer.control);
  StdSharedRelease(mesh->vertex_buffer.control);
}

void MeshBufferDispose(uint32_t mesh) {
  MeshBufferDestroy(mesh);
  MemHeapFree(mesh);
}

uint32_t MeshBufferCreate(uint32_t out, uint32_t holder, uint32_t renderer, uint32_t desc) {
  const uint32_t mesh = MemAlloc(sizeof(MeshBuffer));
  if (mesh == 0) {
    rex::log::Cpu().error("MeshBufferCreate: no memory for a mesh buffer");
    rex::GuestPtr<SharedRef>(out)->object = 0;
    rex::GuestPtr<SharedRef>(out)->control = 0;
    return out;
  }
  // MeshBufferInit assigns over the three references, so they must read as empty rather than hold
  // leftover bytes that would be taken for earlier uses.
  sdk::crt::memset(mesh, 0, sizeof(MeshBuffer));
  StdSharedFromPointer(out, mesh, rex::GuestAddressOfFunction<&MeshBufferDispose>());
  // An empty reference means the mesh could not be shared, so it is neither filled nor added to
  // the holder.
  if (rex::GuestPtr<SharedRef>(out)->object == 0) return out;
  MeshBufferInit(mesh, renderer, desc);
  StdSharedVectorPushBack(holder + kRegistryLiveRecords * sizeof(GuestVector), out);
  return out;
}

uint32_t RenderResourceCreate(uint32_t out, uint32_t holder, uint32_t renderer, uint32_t data, uint32_t size,
                              uint32_t extra) {
  // The operation takes extra before size, the other way round from this function's parameters.
  RendererCreate(kRenderSlotLoadTexture, out, renderer, data, extra, size);
  // The vectors start at the holder's first byte and take 16 bytes each, so the live resources are
  // at holder + 16.
  StdSharedVectorPushBack(holder + kRegistryLiveResources * sizeof(GuestVector), out);
  return out;
}

REX_FUNC(MeshBufferCreate);
REX_FUNC(MeshBufferInit);
REX_FUNC(MeshBufferDestroy);
REX_FUNC(MeshBufferDispose);
REX_FUNC(RenderResourceCreate);
