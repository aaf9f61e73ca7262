/*
 * Manages one malloc'd buffer whose bookkeeping lives in the blocks' own frames. PoolCreate places
 * the outermost frames and PoolReset makes everything between them a single free block. PoolAlloc
 * rounds the request, lets PoolFindFree pick a block and PoolCarve split it and mark it taken,
 * then writes the guards without which PoolFree refuses the block. The sign of a block's area is
 * the only free or in-use mark, so searching, carving and merging all depend on it.
 */
#include "game/render/resources/pool.h"

#include <algorithm>

#include "game/core/data/prepared_blocks.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/resource_lists.h"
#include "game/render/work/system_work_address.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "sdk/crt/text.h"

namespace {

// Joins header to trailer as one block.
void Frame(uint32_t header, uint32_t trailer) {
  // Only the links inside the block are set; next_header and previous_trailer, which join
  // neighbours, stay as they were.
  PoolHeaderAt(header)->own_trailer = trailer;
  PoolTrailerAt(trailer)->own_header = header;
}

}  // namespace

void PoolReset() {
  PoolState& pool = *gPoolState;
  const uint32_t first = pool.first_header;
  const uint32_t last = pool.last_trailer;
  // The zeroed links end both walks: the first header has no previous_trailer and the last trailer
  // no next_header.
  sdk::crt::memset(first, 0, kPoolFrameBytes);
  PoolHeaderAt(first)->area = static_cast<int32_t>(static_cast<uint32_t>(pool.initial_free_area));
  PoolHeaderAt(first)->guard = kPoolGuard;
  sdk::crt::memset(last, 0, kPoolFrameBytes);
  PoolTrailerAt(last)->guard = kPoolGuard;
  Frame(first, last);
  PreparedBlocksForget(first, last - first);
  pool.live_blocks = 0;
  pool.statistic = 0;
  pool.bytes_in_use = 0;
  pool.end_swap = 0;
}

void PoolCreate(uint32_t size) {
  PoolState& pool = *gPoolState;
  const uint32_t buffer = sdk::crt::malloc(size);
  pool.buffer = buffer;
  if (buffer == 0 || size < 192) {
    rex::log::Cpu().error("PoolCreate: no buffer of {} bytes for the memory pool", size);
    pool.first_header = 0;
    pool.last_trailer = 0;
    return;
  }
  // Headers sit 32 bytes past a 64-byte boundary, so user areas start on one. A buffer at 0x1010
  // of 1024 bytes gives pad 48, usable 896, first header 0x1060, last trailer 0x13C0 and a free
  // area of 832 bytes from 0x1080.
  const uint32_t pad = (buffer & 63) == 0 ? 0 : 64 - (buffer & 63);
  const uint32_t usable = (size - pad - 64) & ~63u;
  pool.first_header = buffer + pad + kPoolFrameBytes;
  pool.last_trailer = buffer + pad + usable;
  pool.initial_free_area = usable - 64;
  PoolReset();
  // PoolReset leaves this handler alone, so one set after PoolCreate survives later resets.
  pool.out_of_memory = 0;
}

// Blocks in use have a negative area and fail the size comparison without a test of their own. The
// backward walk goes from a trailer to its header, then to the previous block's trailer, and
// returns the highest block that fits.
uint32_t PoolFindFree(uint32_t size, uint32_t from_end) {
  const int32_t wanted = static_cast<int32_t>(size);
  if (from_end == 0) {
    for (uint32_t header = gPoolState->first_header; header != 0;
         header = PoolTrailerAt(PoolHeaderAt(header)->own_trailer)->next_header) {
      if (PoolHeaderAt(header)->area >= wanted) return header;
    }
    return 0;
  }
  for (uint32_t trailer = gPoolState->last_trailer; trailer != 0;) {
    const uint32_t header = PoolTrailerAt(trailer)->own_header;
    if (header == 0) return 0;
    if (PoolHeaderAt(header)->area >= wanted) return header;
    trailer = PoolHeaderAt(header)->previous_trailer;
  }
  return 0;
}

uint32_t PoolCarve(uint32_t header, uint32_t size, uint32_t from_end) {
  const int32_t gap = PoolHeaderAt(header)->area;
  const uint32_t next_trailer = PoolHeaderAt(header)->own_trailer;
  uint32_t handed_out = header;
  // Splitting costs 64 bytes for two new frames and must leave a non-empty rest. With a gap of 832
  // and a size of 128, the rest is 640; with a gap of 192 the block is handed out whole, 64 bytes
  // larger than asked. The 64-bit sum cannot overflow for sizes near the limit.
  if (static_cast<int64_t>(gap) > static_cast<int64_t>(size) + 64) {
    const uint32_t front_area = from_end ? gap - size - 64 : size;
    const uint32_t back_area = from_end ? size : gap - size - 64;
    const uint32_t split_trailer = header + kPoolFrameBytes + front_area;
    const uint32_t split_header = split_trailer + kPoolFrameBytes;
    PoolHeaderAt(header)->area = static_cast<int32_t>(front_area);
    PoolHeaderAt(split_header)->area = static_cast<int32_t>(back_area);
    Frame(header, split_trailer);
    PoolTrailerAt(split_trailer)->next_header = split_header;
    PoolHeaderAt(split_header)->previous_trailer = split_trailer;
    // The old trailer keeps its address and its next_header, so the block after it needs no
    // change.
    Frame(split_header, next_trailer);
    handed_out = from_end ? split_header : header;
  }
  PoolHeaderAt(handed_out)->area = -PoolHeaderAt(handed_out)->area;
  // A flag left from an earlier use would make PoolFree skip the statistic.
  PoolTrailerAt(PoolHeaderAt(handed_out)->own_trailer)->flags = 0;
  return handed_out;
}

uint32_t PoolAlloc(uint32_t size, int32_t mode, uint32_t source_file, uint32_t source_line) {
  PoolState& pool = *gPoolState;
  bool from_end = mode == 1 || mode == 3;
  if (mode != 2 && mode != 3 && pool.end_swap != 0) from_end = !from_end;
  // A request of 0 bytes takes the smallest block: a block of area 0 would read as free while in use.
  const uint32_t area_wanted = std::max((size + 63) & ~63u, kPoolSmallestArea);
  // Without this limit the rounding could wrap: 0xFFFFFFFF + 63 becomes 62, which would end up as
  // a 64-byte block.
  const uint32_t header = size > kPoolLargestRequest ? 0 : PoolFindFree(area_wanted, from_end);
  if (header == 0) {
    // The handler is only told of the failure; the search is not repeated after it returns.
    if (pool.out_of_memory != 0) rex::GuestCall(pool.out_of_memory);
    return 0;
  }
  const uint32_t block = PoolCarve(header, area_wanted, from_end);
  pool.live_blocks += 1;
  if (mode == 0) pool.statistic += 1;
  const uint32_t area = static_cast<uint32_t>(-PoolHeaderAt(block)->area);
  pool.bytes_in_use += area + 64;
  PoolTrailer& trailer = *PoolTrailerAt(PoolHeaderAt(block)->own_trailer);
  trailer.source_line = source_line;
  trailer.guard = kPoolGuard;
  PoolHeader& head = *PoolHeaderAt(block);
  head.guard = kPoolGuard;
  sdk::crt::memset(rex::GuestAddressOf(head.source_file), 0, sizeof(head.source_file));
  // At most 15 characters go into the 16 zeroed bytes, so the tag stays terminated.
  if (source_file != 0) sdk::crt::strncpy(rex::GuestAddressOf(head.source_file), source_file, 15);
  if (mode == 1) trailer.flags |= kPoolFlagEndMode;
  return block + kPoolFrameBytes;
}

void PoolFreeWord(rex::be<uint32_t>& word) {
  if (word == 0) return;
  PoolFree(word);
  // The word is cleared even when PoolFree refuses the pointer.
  word = 0u;
}

void PoolFree(uint32_t pointer) {
  SystemWorkListRelease(SystemWorkBlock(), pointer);
  if (pointer == 0) return;
  const uint32_t block = pointer - kPoolFrameBytes;
  // Checked before any counter changes. A second free fails here because the first one made the
  // area positive.
  if (!PoolIsBlockInUse(block)) {
    rex::log::Cpu().error("PoolFree: 0x{:08X} is not a block in use of the memory pool; nothing is freed", pointer);
    return;
  }
  PoolState& pool = *gPoolState;
  pool.live_blocks -= 1;
  if ((PoolTrailerAt(PoolHeaderAt(block)->own_trailer)->flags & kPoolFlagEndMode) == 0) pool.statistic -= 1;
  if (pool.live_blocks < 0) {
    pool.live_blocks = 0;
    return;
  }
  uint32_t header = block;
  PoolHeaderAt(header)->area = -PoolHeaderAt(header)->area;
  PreparedBlocksForget(pointer, static_cast<uint32_t>(PoolHeaderAt(header)->area));
  pool.bytes_in_use -= static_cast<uint32_t>(PoolHeaderAt(header)->area);
  // Each merge turns the two frames between the blocks into user area: 64 bytes freed after a free
  // 64 give 192. One step each way is enough, as free neighbours were already joined when they
  // were freed.
  if (const uint32_t previous = PoolHeaderAt(header)->previous_trailer; previous != 0) {
    const uint32_t before = PoolTrailerAt(previous)->own_header;
    if (PoolHeaderAt(before)->area > 0) {
      PoolHeaderAt(before)->area += PoolHeaderAt(header)->area + 64;
      Frame(before, PoolHeaderAt(header)->own_trailer);
      pool.bytes_in_use -= 64;
      header = before;
    }
  }
  const uint32_t after = PoolTrailerAt(PoolHeaderAt(header)->own_trailer)->next_header;
  if (after != 0 && PoolHeaderAt(after)->area > 0) {
    PoolHeaderAt(header)->area += PoolHeaderAt(after)->area + 64;
    // Taking over the later block's trailer also takes over its next_header, which keeps the chain
    // whole.
    Frame(header, PoolHeaderAt(after)->own_trailer);
    pool.bytes_in_use -= 64;
  }
}

uint32_t PoolAllocTagged(uint32_t size, int32_t mode, const char* source_file, uint32_t source_line) {
  // The tag needs to last only for the call, since PoolAlloc copies it into the header.
  rex::GuestLocal<char[sizeof(PoolHeader::source_file)]> tag;
  rex::WriteGuestString(tag.address(), source_file, sizeof(PoolHeader::source_file));
  return PoolAlloc(size, mode, tag.address(), source_line);
}

REX_FUNC(PoolCreate);
REX_FUNC(PoolReset);
REX_FUNC(PoolAlloc);
REX_FUNC(PoolFree);
