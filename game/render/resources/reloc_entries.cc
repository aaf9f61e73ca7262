// The relocators of files with a table of 16-byte entries, and of resource packages.
#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/platform/resources/mesh_buffer.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/reloc_file.h"
#include "game/render/resources/relocators.h"
#include "game/render/work/system_work_address.h"
#include "game/render/work/system_work_lists.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// Relocates each listed offset of a block that is not zero, in order.
void RelocateNonZero(const RelocFile& file, uint32_t block, std::initializer_list<uint32_t> offsets) {
  for (uint32_t offset : offsets) {
    if (file.Word(block + offset) != 0) file.Relocate(block + offset);
  }
}

// M records of `size` bytes from `block`, with an offset at every 4 bytes.
void RelocateRecords(const RelocFile& file, uint32_t block, uint32_t size) {
  for (int32_t i = 0; i < file.Count(file.address() + kRelocSecondCount); ++i) {
    const uint32_t record = block + i * size;
    for (uint32_t offset = 0; offset < size; offset += 4) RelocateNonZero(file, record, {offset});
  }
}

// The shared walk: the header's tables, then each entry's data block by kind.
template <void (*RelocateBlock)(const RelocFile&, uint32_t kind, uint32_t block)>
void RelocateEntryTable(const RelocFile& file) {
  const uint32_t at = file.address();
  if (file.Count(at + kRelocEntryCount) <= 0 || file.Word(at + kRelocEntryTable) == 0) return;
  const uint32_t table = file.Relocate(at + kRelocEntryTable);
  RelocateNonZero(file, at, {kRelocSecondOffset});
  for (int32_t i = 0; i < file.Count(at + kRelocEntryCount); ++i) {
    const uint32_t entry = table + i * 16;
    if (file.Word(entry + 12) == 0) continue;
    const uint32_t block = file.Relocate(entry + 12);
    RelocateBlock(file, file.Word(entry), block);
  }
}

void RecordsBlock(const RelocFile& file, uint32_t kind, uint32_t block) {
  switch (kind & ~0x60u) {
    case 9:
      return RelocateRecords(file, block, 8);
    case 25:
      return RelocateRecords(file, block, 12);
    default:
      return;
  }
}

void CameraBlock(const RelocFile& file, uint32_t kind, uint32_t block) {
  if (kind == 13) RelocateNonZero(file, block, {0, 4, 8});
  if (kind == 29) RelocateNonZero(file, block, {12, 0, 4, 8});
}

// +4 is relocated, even from 0, only while the word at +8 is not zero.
void RelocateWhenCounted(const RelocFile& file, uint32_t block) {
  if (file.Word(block + 8) != 0) file.Relocate(block + 4);
}

void FieldsBlock(const RelocFile& file, uint32_t kind, uint32_t block) {
  switch (kind) {
    case 9:
      RelocateNonZero(file, block, {0});
      return RelocateWhenCounted(file, block);
    case 10:
      return RelocateNonZero(file, block, {0, 4});
    case 41:
      RelocateNonZero(file, block, {0});
      RelocateWhenCounted(file, block);
      return RelocateNonZero(file, block, {8});
    case 75:
      return RelocateNonZero(file, block, {0, 4, 8, 12});
    default:
      return;
  }
}

void OffsetsBlock(const RelocFile& file, uint32_t, uint32_t block) { RelocateRecords(file, block, 4); }

// The walk stores each entry's render resource over the entry's data offset,
// so the dry run checks the whole table first: no two entries, the table and
// the header's count and table words may share a byte, or an entry named twice
// (or lying over the table) would be read back as an offset after its resource
// was made, half way through the package.
void RequireApart(std::vector<std::pair<uint64_t, uint64_t>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  for (size_t i = 1; i < ranges.size(); ++i) {
    if (ranges[i].first < ranges[i - 1].second) {
      throw RelocRefused(fmt::format("the package's table or entries overlap at offset 0x{:X}", ranges[i].first));
    }
  }
}

// Each table slot above 0 names an entry whose image (offset +20, size +24)
// becomes a render resource; a slot of 0 or below names none and is stored as
// 0, so that binding the set finds nothing there.
void ResourcePackBody(const RelocFile& file) {
  const uint32_t at = file.address();
  const int32_t count = file.Count(at + kRelocEntryCount);
  const uint32_t table = file.Word(at + kRelocEntryTable);
  std::vector<std::pair<uint64_t, uint64_t>> ranges{{kRelocEntryCount, kRelocEntryTable + 4}};
  if (count > 0) ranges.emplace_back(table, uint64_t{table} + 4 * static_cast<uint64_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t slot = at + table + i * 4;
    const int32_t offset = file.Count(slot);
    if (offset <= 0) {
      if (offset < 0) file.SetWord(slot, 0);
      continue;
    }
    const uint32_t entry = at + static_cast<uint32_t>(offset);
    const uint32_t data = at + file.Word(entry + 20);
    const uint32_t size = file.Word(entry + 24);
    file.Require(data, size);
    ranges.emplace_back(uint64_t{static_cast<uint32_t>(offset)} + 20, uint64_t{static_cast<uint32_t>(offset)} + 28);
    if (file.dry_run()) continue;
    rex::GuestLocal<SharedRef> resource;
    RenderResourceCreate(resource.address(), PlatformRegistry(), PlatformRenderer(), data, size, 0);
    file.SetWord(entry + 20, resource->object);
    StdSharedRelease(resource->control);
  }
  if (file.dry_run()) return RequireApart(std::move(ranges));
  SystemWorkListAddB(SystemWorkBlock(), at);
}

}  // namespace

void RelocEntryRecords(uint32_t file) { RelocRun("RelocEntryRecords", file, RelocateEntryTable<RecordsBlock>); }
void RelocCameraData(uint32_t file) { RelocRun("RelocCameraData", file, RelocateEntryTable<CameraBlock>); }
void RelocEntryFields(uint32_t file) { RelocRun("RelocEntryFields", file, RelocateEntryTable<FieldsBlock>); }
void RelocEntryOffsets(uint32_t file) { RelocRun("RelocEntryOffsets", file, RelocateEntryTable<OffsetsBlock>); }
void RelocResourcePack(uint32_t file) { RelocRun("RelocResourcePack", file, ResourcePackBody); }

REX_FUNC(RelocEntryRecords);
REX_FUNC(RelocCameraData);
REX_FUNC(RelocEntryFields);
REX_FUNC(RelocEntryOffsets);
REX_FUNC(RelocResourcePack);
