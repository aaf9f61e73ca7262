/*
 * Hands out records from a fixed table of four and takes them back, while a lookup checks its
 * arguments and reports every path as unknown without consulting the table.
 */
#include "media/player/dir_scan.h"

#include "media/base/media_error.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

int32_t MediaDirScanLookup(uint32_t name, uint32_t found_address) {
  if (name == 0 || found_address == 0) {
    media::NotifyError("media directory scan: lookup with a null name or result address");
    return -1;
  }
  rex::Store<uint32_t>(found_address, 0);
  return 0;
}

REX_FUNC(MediaDirScanLookup);

REX_GLOBAL(MediaDirScanTable, gMediaDirScans);

void MediaDirScanCreate(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t result_address) {
  // Stored first, so the caller reads 0 when the loop finds no free record.
  rex::Store<uint32_t>(result_address, 0);
  for (MediaDirScan& scan : gMediaDirScans->scans) {
    if (scan.inUse != 0) continue;
    scan.inUse = 1;
    scan.words[0] = a;
    scan.words[1] = b;
    scan.words[2] = c;
    scan.words[3] = d;
    rex::Store<uint32_t>(result_address, rex::GuestAddressOf(&scan));
    return;
  }
  media::NotifyError("media directory scan: all scan objects are in use");
}

void MediaDirScanDestroy(uint32_t scan) {
  if (scan == 0) return media::NotifyError("media directory scan: destroy of a null object");
  auto* record = rex::GuestPtr<MediaDirScan>(scan);
  // From here the record can be handed out again; MediaDirScanCreate takes the first one whose
  // inUse is 0.
  record->inUse = 0;
  for (auto& word : record->words) word = 0;
}

REX_FUNC(MediaDirScanCreate);
REX_FUNC(MediaDirScanDestroy);
