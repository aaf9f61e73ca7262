/*
 * Keeps shader code, pixel shaders and declarations by slot, and builds a linked vertex shader the
 * first time a triple of slots is asked for. Later requests find it by comparing slot numbers
 * alone, so refilling a slot does not change triples already cached; fill the slots before the
 * first request, or clear the table. The owner must be set before any shader is created, since
 * creation goes through it. The rest of the code is the vertex shader wrapper that cached entries
 * hold, built on the shared shader holder templates.
 */
#include "game/platform/renderer/res_table.h"

#include <algorithm>
#include <cstring>

#include "game/core/memory/mem_heap.h"
#include "game/platform/device/device_holders.h"
#include "game/platform/device/shader_holder.h"
#include "game/platform/renderer/res_table_records.h"
#include "game/platform/system/object_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_objects.h"

namespace gpu = sdk::gpu;

namespace {

RenderResTable* Table(uint32_t table) { return rex::GuestPtr<RenderResTable>(table); }

// Takes the slot signed, so an unsigned argument of 0xFFFFFFFF arrives as -1 and is refused and
// logged instead of indexing far outside the arrays.
bool SlotInRange(int32_t slot, const char* what) {
  if (slot >= 0 && static_cast<uint32_t>(slot) < kResSlots) return true;
  rex::log::Get("render").error("{} slot {} is outside 0 to 63", what, slot);
  return false;
}

uint32_t PixelShaderRef(uint32_t table, uint32_t slot) {
  return table + offsetof(RenderResTable, pixel_shaders) + slot * sizeof(SharedRef);
}

// Drops the use held at `ref` and empties it.
void ReleaseRef(SharedRef& ref) {
  // The control address is saved first because the fields are emptied before the use is dropped.
  const uint32_t control = ref.control;
  ref.object = 0;
  ref.control = 0;
  StdSharedRelease(control);
}

// Creates the vertex shader of a triple and links it; `entry` receives its new reference.
void CreateBoundShader(uint32_t table, uint32_t entry) {
  RenderResTable* t = Table(table);
  auto* e = rex::GuestPtr<RenderBoundShaderEntry>(entry);
  const uint32_t wrapper = MemAlloc(sizeof(RenderVertexShader));
  if (wrapper == 0) {
    rex::log::Get("render").error("no memory for the vertex shader of ({}, {}, {})",
                                  static_cast<int32_t>(e->vertex_slot), static_cast<int32_t>(e->pixel_slot),
                                  static_cast<int32_t>(e->decl_slot));
    return;
  }
  RenderVertexShaderInit(wrapper);
  // From here the entry's reference owns the wrapper; no path below frees it by hand.
  PlatformShare(entry + offsetof(RenderBoundShaderEntry, shader), wrapper);
  RenderVertexShaderCreate(wrapper, t->owner, t->vertex_code[e->vertex_slot]);
  // Stays 0 when the triple has no pixel shader or its slot is still empty; the link is then made
  // without one.
  uint32_t pixel_shader = 0;
  if (e->pixel_slot != kNoPixelShader && t->pixel_shaders[e->pixel_slot].object != 0) {
    pixel_shader = rex::GuestPtr<RenderPixelShader>(t->pixel_shaders[e->pixel_slot].object)->shader;
  }
  // The strides are passed by guest address, so this points at the table's own entry, not at a
  // copy.
  const uint32_t decl = table + offsetof(RenderResTable, decls) + e->decl_slot * sizeof(RenderDeclEntry);
  gpu::GpuBindVertexShader(rex::GuestPtr<RenderVertexShader>(wrapper)->shader, 0, t->decls[e->decl_slot].decl,
                           decl + offsetof(RenderDeclEntry, strides), pixel_shader);
}

}  // namespace

void RenderResTableInit(uint32_t table) {
  *Table(table) = {};
  GuestVectorInit(table + offsetof(RenderResTable, bound));
}

uint32_t RenderResTableSetOwner(uint32_t table, uint32_t renderer) {
  // Both shader creation paths read this owner, so it has to be set before the first pixel shader
  // or triple is created.
  Table(table)->owner = renderer;
  return 1;
}

void RenderResTableSetVertexCode(uint32_t table, uint32_t slot, uint32_t microcode) {
  if (!SlotInRange(static_cast<int32_t>(slot), "vertex code")) return;
  // Only the address is stored. The microcode is read when a triple using the slot is first
  // requested, so it must stay in memory until then.
  Table(table)->vertex_code[slot] = microcode;
}

void RenderResTableCreatePixelShader(uint32_t table, uint32_t slot, uint32_t microcode) {
  if (!SlotInRange(static_cast<int32_t>(slot), "pixel shader")) return;
  const uint32_t wrapper = MemAlloc(sizeof(RenderPixelShader));
  if (wrapper == 0) {
    rex::log::Get("render").error("no memory for pixel shader {}", slot);
    return;
  }
  RenderPixelShaderInit(wrapper);
  RenderPixelShaderCreate(wrapper, Table(table)->owner, microcode);
  // The local reference holds the first use, the slot adds a second, and the release below leaves
  // the slot's as the only one.
  rex::GuestLocal<SharedRef> created;
  PlatformShare(created.address(), wrapper);
  SharedPtrAssign(PixelShaderRef(table, slot), created.address());
  StdSharedRelease(created->control);
}

void RenderResTableCreateDecl(uint32_t table, uint32_t slot, uint32_t elements, uint32_t strides,
                              uint32_t stride_count) {
  if (!SlotInRange(static_cast<int32_t>(slot), "declaration")) return;
  RenderDeclEntry& entry = Table(table)->decls[slot];
  entry.decl = gpu::GpuCreateVertexDeclaration(elements);
  // Streams past `stride_count` get 0: with a count of 1, stream 0 takes the word at `strides` and
  // later streams are zeroed. Counts above kDeclStreams are cut off.
  for (uint32_t k = 0; k < kDeclStreams; ++k)
    entry.strides[k] = k < stride_count ? rex::Load<uint32_t>(strides + k * 4) : 0;
}

void RenderResTableGetPixelShader(uint32_t out, uint32_t table, uint32_t slot) {
  // Emptied before the range check, so a refused slot yields an empty reference. The old contents
  // are overwritten without a release, so `out` must not hold a use on entry.
  rex::GuestPtr<SharedRef>(out)->object = 0;
  rex::GuestPtr<SharedRef>(out)->control = 0;
  if (!SlotInRange(static_cast<int32_t>(slot), "pixel shader")) return;
  SharedPtrAssign(out, PixelShaderRef(table, slot));
}

void RenderResTableGetBoundShader(uint32_t out, uint32_t table, int32_t vertex_slot, int32_t pixel_slot,
                                  int32_t decl_slot) {
  rex::GuestPtr<SharedRef>(out)->object = 0;
  rex::GuestPtr<SharedRef>(out)->control = 0;
  // kNoPixelShader is let through ahead of the range check, so a triple without a pixel shader is
  // not logged as an error.
  if (!SlotInRange(vertex_slot, "vertex code") || !SlotInRange(decl_slot, "declaration") ||
      (pixel_slot != kNoPixelShader && !SlotInRange(pixel_slot, "pixel shader"))) {
    return;
  }
  // A linear search over the cached triples; an empty vector has begin equal to end and falls
  // straight through to creation.
  const GuestVector& bound = Table(table)->bound;
  for (uint32_t at = bound.begin; at < bound.end; at += sizeof(RenderBoundShaderEntry)) {
    const auto* e = rex::GuestPtr<RenderBoundShaderEntry>(at);
    if (e->vertex_slot == vertex_slot && e->pixel_slot == pixel_slot && e->decl_slot == decl_slot) {
      SharedPtrAssign(out, at + offsetof(RenderBoundShaderEntry, shader));
      return;
    }
  }
  // Built in a local entry first, so `out` can be filled from it even when the append fails.
  rex::GuestLocal<RenderBoundShaderEntry> entry;
  entry->vertex_slot = vertex_slot;
  entry->pixel_slot = pixel_slot;
  entry->decl_slot = decl_slot;
  CreateBoundShader(table, entry.address());
  // The appended copy takes over the local entry's use; `out` adds its own.
  const bool cached =
      GuestVectorAppend(table + offsetof(RenderResTable, bound), entry.address(), sizeof(RenderBoundShaderEntry));
  SharedPtrAssign(out, entry.address() + offsetof(RenderBoundShaderEntry, shader));
  // When the append worked, the vector now owns the local entry's use and releasing it would leave
  // the cache one short. When it failed, the use is dropped here, `out` holds the only one, and
  // the next request builds the shader again.
  if (!cached) ReleaseRef(entry->shader);
}

// Empties the cache, declarations and pixel shaders but keeps the owner, the vertex code addresses
// and the vector's storage, so the table can be filled again.
void RenderResTableClear(uint32_t table) {
  RenderResTable* t = Table(table);
  for (uint32_t at = t->bound.begin; at < t->bound.end; at += sizeof(RenderBoundShaderEntry)) {
    StdSharedRelease(rex::GuestPtr<RenderBoundShaderEntry>(at)->shader.control);
  }
  // The entries are discarded by moving the end back, which is why the loop above need not empty
  // each reference.
  t->bound.end = t->bound.begin;
  for (RenderDeclEntry& entry : t->decls) {
    if (entry.decl == 0) continue;
    gpu::GpuRelease(entry.decl);
    // Zeroed so that a second clear, such as the one in RenderResTableDestroy, does not release
    // the declaration twice.
    entry.decl = 0;
  }
  for (SharedRef& ref : t->pixel_shaders) ReleaseRef(ref);
}

void RenderResTableDestroy(uint32_t table) {
  // The entries' uses must be dropped while the storage that holds them still exists.
  RenderResTableClear(table);
  GuestVectorFree(table + offsetof(RenderResTable, bound));
}

REX_FUNC(RenderVertexShaderDelete);
REX_FUNC(RenderVertexShaderBind);
REX_GLOBAL(rex::OperationTable<2>, gRenderVertexShaderTable);

namespace {

// The device's shader word is cleared before each vertex shader is bound.
void BindVertexShader(uint32_t device, uint32_t shader) {
  gpu::GpuSetDeviceWord(device, 0);
  gpu::GpuSetVertexShader(device, shader);
}

// Binding goes through BindVertexShader, so the word is cleared on each bind made through the
// holder.
constexpr ShaderKind kVertexShader = {"vertex shader", gpu::GpuCreateVertexShader, BindVertexShader};

}  // namespace

// The order of the functions sets their positions: delete in slot 0, bind in slot 1, which is
// kShaderBind.
uint32_t RenderVertexShaderInit(uint32_t wrapper) {
  return ShaderHolderInit<RenderVertexShader>(
      wrapper, rex::FillOperationTable<&RenderVertexShaderDelete, &RenderVertexShaderBind>(gRenderVertexShaderTable));
}

uint32_t RenderVertexShaderCreate(uint32_t wrapper, uint32_t owner, uint32_t microcode) {
  return ShaderHolderCreate<RenderVertexShader>(kVertexShader, wrapper, owner, microcode);
}

void RenderVertexShaderBind(uint32_t wrapper) { ShaderHolderBind<RenderVertexShader>(kVertexShader, wrapper); }

void RenderVertexShaderDestroy(uint32_t wrapper) { ShaderHolderDestroy<RenderVertexShader>(wrapper); }

uint32_t RenderVertexShaderDelete(uint32_t wrapper, uint32_t flags) {
  return DeletingDestructor(wrapper, flags, RenderVertexShaderDestroy);
}
