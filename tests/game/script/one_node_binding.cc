/*
 * Builds the target and the motion as linked records in one guest block, so a test can bind and
 * sample without loading files. Links are stored as absolute guest addresses, so the filled block
 * cannot be moved or copied elsewhere. Words that are not written keep the zero the caller put
 * there.
 */
#include "tests/game/script/one_node_binding.h"

#include <iterator>

#include "rex/memory/guest_access.h"

namespace qvr1::testing {

namespace {

// Places inside the block.
constexpr uint32_t kTarget = 0x0;       // +0 data, +4 node count, +8 the node's element
constexpr uint32_t kTargetData = 0x40;  // +16 node count, +36 node names
constexpr uint32_t kNodeNames = 0x100;
constexpr uint32_t kMotion = 0x200;  // +16 entries, +20 entry table, +24 channels, +28 channel names
constexpr uint32_t kChannelNames = 0x300;
// The two entries fill 0x400 to 0x41F; the gap before the track table has room for 16.
constexpr uint32_t kEntries = 0x400;  // 16 bytes each: +8 frames, +12 track table
constexpr uint32_t kTrackTable = 0x500;
constexpr uint32_t kTrack = 0x600;  // +8 key count, +12 keys (time, value)
// Frames 0 to 15 reach past the longer entry's last frame, 9, so both entries can share the one
// track.
constexpr int16_t kKeys = 16;

}  // namespace

OneNodeBinding WriteOneNodeBinding(uint32_t block) {
  rex::Store<uint32_t>(block + kTarget, block + kTargetData);
  rex::Store<int32_t>(block + kTarget + 4, 1);
  rex::Store<int32_t>(block + kTargetData + 16, 1);
  rex::Store<uint32_t>(block + kTargetData + 36, block + kNodeNames);
  rex::WriteGuestString(block + kNodeNames, "c01_Arm", 32);
  rex::Store<int32_t>(block + kMotion + 16, static_cast<int32_t>(std::size(kOneNodeEntryFrames)));
  rex::Store<uint32_t>(block + kMotion + 20, block + kEntries);
  rex::Store<int32_t>(block + kMotion + 24, 1);
  rex::Store<uint32_t>(block + kMotion + 28, block + kChannelNames);
  rex::WriteGuestString(block + kChannelNames, "Arm", 32);
  for (uint32_t e = 0; e < std::size(kOneNodeEntryFrames); ++e) {
    rex::Store<int32_t>(block + kEntries + 16 * e + 8, kOneNodeEntryFrames[e]);
    rex::Store<uint32_t>(block + kEntries + 16 * e + 12, block + kTrackTable);
  }
  rex::Store<uint32_t>(block + kTrackTable, block + kTrack);
  rex::Store<int32_t>(block + kTrack + 8, kKeys);
  for (int16_t k = 0; k < kKeys; ++k) {
    // Time and value are 16-bit halves of a 4-byte key: key 3 has its time at +24 and its value at
    // +26.
    rex::Store<int16_t>(block + kTrack + 12 + 4 * static_cast<uint32_t>(k), k);
    rex::Store<int16_t>(block + kTrack + 14 + 4 * static_cast<uint32_t>(k), k);
  }
  return {block + kTarget, block + kMotion, block + kTarget + 8};
}

}  // namespace qvr1::testing
