/*
 * Creates, counts and destroys the graphics objects in guest memory: shaders, buffers and vertex
 * declarations. Creation goes through GpuAllocateObject, which gives an object its header, one
 * reference and an optional data block, and enters it in a host-side set of live addresses.
 * GpuRelease takes it out of that set when the last reference goes, then tells the back end, then
 * frees the memory. One lock covers the reference counts and the set, so lookups by address or by
 * data can run beside creation on other threads.
 */
#include "sdk/gpu/gpu_objects.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/sys/memory.h"

namespace sdk::gpu {
namespace {

// Objects are created from worker threads too; one lock keeps the counts whole.
std::mutex& ObjectLock() {
  static std::mutex lock;
  return lock;
}
// Atomic, because it is changed and read outside ObjectLock.
std::atomic<uint32_t> g_live_objects{0};
// Addresses of the live objects, under ObjectLock.
std::unordered_set<uint32_t>& LiveObjects() {
  static std::unordered_set<uint32_t> objects;
  return objects;
}

void FreeObjectMemory(uint32_t object) {
  // The data address is read from the header, so the header's own block has to be freed last.
  const uint32_t data = rex::GuestPtr<GpuObjectHeader>(object)->data;
  if (data != 0) sys::SysMemFreeDefault(data, 0);
  sys::SysMemFreeDefault(object, 0);
}

uint32_t CreateShader(GpuKind kind, uint32_t microcode) {
  if (microcode == 0) return 0;
  const uint32_t shader = GpuAllocateObject(kind, sizeof(GpuShader));
  // Just the guest address is kept; the microcode is not copied here, so it must stay in place for
  // as long as the shader is used.
  if (shader != 0) rex::GuestPtr<GpuShader>(shader)->microcode = microcode;
  return shader;
}

uint32_t CreateBuffer(GpuKind kind, uint32_t length, uint32_t format) {
  if (length == 0) return 0;
  const uint32_t buffer = GpuAllocateObject(kind, sizeof(GpuBuffer), length);
  if (buffer == 0) return 0;
  auto* record = rex::GuestPtr<GpuBuffer>(buffer);
  record->length = length;
  record->format = format;
  return buffer;
}

}  // namespace

uint32_t GpuAllocateObject(GpuKind kind, uint32_t size, uint32_t data_size) {
  const uint32_t object = sys::SysMemAllocDefault(size, 0);
  const uint32_t data = data_size == 0 ? 0 : sys::SysMemAllocDefault(data_size, 0);
  // If either block is missing, the other is given back, so a failed call leaves nothing
  // allocated. A data_size of 0 is no failure: the object then has data 0.
  if (object == 0 || (data_size != 0 && data == 0)) {
    rex::log::Get("gpu").error("no memory for a graphics object of {} + {} bytes", size, data_size);
    if (object != 0) sys::SysMemFreeDefault(object, 0);
    if (data != 0) sys::SysMemFreeDefault(data, 0);
    return 0;
  }
  auto* header = rex::GuestPtr<GpuObjectHeader>(object);
  header->kind = kind;
  header->references = 1;
  header->data = data;
  {
    std::lock_guard guard(ObjectLock());
    // Inserted after the header is filled, so a thread searching the set under the lock finds a
    // valid kind and data address.
    LiveObjects().insert(object);
  }
  g_live_objects.fetch_add(1);
  return object;
}

void GpuAddRef(uint32_t object) {
  std::lock_guard guard(ObjectLock());
  // The caller must pass a live object; the address is used without a test.
  rex::GuestPtr<GpuObjectHeader>(object)->references += 1;
}

uint32_t GpuRelease(uint32_t object) {
  if (object == 0) return 0;
  uint32_t left = 0;
  {
    std::lock_guard guard(ObjectLock());
    auto* header = rex::GuestPtr<GpuObjectHeader>(object);
    if (header->references == 0) {
      rex::log::Get("gpu").error("release of the destroyed graphics object 0x{:08X}", object);
      return 0;
    }
    left = header->references - 1;
    header->references = left;
    // Leaving the set under the same lock that brings the count to 0 keeps GpuFindObjectByData
    // from returning an object about to be freed.
    if (left == 0) LiveObjects().erase(object);
  }
  if (left == 0) {
    // Runs outside ObjectLock, which is not recursive, so the back end can call functions here
    // that take it. It comes before the memory is freed, while header and data can still be read.
    GpuBackendObjectReleased(object);
    FreeObjectMemory(object);
    g_live_objects.fetch_sub(1);
  }
  return left;
}

uint32_t GpuLiveObjectCount() { return g_live_objects.load(); }

bool GpuIsLiveObject(uint32_t object, GpuKind kind) {
  std::lock_guard guard(ObjectLock());
  // Membership is tested first, so the header of an address that is not live is never read.
  return LiveObjects().contains(object) && rex::GuestPtr<GpuObjectHeader>(object)->kind == kind;
}

uint32_t GpuFindObjectByData(GpuKind kind, uint32_t data) {
  // Objects without a data block hold 0 there, so a search for 0 would match any of them.
  if (data == 0) return 0;
  std::lock_guard guard(ObjectLock());
  for (const uint32_t object : LiveObjects()) {
    const auto* header = rex::GuestPtr<GpuObjectHeader>(object);
    // The address is returned without adding a reference; a caller that wants to keep the object
    // has to add its own.
    if (header->kind == kind && header->data == data) return object;
  }
  return 0;
}

uint32_t GpuCreatePixelShader(uint32_t microcode) { return CreateShader(GpuKind::kPixelShader, microcode); }
uint32_t GpuCreateVertexShader(uint32_t microcode) { return CreateShader(GpuKind::kVertexShader, microcode); }

void GpuBindVertexShader(uint32_t vertex_shader, uint32_t, uint32_t declaration, uint32_t strides,
                         uint32_t pixel_shader) {
  if (vertex_shader == 0) {
    rex::log::Get("gpu").error("GpuBindVertexShader without a vertex shader");
    return;
  }
  auto* shader = rex::GuestPtr<GpuShader>(vertex_shader);
  shader->declaration = declaration;
  // Six strides are read whatever the declaration uses, so `strides` must point at 24 readable
  // bytes.
  for (uint32_t k = 0; k < 6; ++k) shader->strides[k] = rex::Load<uint32_t>(strides + 4 * k);
  // The declaration and pixel shader are stored as plain addresses, with no reference added to
  // either.
  shader->pixel_shader = pixel_shader;
  // The back end is told last, when the shader record already holds the new declaration, strides
  // and pixel shader.
  GpuActiveBackend().ProgramLinked(vertex_shader);
}

uint32_t GpuCreateVertexDeclaration(uint32_t elements) {
  if (elements == 0) return 0;
  uint32_t count = 0;
  while (rex::GuestPtr<GpuVertexElement>(elements + count * sizeof(GpuVertexElement))->stream !=
         kDeclarationEndStream) {
    // The end marker has to be among the first kMaxDeclarationElements entries, so a declaration
    // holds at most one element fewer than that. The limit also stops the walk over an array
    // without a marker.
    if (++count == kMaxDeclarationElements) {
      rex::log::Get("gpu").error("vertex declaration at 0x{:08X} has no end marker within {} elements", elements,
                                 kMaxDeclarationElements);
      return 0;
    }
  }
  const uint32_t declaration = GpuAllocateObject(GpuKind::kVertexDeclaration, sizeof(GpuVertexDeclaration));
  if (declaration == 0) return 0;
  auto* record = rex::GuestPtr<GpuVertexDeclaration>(declaration);
  record->element_count = count;
  for (uint32_t k = 0; k < count; ++k) {
    // The elements are copied, so the caller's array is not needed afterwards. The end marker is
    // left out, as element_count gives the length.
    record->elements[k] = *rex::GuestPtr<GpuVertexElement>(elements + k * sizeof(GpuVertexElement));
  }
  return declaration;
}

uint32_t GpuCreateSmallObjectB(uint32_t length, uint32_t, uint32_t format, uint32_t) {
  return CreateBuffer(GpuKind::kIndexBuffer, length, format);
}
uint32_t GpuCreateSmallObjectA(uint32_t length, uint32_t, uint32_t) {
  return CreateBuffer(GpuKind::kBuffer, length, 0);
}

uint32_t GpuResourceOpB(uint32_t buffer, uint32_t offset, uint32_t, uint32_t) {
  // The result is a guest address inside the buffer's data block; the offset is not checked
  // against the buffer's length.
  return rex::GuestPtr<GpuBuffer>(buffer)->header.data + offset;
}
uint32_t GpuResourceOpA(uint32_t buffer, uint32_t offset, uint32_t size, uint32_t flags) {
  return GpuResourceOpB(buffer, offset, size, flags);
}
void GpuResourceFlush(uint32_t buffer, uint32_t, uint32_t) {
  // Held work that concerns this buffer is finished before the flush is counted.
  GpuBackendFinishHeldWork(buffer);
  rex::GuestPtr<GpuBuffer>(buffer)->flushes += 1;
}
void GpuBufferUnlock(uint32_t buffer) {
  // Takes the same two steps as GpuResourceFlush, so an unlock counts as a flush too.
  GpuBackendFinishHeldWork(buffer);
  rex::GuestPtr<GpuBuffer>(buffer)->flushes += 1;
}

}  // namespace sdk::gpu
