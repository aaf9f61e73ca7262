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
