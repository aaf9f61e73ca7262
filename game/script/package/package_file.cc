/*
 * A package's header and entry table are checked against its size before entries are handed out,
 * and each entry's kind is turned into the loader kind that sets it up. EventPackageRead must come
 * first, as EventPackageEntryAt relies on the table and count it found. EventPackageEntriesInside
 * is a separate check on the raw block, for the release that later walks all entries.
 */
#include "game/script/package/package_file.h"

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "rex/logging/log.h"

namespace {

// The bytes of a chunk's tag, which the set-up functions read first.
constexpr uint32_t kChunkTagBytes = 4;

}  // namespace

EventPackageView EventPackageRead(uint32_t data, uint32_t size) {
  // Each refusal returns this view before its table and count are filled in, so callers see a
  // package without entries.
  EventPackageView package{.data = data, .size = size};
  if (size < sizeof(EventPackageHeader)) {
    rex::log::Get("script").error("event package at {:#010x}: {} bytes hold no header", data, size);
    return package;
  }
  if (rex::Load<uint8_t>(data) == kFilePrepared && !PreparedBlockKnown(data)) {
    rex::log::Get("script").error(
        "event package at {:#010x} arrives marked as prepared, though this run never prepared it; refused", data);
    return package;
  }
  const EventPackageHeader& header = *rex::GuestPtr<EventPackageHeader>(data);
  const int32_t count = header.count;
  const uint32_t table = header.table;
  // An empty package is accepted without a log line, and its table offset is not looked at.
  if (count == 0) return package;
  // The sum is made in 64 bits because it could wrap in 32: a table at 0xFFFFFFF0 with 32 bytes of
  // entries would end at 0x10 and seem to fit. A negative count turns into a huge one here and is
  // refused by its own test below.
  const uint64_t table_end = uint64_t{table} + uint64_t{sizeof(EventPackageEntry)} * static_cast<uint32_t>(count);
  if (count < 0 || table_end > size) {
    rex::log::Get("script").error("event package at {:#010x}: {} entries at offset {:#x} do not fit its {} bytes", data,
                                  count, table, size);
    return package;
  }
  package.table = data + table;
  package.count = count;
  return package;
}

const EventPackageEntry& EventPackageEntryAt(const EventPackageView& package, int32_t index) {
  // The index is not checked here; it must lie in 0 to count - 1 of a view from EventPackageRead.
  return *rex::GuestPtr<EventPackageEntry>(package.table + sizeof(EventPackageEntry) * static_cast<uint32_t>(index));
}

bool EventPackageEntriesInside(uint32_t data, uint32_t size) {
  if (size < sizeof(EventPackageHeader)) return false;
  const EventPackageHeader& header = *rex::GuestPtr<EventPackageHeader>(data);
  const int32_t count = header.count;
  if (count <= 0) return true;  // the release walks no entry
  // In a prepared block the words are already addresses, so nothing is added; otherwise they are
  // offsets from the block's start. For a block at 0x40000000, offset 0x200 and the prepared word
  // 0x40000200 name the same place.
  const uint64_t base = rex::Load<uint8_t>(data) == kFilePrepared ? 0 : data;
  const uint64_t end = uint64_t{data} + size;
  const auto inside = [&](uint64_t at, uint64_t length) { return at >= data && at + length <= end; };
  const uint64_t table = base + header.table;
  if (!inside(table, uint64_t{sizeof(EventPackageEntry)} * static_cast<uint32_t>(count))) return false;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t entry = static_cast<uint32_t>(table) + sizeof(EventPackageEntry) * static_cast<uint32_t>(i);
    const uint32_t word = rex::GuestPtr<EventPackageEntry>(entry)->data;
    // A zero word is passed over as an entry without data; for others only the tag's bytes must
    // fit, not the whole chunk.
    if (word != 0 && !inside(base + word, kChunkTagBytes)) return false;
  }
  return true;
}

std::optional<EventLoadKind> EventPackageEntryKind(const EventPackageEntry& entry, uint32_t size, int32_t index) {
  const uint32_t offset = entry.data;
  // The size is tested first because size - 4 would wrap for a smaller package. With 100 bytes,
  // offset 96 is the last one accepted.
  if (size < kChunkTagBytes || offset > size - kChunkTagBytes) {
    rex::log::Get("script").error(
        "event package entry {}: its data at offset {:#x} lies outside the package's {} bytes", index, offset, size);
    return std::nullopt;
  }
  switch (static_cast<uint32_t>(entry.kind)) {
    case kEventResourceModel:
      return EventLoadKind::kModel;
    case kEventResourceModelTracked:
      return EventLoadKind::kModelTracked;
    case kEventResourceExtraOrPicture:
      // One file kind serves two loaders, and a non-zero detail word selects the picture.
      return entry.detail != 0 ? EventLoadKind::kPicture : EventLoadKind::kModelExtra;
    case kEventResourceModelMotion:
      return EventLoadKind::kModelMotion;
    case kEventResourceBindingMotion:
      return EventLoadKind::kBindingMotion;
    case kEventResourceCamera:
      return EventLoadKind::kCamera;
    case kEventResourceLight:
      return EventLoadKind::kLight;
    case kEventResourceData:
      return EventLoadKind::kData;
    default:
      rex::log::Get("script").error("event package entry {}: kind {} is unknown; the entry is skipped", index,
                                    static_cast<uint32_t>(entry.kind));
      // For an entry without a kind, EventPackageStep gives back that entry's reference and goes
      // on to the next.
      return std::nullopt;
  }
}
