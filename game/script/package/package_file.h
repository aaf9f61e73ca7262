// The event resource package file: one loaded file holding many event
// resources, each entry tagged with its kind and target slot (big-endian).
// The readers check the header, the entry table and each entry's data offset
// against the package's size before anything is used.
#pragma once

#include <cstdint>
#include <optional>

#include "game/script/loading/resource_kinds.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

struct EventPackageHeader {
  uint8_t unused_0[16];
  rex::be<int32_t> count;   // +16 entry count
  rex::be<uint32_t> table;  // +20 offset of the entry table
};
REX_CHECK_OFFSET(EventPackageHeader, count, 16);
REX_CHECK_OFFSET(EventPackageHeader, table, 20);
REX_CHECK_SIZE(EventPackageHeader, 24);

// Package entry kinds 0-7; kind 2 is a picture when `detail` is non-zero.
enum EventResourceKind : uint32_t {
  kEventResourceModel = 0,
  kEventResourceModelTracked = 1,
  kEventResourceExtraOrPicture = 2,
  kEventResourceModelMotion = 3,
  kEventResourceBindingMotion = 4,
  kEventResourceCamera = 5,
  kEventResourceLight = 6,
  kEventResourceData = 7,
};

struct EventPackageEntry {
  rex::be<uint32_t> data;  // +0 offset of the resource's data (a relocatable chunk)
  uint8_t unused_4[4];
  rex::be<uint32_t> kind;   // +8 EventResourceKind
  rex::be<int16_t> slot;    // +12 target slot
  rex::be<int16_t> detail;  // +14 kind 2: non-zero = picture; kinds 3 and 4: motion entry
};
REX_CHECK_OFFSET(EventPackageEntry, kind, 8);
REX_CHECK_OFFSET(EventPackageEntry, slot, 12);
REX_CHECK_OFFSET(EventPackageEntry, detail, 14);
REX_CHECK_SIZE(EventPackageEntry, 16);

// A package as read at one moment: its entry table and count, checked
// against its size. The set-ups prepare entries inside the package, which may
// rewrite its header, so the package is read again each frame.
struct EventPackageView {
  uint32_t data = 0;
  uint32_t size = 0;
  uint32_t table = 0;  // guest address of the entry table
  int32_t count = 0;
};

// The package at `data` of `size` bytes. The count is 0 for a package of no
// entries and, with a logged error, for one whose header or entry table does
// not lie inside it, or that arrives marked prepared ('!') though this run
// never prepared it (its words would be taken for addresses).
EventPackageView EventPackageRead(uint32_t data, uint32_t size);

// Entry `index` (0 <= index < count).
const EventPackageEntry& EventPackageEntryAt(const EventPackageView& package, int32_t index);

// Whether the registry's release of the package at `data` stays inside its
// `size` bytes: it reads the header, the entry table and every entry's data as
// the release finds them (the table and data words are offsets from the
// package's start, or addresses once the package is marked prepared; a zero
// data word is passed over).
bool EventPackageEntriesInside(uint32_t data, uint32_t size);

// The set-up kind of an entry; nullopt, logged, for a kind above 7 or for an
// entry whose data (at least its 4-byte tag) does not lie inside the package.
std::optional<EventLoadKind> EventPackageEntryKind(const EventPackageEntry& entry, uint32_t size, int32_t index);
