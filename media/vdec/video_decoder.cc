/*
 * Builds the lookup table that clamps a sample to a byte without a compare, and tells whether a
 * decoder handle's slot is in use.
 */
#include "media/vdec/video_decoder.h"

#include <cstring>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaVdecClipTable, gMediaVdecClipTable);
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecSlotBase);
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecSlotCount);
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecReservedArea);
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecSharedArea);
REX_GLOBAL(rex::be<uint32_t>, gMediaVdecClipCentre);

void MediaVdecBuildClipTable(uint32_t table) {
  auto* bytes = rex::GuestPtr<uint8_t>(table);
  std::memset(bytes, 0, kMediaVdecClipCentre);
  for (int32_t value = 0; value < 256; ++value) bytes[kMediaVdecClipCentre + value] = static_cast<uint8_t>(value);
  // What is left is 1024 - 384 - 256 = 384 bytes, so from the centre -5 reads 0 and 300 reads 255.
  std::memset(bytes + kMediaVdecClipCentre + 256, 255, kMediaVdecClipTableBytes - kMediaVdecClipCentre - 256);
  *gMediaVdecClipCentre = table + kMediaVdecClipCentre;
}

int32_t MediaVdecCheckHandle(uint32_t decoder) {
  // Tested first because the state is read through the handle.
  if (decoder == 0) return -1;
  return rex::GuestPtr<VideoDecoder>(decoder)->slot_state == kMediaVdecSlotInUse ? 0 : -1;
}

REX_FUNC(MediaVdecBuildClipTable);
REX_FUNC(MediaVdecCheckHandle);
