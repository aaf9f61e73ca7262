/*
 * Keeps one process-wide set of guest block addresses, and every access to it takes the same lock.
 * The admission checks combine that set with the file's first byte, and only the set can say that
 * a block was prepared.
 */
#include "game/core/data/prepared_blocks.h"

#include <cstdint>
#include <mutex>
#include <set>

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Host-side: the knowledge is the program's, not something the guest memory holds.
struct Known {
  std::mutex lock;
  std::set<uint32_t> blocks;
};

Known& KnownBlocks() {
  static Known known;
  return known;
}

}  // namespace

void PreparedBlockRecord(uint32_t block) {
  Known& known = KnownBlocks();
  std::lock_guard guard(known.lock);
  known.blocks.insert(block);
}

bool PreparedBlockKnown(uint32_t block) {
  Known& known = KnownBlocks();
  std::lock_guard guard(known.lock);
  return known.blocks.contains(block);
}

void PreparedBlocksForget(uint32_t start, uint32_t size) {
  Known& known = KnownBlocks();
  std::lock_guard guard(known.lock);
  // The end is formed in 64 bits because a range may reach the top of the address space:
  // 0xFFFFFF00 + 0x100 exceeds UINT32_MAX, so the erase then runs to the set's end.
  const uint64_t end = uint64_t{start} + size;
  const auto last = end > UINT32_MAX ? known.blocks.end() : known.blocks.lower_bound(static_cast<uint32_t>(end));
  known.blocks.erase(known.blocks.lower_bound(start), last);
}

bool PreparedBlockAwaited(uint32_t file) {
  return !PreparedBlockKnown(file) && rex::Load<uint8_t>(file) != kFilePrepared;
}

bool PreparedBlockAdmit(const char* preparer, uint32_t file) {
  // Asked first, since a file prepared by this run also carries the mark and must not be logged as
  // refused.
  if (PreparedBlockKnown(file)) return false;
  if (rex::Load<uint8_t>(file) != kFilePrepared) return true;
  rex::log::Cpu().error(
      "{}: the file at 0x{:08X} arrives marked as prepared, though this run never prepared it; refused", preparer,
      file);
  return false;
}
