/*
 * Matches node names to motion channels once, when a motion is bound, so that sampling needs no
 * string work: MotionBindSet stores a channel index per node, and MotionBindEvaluate follows it
 * from node to track to key and writes one word per node. MotionBindInit must run first, since it
 * stores the target whose names and elements the later calls use. The calls that take a selector
 * pass it through SelectedMotion, which turns away bad ones before an entry is addressed.
 */
#include "game/core/motion/motion_binding.h"

#include <algorithm>
#include <cstring>

#include "game/core/motion/track_keys.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// The target record: +0 data block, +4 node count, +8 one 8-byte element per node.
constexpr uint32_t kTargetData = 0;
constexpr uint32_t kTargetCount = 4;
// The elements lie inside the target record itself, so this offset is added to the target's
// address without loading a pointer.
constexpr uint32_t kTargetElements = 8;
// The target's data block: +16 node count, +36 node name table (32-byte names).
constexpr uint32_t kDataNodeCount = 16;
constexpr uint32_t kDataNodeNames = 36;
// A motion: +16 entry count, +20 entry table (16-byte entries: +8 length in frames,
// +12 channel track table), +24 channel count, +28 channel name table (32-byte names).
constexpr uint32_t kMotionEntryCount = 16;
constexpr uint32_t kMotionEntries = 20;
constexpr uint32_t kMotionChannelCount = 24;
constexpr uint32_t kMotionChannelNames = 28;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kEntryFrames = 8;
constexpr uint32_t kEntryTracks = 12;
constexpr uint32_t kNameSize = 32;

// Nodes beyond the 256 entries of a slot's table cannot be bound.
int32_t BindableNodes(const char* routine, int32_t count) {
  if (count > kMotionBindMaxNodes) {
    rex::log::Cpu().error("{}: target has {} nodes; only the first {} are bound", routine, count, kMotionBindMaxNodes);
    return kMotionBindMaxNodes;
  }
  return count;
}

// The lowest channel index wins when several names match. The match works on endings too: a node
// c01_Hips takes a channel named Hips or c02_Hips, whichever comes first in the table. A motion
// with no channels gives -1.
int16_t FirstMatchingChannel(uint32_t node_name, uint32_t motion) {
  const int32_t channels = rex::Load<int32_t>(motion + kMotionChannelCount);
  const uint32_t names = rex::Load<uint32_t>(motion + kMotionChannelNames);
  for (int32_t j = 0; j < channels; ++j) {
    if (NameEndsWith(node_name, names + static_cast<uint32_t>(j) * kNameSize) != 0) return static_cast<int16_t>(j);
  }
  return -1;
}

// The motion whose entry the selector names: (slot + 1) << 16 | entry. 0 (logged
// as the routine's) when the slot is outside the binding, binds no motion, or
// its motion has no such entry.
uint32_t SelectedMotion(const char* routine, uint32_t binding, uint32_t selector) {
  // Selector 0x00030002 gives slot 2 and entry 2. An upper half of 0 gives slot -1, and the signed
  // shift keeps a selector with its top bit set negative, so the range test below rejects both.
  const int32_t slot = (static_cast<int32_t>(selector) >> 16) - 1;
  const uint32_t entry = selector & 0xFFFF;
  if (slot < 0 || slot >= kMotionBindSlots) {
    rex::log::Cpu().error("{}: selector 0x{:08X} names no slot 1 to {}; nothing is sampled", routine, selector,
                          kMotionBindSlots);
    return 0;
  }
  const uint32_t motion = rex::GuestPtr<MotionBinding>(binding)->motion[slot];
  if (motion == 0) {
    rex::log::Cpu().error("{}: slot {} has no motion bound; nothing is sampled", routine, slot);
    return 0;
  }
  const int32_t entry_count = rex::Load<int32_t>(motion + kMotionEntryCount);
  // The entry is at most 65535, so the signed comparison is exact, and a count of zero or less
  // rejects every entry.
  if (static_cast<int32_t>(entry) >= entry_count) {
    rex::log::Cpu().error("{}: the motion of slot {} has {} entries, not entry {}; nothing is sampled", routine, slot,
                          entry_count, entry);
    return 0;
  }
  return motion;
}

}  // namespace

void MotionBindInit(uint32_t binding, uint32_t target) {
  // Zeroing makes every slot read as having no motion. The channel words become 0 too, which is a
  // valid channel index and not the -1 of an unmatched node, so it is the motion word that keeps
  // an unbound slot from being sampled.
  std::memset(rex::GuestPtr(binding), 0, sizeof(MotionBinding));
  rex::GuestPtr<MotionBinding>(binding)->target = target;
}
REX_FUNC(MotionBindInit);

void MotionBindSet(uint32_t binding, int32_t slot, uint32_t motion) {
  if (slot < 0 || slot >= kMotionBindSlots) {
    rex::log::Cpu().error("MotionBindSet: slot {} is outside 0 to {}; nothing is bound", slot, kMotionBindSlots - 1);
    return;
  }
  MotionBinding& record = *rex::GuestPtr<MotionBinding>(binding);
  // Binding to an occupied slot replaces its motion, and the loop below rewrites the channel of
  // each bindable node, because indices found for the earlier motion mean nothing in the new one.
  record.motion[slot] = motion;
  const uint32_t data = rex::Load<uint32_t>(record.target + kTargetData);
  const int32_t nodes = BindableNodes("MotionBindSet", rex::Load<int32_t>(data + kDataNodeCount));
  const uint32_t node_names = rex::Load<uint32_t>(data + kDataNodeNames);
  for (int32_t i = 0; i < nodes; ++i) {
    record.channel[slot][i] = FirstMatchingChannel(node_names + static_cast<uint32_t>(i) * kNameSize, motion);
  }
}
REX_FUNC(MotionBindSet);

void MotionBindEvaluate(uint32_t binding, uint32_t selector, float time) {
  const uint32_t motion = SelectedMotion("MotionBindEvaluate", binding, selector);
  if (motion == 0) return;
  // SelectedMotion has already checked this same calculation, so the slot is a valid index from
  // here on.
  const int32_t slot = (static_cast<int32_t>(selector) >> 16) - 1;
  const uint32_t entry = selector & 0xFFFF;
  const MotionBinding& record = *rex::GuestPtr<MotionBinding>(binding);
  const uint32_t entries = rex::Load<uint32_t>(motion + kMotionEntries);
  // Entry 2, for example, has its track table address at entries + 2 * 16 + 12 = entries + 44.
  const uint32_t tracks = rex::Load<uint32_t>(entries + entry * kEntrySize + kEntryTracks);
  const uint32_t target = record.target;
  const int32_t nodes = BindableNodes("MotionBindEvaluate", rex::Load<int32_t>(target + kTargetCount));
  for (int32_t i = 0; i < nodes; ++i) {
    const int16_t channel = record.channel[slot][i];
    // A node without a channel keeps the word it already had in the target.
    if (channel < 0) continue;
    const uint32_t track = rex::Load<uint32_t>(tracks + static_cast<uint32_t>(channel) * 4);
    // A time before the first key holds the first key's value.
    const int32_t key = std::max(TrackFindKey4(track, time), 0);
    // The value follows the key's 16-bit time. It is taken as it stands, without blending towards
    // the next key, so it holds until that key's time is reached.
    const int16_t value = rex::Load<int16_t>(TrackKeyAddress(track, key, 4) + 2);
    // The signed 16-bit value is widened to 32 bits and fills the first word of the 8-byte
    // element; the second word is left alone. Node 3 is written at target + 8 + 24 = target + 32.
    rex::Store<int32_t>(target + kTargetElements + static_cast<uint32_t>(i) * 8, value);
  }
}
REX_FUNC(MotionBindEvaluate);

int32_t MotionBindEntryFrames(uint32_t binding, uint32_t selector) {
  const uint32_t motion = SelectedMotion("MotionBindEntryFrames", binding, selector);
  if (motion == 0) return -1;
  const uint32_t entries = rex::Load<uint32_t>(motion + kMotionEntries);
  return rex::Load<int32_t>(entries + (selector & 0xFFFF) * kEntrySize + kEntryFrames);
}
REX_FUNC(MotionBindEntryFrames);
