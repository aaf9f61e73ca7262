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

REX_GLOBAL(PoolState, gPoolState);

namespace {

constexpr uint32_t kFrame = 32;  // header or trailer

PoolHeader* Header(uint32_t address) { return rex::GuestPtr<PoolHeader>(address); }
PoolTrailer* Trailer(uint32_t address) { return rex::GuestPtr<PoolTrailer>(address); }

// Joins header to trailer as one block.
void Frame(uint32_t header, uint32_t trailer) {
  Header(header)->own_trailer = trailer;
  Trailer(trailer)->own_header = header;
}

// Whether `header` frames a block in use with intact guards.
bool IsBlockInUse(uint32_t header) {
  const PoolState& pool = *gPoolState;
  if (header < pool.first_header || header >= pool.last_trailer || (header & 31) != 0) return false;
  const PoolHeader& head = *Header(header);
  if (head.guard != kPoolGuard || head.area >= 0) return false;
  const uint32_t trailer = header + kFrame + static_cast<uint32_t>(-head.area);
  if (head.own_trailer != trailer || trailer > pool.last_trailer) return false;
  const PoolTrailer& tail = *Trailer(trailer);
  return tail.guard == kPoolGuard && tail.own_header == header;
}

}  // namespace

void PoolReset() {
  PoolState& pool = *gPoolState;
  const uint32_t first = pool.first_header;
  const uint32_t last = pool.last_trailer;
  sdk::crt::memset(first, 0, kFrame);
  Header(first)->area = static_cast<int32_t>(static_cast<uint32_t>(pool.initial_free_area));
  Header(first)->guard = kPoolGuard;
  sdk::crt::memset(last, 0, kFrame);
  Trailer(last)->guard = kPoolGuard;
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
  const uint32_t pad = (buffer & 63) == 0 ? 0 : 64 - (buffer & 63);
  const uint32_t usable = (size - pad - 64) & ~63u;
  pool.first_header = buffer + pad + kFrame;
  pool.last_trailer = buffer + pad + usable;
  pool.initial_free_area = usable - 64;
  PoolReset();
  pool.out_of_memory = 0;
}

uint32_t PoolFindFree(uint32_t size, uint32_t from_end) {
  const int32_t wanted = static_cast<int32_t>(size);
  if (from_end == 0) {
    for (uint32_t header = gPoolState->first_header; header != 0;
         header = Trailer(Header(header)->own_trailer)->next_header) {
      if (Header(header)->area >= wanted) return header;
    }
    return 0;
  }
  for (uint32_t trailer = gPoolState->last_trailer; trailer != 0;) {
    const uint32_t header = Trailer(trailer)->own_header;
    if (header == 0) return 0;
    if (Header(header)->area >= wanted) return header;
    trailer = Header(header)->previous_trailer;
  }
  return 0;
}

uint32_t PoolCarve(uint32_t header, uint32_t size, uint32_t from_end) {
  const int32_t gap = Header(header)->area;
  const uint32_t next_trailer = Header(header)->own_trailer;
  uint32_t handed_out = header;
  if (static_cast<int64_t>(gap) > static_cast<int64_t>(size) + 64) {
    const uint32_t front_area = from_end ? gap - size - 64 : size;
    const uint32_t back_area = from_end ? size : gap - size - 64;
    const uint32_t split_trailer = header + kFrame + front_area;
    const uint32_t split_header = split_trailer + kFrame;
    Header(header)->area = static_cast<int32_t>(front_area);
    Header(split_header)->area = static_cast<int32_t>(back_area);
    Frame(header, split_trailer);
    Trailer(split_trailer)->next_header = split_header;
    Header(split_header)->previous_trailer = split_trailer;
    Frame(split_header, next_trailer);
    handed_out = from_end ? split_header : header;
  }
  Header(handed_out)->area = -Header(handed_out)->area;
  Trailer(Header(handed_out)->own_trailer)->flags = 0;
  return handed_out;
}

uint32_t PoolAlloc(uint32_t size, int32_t mode, uint32_t source_file, uint32_t source_line) {
  PoolState& pool = *gPoolState;
  bool from_end = mode == 1 || mode == 3;
  if (mode != 2 && mode != 3 && pool.end_swap != 0) from_end = !from_end;
  // A request of 0 bytes takes the smallest block: a block of area 0 would read as free while in use.
  const uint32_t area_wanted = std::max((size + 63) & ~63u, kPoolSmallestArea);
  const uint32_t header = size > kPoolLargestRequest ? 0 : PoolFindFree(area_wanted, from_end);
  if (header == 0) {
    if (pool.out_of_memory != 0) rex::GuestCall(pool.out_of_memory);
    return 0;
  }
  const uint32_t block = PoolCarve(header, area_wanted, from_end);
  pool.live_blocks += 1;
  if (mode == 0) pool.statistic += 1;
  const uint32_t area = static_cast<uint32_t>(-Header(block)->area);
  pool.bytes_in_use += area + 64;
  PoolTrailer& trailer = *Trailer(Header(block)->own_trailer);
  trailer.source_line = source_line;
  trailer.guard = kPoolGuard;
  PoolHeader& head = *Header(block);
  head.guard = kPoolGuard;
  sdk::crt::memset(rex::GuestAddressOf(head.source_file), 0, sizeof(head.source_file));
  if (source_file != 0) sdk::crt::strncpy(rex::GuestAddressOf(head.source_file), source_file, 15);
  if (mode == 1) trailer.flags |= kPoolFlagEndMode;
  return block + kFrame;
}

void PoolFreeWord(rex::be<uint32_t>& word) {
  if (word == 0) return;
  PoolFree(word);
  word = 0u;
}

void PoolFree(uint32_t pointer) {
  SystemWorkListRelease(SystemWorkBlock(), pointer);
  if (pointer == 0) return;
  const uint32_t block = pointer - kFrame;
  if (!IsBlockInUse(block)) {
    rex::log::Cpu().error("PoolFree: 0x{:08X} is not a block in use of the memory pool; nothing is freed", pointer);
    return;
  }
  PoolState& pool = *gPoolState;
  pool.live_blocks -= 1;
  if ((Trailer(Header(block)->own_trailer)->flags & kPoolFlagEndMode) == 0) pool.statistic -= 1;
  if (pool.live_blocks < 0) {
    pool.live_blocks = 0;
    return;
  }
  uint32_t header = block;
  Header(header)->area = -Header(header)->area;
  PreparedBlocksForget(pointer, static_cast<uint32_t>(Header(header)->area));
  pool.bytes_in_use -= static_cast<uint32_t>(Header(header)->area);
  if (const uint32_t previous = Header(header)->previous_trailer; previous != 0) {
    const uint32_t before = Trailer(previous)->own_header;
    if (Header(before)->area > 0) {
      Header(before)->area += Header(header)->area + 64;
      Frame(before, Header(header)->own_trailer);
      pool.bytes_in_use -= 64;
      header = before;
    }
  }
  const uint32_t after = Trailer(Header(header)->own_trailer)->next_header;
  if (after != 0 && Header(after)->area > 0) {
    Header(header)->area += Header(after)->area + 64;
    Frame(header, Header(after)->own_trailer);
    pool.bytes_in_use -= 64;
  }
}

uint32_t PoolBlockSize(uint32_t pointer) {
  if (pointer < kFrame || gPoolState->first_header == 0 || !IsBlockInUse(pointer - kFrame)) return 0;
  return static_cast<uint32_t>(-Header(pointer - kFrame)->area);
}

uint32_t PoolAllocTagged(uint32_t size, int32_t mode, const char* source_file, uint32_t source_line) {
  rex::GuestLocal<char[sizeof(PoolHeader::source_file)]> tag;
  rex::WriteGuestString(tag.address(), source_file, sizeof(PoolHeader::source_file));
  return PoolAlloc(size, mode, tag.address(), source_line);
}

PoolExtent PoolBlockAround(uint32_t address) {
  const PoolState& pool = *gPoolState;
  if (pool.first_header == 0 || address < pool.first_header || address >= pool.last_trailer) return {};
  // The chain runs in address order: walk it to the block whose frames enclose
  // the address. Only blocks handed out carry guards (the free rest of a split
  // has none), so the walk trusts the links alone, each one forward.
  uint32_t header = pool.first_header;
  while (header != 0 && header < pool.last_trailer) {
    const uint32_t trailer = Header(header)->own_trailer;
    if (trailer <= header) return {};
    if (address < trailer + kFrame) {
      if (address < header + kFrame || address >= trailer || !IsBlockInUse(header)) return {};
      return {header + kFrame, trailer - (header + kFrame)};
    }
    const uint32_t next = Trailer(trailer)->next_header;
    if (next <= header) return {};
    header = next;
  }
  return {};
}

REX_FUNC(PoolCreate);
REX_FUNC(PoolReset);
REX_FUNC(PoolAlloc);
REX_FUNC(PoolFree);
