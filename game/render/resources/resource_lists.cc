#include "game/render/resources/resource_lists.h"

#include <algorithm>
#include <vector>

#include "game/core/data/run_once.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/texture_set.h"
#include "game/platform/renderer/render_worker.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/loaded_file.h"
#include "game/render/resources/model_mesh.h"
#include "game/render/resources/relocators.h"
#include "game/render/resources/texture_entry.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_lists.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

using rex::Load;

RegistryLists& ListsOf(uint32_t work) { return SystemWorkAt(work).lists; }

// The position of data in a list, or 0.
uint32_t FindInList(const GuestVector& list, uint32_t data) {
  for (uint32_t at = list.begin; at < list.end; at += 4) {
    if (Load<uint32_t>(at) == data) return at;
  }
  return 0;
}

void EraseFromList(GuestVector& list, uint32_t data) {
  const uint32_t at = FindInList(list, data);  // searched again: the release may have moved it
  if (at == 0) return;
  sdk::crt::memmove(at, at + 4, list.end - at - 4);
  list.end -= 4;
}

// Blocks whose release is under way; a block that names itself (directly or
// through a nested container) is released once instead of recursing forever.
std::vector<uint32_t>& ReleasesUnderWay() {
  static thread_local std::vector<uint32_t> blocks;
  return blocks;
}

// Runs the release of a registered block and then erases it from its list.
template <typename Release>
void ReleaseRegistered(GuestVector& list, uint32_t data, Release release) {
  if (FindInList(list, data) == 0) return;
  auto& under_way = ReleasesUnderWay();
  if (std::find(under_way.begin(), under_way.end(), data) != under_way.end()) {
    rex::log::Cpu().error("SystemWorkListRelease: data block 0x{:08X} refers to itself", data);
    return;
  }
  under_way.push_back(data);
  release();
  under_way.pop_back();
  EraseFromList(list, data);
}

// Each entry of a package (a texture set) whose offset in the set's table is above 0.
template <typename Visit>
void ForEachPackageEntry(uint32_t package, Visit visit) {
  const TextureSetHeader& set = *rex::GuestPtr<TextureSetHeader>(package);
  for (int32_t i = 0; i < static_cast<int32_t>(set.count); ++i) {
    const int32_t offset = Load<int32_t>(package + set.table_offset + i * 4);
    if (offset > 0) visit(*rex::GuestPtr<TextureEntry>(package + static_cast<uint32_t>(offset)));
  }
}

// Each element of an array of addresses with `count_at` elements, when the array is not 0.
template <typename Visit>
void ForEachAddress(uint32_t array_at, uint32_t count_at, Visit visit) {
  if (Load<uint32_t>(array_at) == 0) return;
  for (int32_t i = 0; i < Load<int32_t>(count_at); ++i) visit(Load<uint32_t>(Load<uint32_t>(array_at) + i * 4));
}

// The model data a model file's nested list names. The files nested in a
// model file run to the end of the file around them, so preparing one may have
// written over the model file's list or another's header: every read stays
// inside the loaded file that holds the file, and only a nested block whose
// geometry word lies inside it is visited.
template <typename Visit>
void ForEachNestedData(uint32_t model_file, Visit visit) {
  const FileExtent file = FileExtentAround(model_file);
  const auto inside = [&file](uint64_t at, uint32_t length) {
    return at >= file.start && at + length <= uint64_t{file.start} + file.size;
  };
  if (!inside(model_file + 24, 8) || Load<uint32_t>(model_file + 28) == 0) return;
  const uint32_t list = Load<uint32_t>(model_file + 28);
  for (int32_t i = 0; i < Load<int32_t>(model_file + 24); ++i) {
    const uint64_t slot = uint64_t{list} + 4 * static_cast<uint64_t>(i);
    if (!inside(slot, 4)) return;
    const uint32_t model_data = Load<uint32_t>(static_cast<uint32_t>(slot));
    if (inside(uint64_t{model_data} + offsetof(ModelMeshData, geometry), 4)) visit(model_data);
  }
}

bool HasTag(uint32_t file, const char* tag) { return std::equal(tag, tag + 3, rex::GuestPtr<const char>(file + 1)); }

}  // namespace

void SystemWorkListReleaseA(uint32_t work, uint32_t model_file) {
  ReleaseRegistered(ListsOf(work).a, model_file, [&] {
    const auto release_mesh = [](uint32_t model_data) {
      SharedListRemove(PlatformRegistry(), PlatformRenderer(), rex::GuestPtr<ModelMeshData>(model_data)->geometry);
    };
    // Model data with a mesh, prepared on its own, holds its mesh buffer itself.
    if (RunOnceTagFunction(model_file) == rex::GuestAddressOfFunction<&RelocModelDataMesh>()) {
      release_mesh(model_file);
      return;
    }
    ForEachNestedData(model_file, release_mesh);
  });
}

void SystemWorkListReleaseB(uint32_t work, uint32_t package) {
  ReleaseRegistered(ListsOf(work).b, package, [&] {
    ForEachPackageEntry(package, [](const TextureEntry& entry) {
      const uint32_t resource = entry.texture;
      RenderWorkerSubmit(PlatformRenderer(), resource);
      ResourceMapFind(PlatformRegistry(), PlatformRenderer(), resource);
    });
  });
}

void SystemWorkListReleaseD(uint32_t work, uint32_t effect) {
  ReleaseRegistered(ListsOf(work).d, effect, [&] {
    if (const uint32_t package = Load<uint32_t>(effect + 28); package != 0) SystemWorkListReleaseB(work, package);
    ForEachAddress(effect + 32, effect + 4, [&](uint32_t sub_record) {
      if (const uint32_t package = Load<uint32_t>(sub_record + 164); package != 0) {
        SystemWorkListReleaseB(work, package);
      }
      ForEachAddress(sub_record + 168, sub_record + 144, [&](uint32_t file) { SystemWorkListReleaseA(work, file); });
    });
    ForEachAddress(effect + 36, effect + 8, [&](uint32_t file) { SystemWorkListReleaseA(work, file); });
  });
}

void SystemWorkListReleaseC(uint32_t work, uint32_t container) {
  ReleaseRegistered(ListsOf(work).c, container, [&] {
    const uint32_t base = rex::Load<uint8_t>(container) == '!' ? 0 : container;
    for (int32_t i = 0; i < Load<int32_t>(container + 16); ++i) {
      const uint32_t word = Load<uint32_t>(base + Load<uint32_t>(container + 20) + i * 16);
      if (word == 0) continue;
      const uint32_t file = base + word;
      if (HasTag(file, kContainerTagPackage)) {
        SystemWorkListReleaseB(work, file);
      } else if (HasTag(file, kContainerTagModelFile)) {
        SystemWorkListReleaseA(work, file);
      } else if (HasTag(file, kContainerTagEffectData)) {
        SystemWorkListReleaseD(work, file);
      } else if (HasTag(file, kContainerTagContainer)) {
        SystemWorkListReleaseC(work, file);
      }
    }
  });
}

void SystemWorkListRelease(uint32_t work, uint32_t data) {
  const RegistryLists& lists = ListsOf(work);
  if (FindInList(lists.c, data) != 0) return SystemWorkListReleaseC(work, data);
  if (FindInList(lists.d, data) != 0) return SystemWorkListReleaseD(work, data);
  if (FindInList(lists.b, data) != 0) return SystemWorkListReleaseB(work, data);
  if (FindInList(lists.a, data) != 0) return SystemWorkListReleaseA(work, data);
}

void SystemWorkListReleaseAll(uint32_t work) {
  const auto release_all = [work](const GuestVector& list, void (*release)(uint32_t, uint32_t)) {
    while (list.end != list.begin) release(work, Load<uint32_t>(list.begin));
  };
  RegistryLists& lists = ListsOf(work);
  release_all(lists.c, SystemWorkListReleaseC);
  release_all(lists.d, SystemWorkListReleaseD);
  release_all(lists.b, SystemWorkListReleaseB);
  release_all(lists.a, SystemWorkListReleaseA);
}

void ResourcePackCreate(uint32_t work, uint32_t package) {
  const uint32_t renderer = PlatformRenderer();
  ForEachPackageEntry(package, [&](TextureEntry& entry) {
    rex::GuestLocal<SharedRef> result;
    rex::GuestCall(rex::GuestVirtualFunction(renderer, kRenderSlotLoadTexture), result.address(), renderer,
                   package + entry.texture, 0u, uint32_t{entry.data_size});
    entry.texture = result->object;
    StdSharedVectorPushBack(rex::GuestAddressOf(&ListsOf(work).e), result.address());
    StdSharedRelease(result->control);
  });
}

void ResourcePackBind(uint32_t work, uint32_t package) {
  ResourcePackCreate(work, package);
  ListsOf(work).bound_package = package;
}

void ResourcePackAdopt(uint32_t work, uint32_t data, uint32_t size) {
  SystemWorkListRemoveB(work, data);
  // The previous copy is returned to the heap; its render resources stay with the work block's vector.
  DrawSwitches& switches = SystemWorkAt(work).switches;
  MemHeapFree(switches.side_bar_package);
  const uint32_t copy = MemHeapAlloc(MemGlobalHeap(), size, 16);
  switches.side_bar_package = copy;
  if (copy == 0) return;
  sdk::crt::memcpy(copy, data, size);
  ResourcePackCreate(work, copy);
}

REX_FUNC(SystemWorkListRelease);
REX_FUNC(SystemWorkListReleaseAll);
REX_FUNC(SystemWorkListReleaseA);
REX_FUNC(SystemWorkListReleaseB);
REX_FUNC(SystemWorkListReleaseC);
REX_FUNC(SystemWorkListReleaseD);
REX_FUNC(ResourcePackCreate);
REX_FUNC(ResourcePackBind);
REX_FUNC(ResourcePackAdopt);
