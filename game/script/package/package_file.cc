#include "game/script/package/package_file.h"

#include "game/core/data/run_once.h"
#include "rex/logging/log.h"

namespace {

// The bytes of a chunk's tag, which the set-up functions read first.
constexpr uint32_t kChunkTagBytes = 4;

}  // namespace

int32_t EventPackageEntryCount(uint32_t data, uint32_t size) {
  if (size < sizeof(EventPackageHeader)) {
    rex::log::Get("script").error("event package at {:#010x}: {} bytes hold no header", data, size);
    return 0;
  }
  const EventPackageHeader& header = *rex::GuestPtr<EventPackageHeader>(data);
  const int32_t count = header.count;
  if (count == 0) return 0;
  const uint64_t table_end = uint64_t{header.table} + uint64_t{sizeof(EventPackageEntry)} * static_cast<uint32_t>(count);
  if (count < 0 || table_end > size) {
    rex::log::Get("script").error("event package at {:#010x}: {} entries at offset {:#x} do not fit its {} bytes",
                                  data, count, static_cast<uint32_t>(header.table), size);
    return 0;
  }
  return count;
}

const EventPackageEntry& EventPackageEntryAt(uint32_t data, int32_t index) {
  const uint32_t table = data + rex::GuestPtr<EventPackageHeader>(data)->table;
  return *rex::GuestPtr<EventPackageEntry>(table + sizeof(EventPackageEntry) * static_cast<uint32_t>(index));
}

bool EventPackageEntriesInside(uint32_t data, uint32_t size, int32_t count) {
  const uint64_t base = rex::Load<uint8_t>(data) == kFilePrepared ? 0 : data;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t word = EventPackageEntryAt(data, i).data;
    if (word == 0) continue;
    const uint64_t file = base + word;
    if (file < data || file + kChunkTagBytes > uint64_t{data} + size) return false;
  }
  return true;
}

std::optional<EventLoadKind> EventPackageEntryKind(const EventPackageEntry& entry, uint32_t size, int32_t index) {
  const uint32_t offset = entry.data;
  if (size < kChunkTagBytes || offset > size - kChunkTagBytes) {
    rex::log::Get("script").error("event package entry {}: its data at offset {:#x} lies outside the package's {} bytes",
                                  index, offset, size);
    return std::nullopt;
  }
  switch (static_cast<uint32_t>(entry.kind)) {
    case kEventResourceModel:
      return EventLoadKind::kModel;
    case kEventResourceModelTracked:
      return EventLoadKind::kModelTracked;
    case kEventResourceExtraOrPicture:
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
      return std::nullopt;
  }
}
