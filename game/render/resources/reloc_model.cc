// The relocators of model data (with and without a GPU mesh) and of model
// files, under the guarded rule: a value above the file's address is an
// address already and stays as it is.
#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <unordered_map>

#include "game/core/data/run_once.h"
#include "game/platform/resources/mesh_buffer.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/reloc_file.h"
#include "game/render/resources/relocators.h"
#include "game/render/work/system_work_address.h"
#include "game/render/work/system_work_lists.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kNodeSize = 80;
constexpr uint32_t kVertexStride = 44;
// How deep model files may nest inside one another. The game's model files
// hold their model data one level down; eight levels leave room for model
// files nested in model files. A file whose model files nest deeper (or in a
// ring) is refused whole before anything of it changes. Preparing a nested
// file recurses natively (RunOnce, the relocator, the model file's body), so
// the bound also keeps that recursion to a few frames whatever a file holds.
constexpr uint32_t kMaxModelNesting = 8;

void GuardedNonZero(const RelocFile& file, uint32_t block, std::initializer_list<uint32_t> offsets) {
  for (uint32_t offset : offsets) {
    if (file.Word(block + offset) != 0) file.RelocateGuarded(block + offset);
  }
}

// The node table: each node's index, its mesh record (by the variant's rule) and its links.
template <typename MeshRecord>
void RelocateNodes(const RelocFile& file, uint32_t nodes, MeshRecord relocate_mesh) {
  for (int32_t i = 0; i < file.Count(file.address() + kRelocEntryCount); ++i) {
    const uint32_t node = nodes + i * kNodeSize;
    file.SetHalf(node + 72, static_cast<uint16_t>(i));
    if (file.Word(node + 52) != 0) relocate_mesh(file.RelocateGuarded(node + 52));
    GuardedNonZero(file, node, {56, 60, 64});
  }
}

// A group's record list: a zero becomes the field's own address; otherwise
// the list and the offset at +12 of each of its `count_at` records.
void RelocateGroupList(const RelocFile& file, uint32_t field, uint32_t count_at, uint32_t record_size) {
  if (file.Word(field) == 0) {
    file.SetWord(field, field);
    return;
  }
  const uint32_t records = file.RelocateGuarded(field);
  for (int32_t k = 0; k < file.Count(count_at); ++k) file.RelocateGuarded(records + k * record_size + 12);
}

void ModelDataBody(const RelocFile& file) {
  const uint32_t at = file.address();
  if (file.Count(at + kRelocEntryCount) <= 0 || file.Word(at + kRelocEntryTable) == 0) return;
  const uint32_t nodes = file.RelocateGuarded(at + kRelocEntryTable);
  GuardedNonZero(file, at, {kRelocSecondOffset});
  RelocateNodes(file, nodes, [&file](uint32_t mesh) {
    GuardedNonZero(file, mesh, {4});
    if (file.Word(mesh + 8) != 0) {
      const uint32_t groups = file.RelocateGuarded(mesh + 8);
      for (int32_t g = 0; g < file.Count(groups + 12); ++g) {
        const uint32_t group = groups + 16 + g * 32;
        RelocateGroupList(file, group + 8, group + 4, 32);
        RelocateGroupList(file, group + 16, group + 12, 16);
      }
    }
    GuardedNonZero(file, mesh, {12});
  });
}

// vertices and indices: the data addresses (a dry run has not stored them).
void CreateMeshBuffer(const RelocFile& file, uint32_t vertices, uint32_t indices) {
  const uint32_t at = file.address();
  const uint32_t vertex_size = file.Word(at + 44);
  const uint32_t index_size = file.Word(at + 52);
  file.Require(vertices, vertex_size);
  if (index_size != 0) file.Require(indices, index_size);
  if (file.dry_run()) return;
  rex::GuestLocal<MeshBufferDesc> desc;
  desc->vertex_data = vertices;
  desc->vertex_size = vertex_size;
  desc->vertex_stride = kVertexStride;
  desc->index_data = indices;
  desc->index_size = index_size;
  desc->index_width = vertex_size / kVertexStride > 65535 ? 4 : 2;
  desc->format = 0;
  rex::GuestLocal<SharedRef> mesh;
  MeshBufferCreate(mesh.address(), PlatformRegistry(), PlatformRenderer(), desc.address());
  file.SetWord(at + 40, mesh->object);
  StdSharedRelease(mesh->control);
}

void ModelDataMeshBody(const RelocFile& file) {
  const uint32_t at = file.address();
  if (file.Count(at + kRelocEntryCount) <= 0 || file.Word(at + kRelocEntryTable) == 0) return;
  const uint32_t nodes = file.RelocateGuarded(at + kRelocEntryTable);
  GuardedNonZero(file, at, {kRelocSecondOffset});
  const uint32_t indices = file.Word(at + 48) == 0 ? 0 : file.RelocateGuarded(at + 48);
  const uint32_t vertices = file.Word(at + 40) == 0 ? 0 : file.RelocateGuarded(at + 40);
  GuardedNonZero(file, at, {56, 32});
  RelocateNodes(file, nodes, [&file](uint32_t mesh) {
    file.RelocateGuarded(mesh + 16);  // an offset 0 names the file itself, through whose +40 the mesh buffer is reached
    GuardedNonZero(file, mesh, {4, 12});
  });
  if (vertices == 0) return;
  CreateMeshBuffer(file, vertices, indices);
  // A file of its own is registered so that freeing its block releases its
  // mesh buffer; a nested one is released with the model file around it.
  if (!file.dry_run() && file.level() == 0) SystemWorkListAddA(SystemWorkBlock(), at);
}

// A chain of nodes: +4, +8 and +0 of each, then on to the node +0 names.
void RelocateChain(const RelocFile& file, uint32_t node) {
  for (uint32_t steps = 0; node != 0; ++steps) {
    if (steps > file.size() / 12) throw RelocRefused("a node chain does not end");  // more nodes than the file holds
    GuardedNonZero(file, node, {4, 8});
    node = file.Word(node) == 0 ? 0 : file.RelocateGuarded(node);
  }
}

// A model file nests model data and model files only. A file of another kind
// (a package, an entry or shape file) would be prepared inside the model
// file, and the model file's own relocation could then write over what its
// users read unchecked, such as a package's texture entries.
void RequireModelKind(uint32_t nested) {
  const uint32_t preparer = RunOncePreparer(nested);
  if (preparer == 0) return;  // RunOnce prepares nothing there
  for (const uint32_t model_kind :
       {rex::GuestAddressOfFunction<&RelocModelFile>(), rex::GuestAddressOfFunction<&RelocModelData>(),
        rex::GuestAddressOfFunction<&RelocModelDataMesh>()}) {
    if (preparer == model_kind) return;
  }
  throw RelocRefused(fmt::format("the nested file at 0x{:08X} is not model data", nested));
}

// The levels of model files nested inside the model file (0 when it names
// none that RunOnce would prepare as a model file), each nested file's extent
// running to the end of the file around it as when it is prepared; refused
// when more than `room` levels would nest. `heights` keeps the levels below
// each nested model file already walked, so a file named many times is
// walked once.
uint32_t NestedModelLevels(const RelocFile& file, uint32_t room, std::unordered_map<uint32_t, uint32_t>& heights) {
  const auto too_deep = [] {
    return RelocRefused(fmt::format("its model files nest more than {} levels deep", kMaxModelNesting));
  };
  const uint32_t at = file.address();
  if (file.Word(at + kRelocSecondOffset) == 0) return 0;
  const uint32_t list = file.RelocateGuarded(at + kRelocSecondOffset);
  const uint32_t model_file = rex::GuestAddressOfFunction<&RelocModelFile>();
  uint32_t levels = 0;
  for (int32_t i = 0; i < file.Count(at + kRelocSecondCount); ++i) {
    const uint32_t nested = file.RelocateGuarded(list + i * 4);
    if (nested <= at || uint64_t{nested - at} + 4 > file.size() || RunOncePreparer(nested) != model_file) continue;
    if (room == 0) throw too_deep();
    auto walked = heights.find(nested);
    if (walked == heights.end()) {
      const RelocFile inner(nested, file.size() - (nested - at), true, file.level() + 1);
      walked = heights.emplace(nested, NestedModelLevels(inner, room - 1, heights)).first;
    }
    levels = std::max(levels, walked->second + 1);
    if (levels > room) throw too_deep();
  }
  return levels;
}

void ModelFileBody(const RelocFile& file) {
  const uint32_t at = file.address();
  if (file.dry_run()) {
    std::unordered_map<uint32_t, uint32_t> heights;
    NestedModelLevels(file, file.level() < kMaxModelNesting ? kMaxModelNesting - file.level() : 0, heights);
  }
  if (file.Word(at + kRelocSecondOffset) != 0) {
    const uint32_t list = file.RelocateGuarded(at + kRelocSecondOffset);
    for (int32_t i = 0; i < file.Count(at + kRelocSecondCount); ++i) {
      const uint32_t nested = file.RelocateGuarded(list + i * 4);
      if (nested == at) throw RelocRefused("a nested file names the model file itself");
      file.Require(nested, 4);
      if (file.dry_run()) {
        RequireModelKind(nested);
        continue;
      }
      RelocNestedScope inside(at, file.size());
      RunOnce(nested);
    }
  }
  if (file.Word(at + kRelocEntryTable) != 0) {
    const uint32_t table = file.RelocateGuarded(at + kRelocEntryTable);
    for (int32_t e = 0; e < file.Count(at + kRelocEntryCount); ++e) {
      const uint32_t entry = table + e * 32;
      if (file.Word(entry + 4) != 0) {
        const uint32_t records = file.RelocateGuarded(entry + 4);
        for (int32_t r = 0; r < file.Count(at + 32); ++r) {
          const uint32_t record = records + r * 16;
          GuardedNonZero(file, record, {8});
          if (file.Word(record + 12) == 0) continue;
          const uint32_t slots = file.RelocateGuarded(record + 12);
          for (uint32_t s = 0; s < 5; ++s) {
            const uint32_t slot = slots + s * 16;
            if (file.Word(slot + 8) == 0) continue;
            const uint32_t target = file.RelocateGuarded(slot + 8);
            if (file.Word(slot) == 4) RelocateChain(file, target);
          }
        }
      }
      GuardedNonZero(file, entry, {8, 12, 16});
    }
  }
  if (!file.dry_run()) SystemWorkListAddA(SystemWorkBlock(), at);
  GuardedNonZero(file, at, {36});
}

}  // namespace

void RelocModelData(uint32_t file) { RelocRun("RelocModelData", file, ModelDataBody); }
void RelocModelDataMesh(uint32_t file) { RelocRun("RelocModelDataMesh", file, ModelDataMeshBody); }
void RelocModelFile(uint32_t file) { RelocRun("RelocModelFile", file, ModelFileBody); }

REX_FUNC(RelocModelData);
REX_FUNC(RelocModelDataMesh);
REX_FUNC(RelocModelFile);
