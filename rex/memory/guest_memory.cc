/*
 * Reserves the guest address space as one inaccessible mapping and opens or closes pages in it on
 * request. Allocate takes a range from an arena's free map, records it and commits it; Free
 * decommits it and merges the range back. One mutex guards the page flags, the free maps and the
 * allocation map, and it is not held while Commit or Decommit is called, because both take it
 * through SetCommitted. A signal handler reports faults inside the reservation and then passes
 * every fault on.
 */
#include "rex/memory/guest_memory.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "rex/base/fatal.h"

namespace rex::memory {
namespace {

// Room past 4 GiB so that a multi-byte access at the top guest address still
// lands in the reservation (and faults there) rather than in host memory.
constexpr uint64_t kReservationSize = kGuestSpaceSize + 0x10000;

// The handlers that were installed before ours, kept so that OnMemoryFault can pass the signal on.
struct sigaction g_previous_segv_action;
struct sigaction g_previous_bus_action;

// Names the guest address when the fault lies in the reservation, then hands over to the earlier
// handler in either case. The text is built in a stack buffer and written straight to the
// descriptor, without the logger.
void OnMemoryFault(int signal, siginfo_t* info, void* context) {
  const auto* fault = static_cast<const uint8_t*>(info->si_addr);
  const uint8_t* base = detail::g_guest_base;
  const struct sigaction& previous = signal == SIGBUS ? g_previous_bus_action : g_previous_segv_action;
  if (base != nullptr && fault >= base && fault < base + kReservationSize) {
    char message[160];
    const int length = std::snprintf(message, sizeof(message),
                                     "fatal: guest memory access violation at guest address 0x%08llX "
                                     "(nothing is mapped there)\n",
                                     static_cast<unsigned long long>(fault - base));
    if (length > 0) (void)!::write(STDERR_FILENO, message, static_cast<size_t>(length));
  }
  // SA_SIGINFO tells which of the two handler forms the earlier action holds.
  if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  // An ignored signal also goes on to the default action: returning from here would only run the
  // faulting instruction again.
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    previous.sa_handler(signal);
    return;
  }
  // Re-raise with the default action so the process ends with the signal.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void InstallFaultHandler() {
  struct sigaction action {};
  action.sa_sigaction = OnMemoryFault;
  // SA_ONSTACK runs the handler on the thread's alternate signal stack if it has one, which is
  // needed to report a fault caused by an exhausted stack.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &g_previous_segv_action);
  sigaction(SIGBUS, &action, &g_previous_bus_action);
}

uint8_t* Reserve() {
  void* base = mmap(nullptr, kReservationSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) Fatal("cannot reserve 4 GiB of guest address space: {}", std::strerror(errno));
  return static_cast<uint8_t*>(base);
}

bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Works in 64 bits because the result can be 4 GiB itself: 0xFFFFF001 rounds up to 0x100000000.
uint64_t PageAlignUp(uint64_t value) { return (value + kPageSize - 1) & ~uint64_t{kPageSize - 1}; }

// Reserving before ordinary static initialisers lets every static object use guest memory.
struct EarlyReservation {
  EarlyReservation() { GuestMemory::Instance(); }
} g_early_reservation __attribute__((init_priority(101)));

}  // namespace

namespace detail {
// This null is a constant initialiser, in place before any constructor runs, so it does not
// overwrite the base that the early reservation stores.
uint8_t* g_guest_base = nullptr;
}  // namespace detail

GuestMemory& GuestMemory::Instance() {
  // Never destroyed: guest threads may still run while static objects are torn down.
  static GuestMemory* const instance = new GuestMemory();
  return *instance;
}

GuestMemory::GuestMemory()
    : base_(Reserve()),
      committed_pages_(kGuestSpaceSize / kPageSize, false),
      arenas_{{kHeapArena, {}}, {kStackArena, {}}, {kPhysicalArena, {}}} {
  // Each arena starts as a single free range; the heap's is 0x10000000 with size 0x60000000.
  for (ArenaState& arena : arenas_) arena.free.emplace(arena.range.begin, arena.range.end - arena.range.begin);
  detail::g_guest_base = base_;
  InstallFaultHandler();
}

// The address must be page-aligned, but the size is rounded up: 0x1001 bytes commit two pages.
// Pages that are committed already keep their contents.
void GuestMemory::Commit(uint32_t address, uint32_t size) {
  if (size == 0) return;
  if (address % kPageSize != 0 || uint64_t{address} + size > kGuestSpaceSize) {
    Fatal("guest commit of 0x{:X} bytes at 0x{:08X} is not a page-aligned range", size, address);
  }
  const uint64_t length = PageAlignUp(size);
  if (mprotect(base_ + address, length, PROT_READ | PROT_WRITE) != 0) {
    Fatal("cannot commit guest range 0x{:08X}+0x{:X}: {}", address, length, std::strerror(errno));
  }
  // The flags follow the protection change, so IsCommitted does not report pages that are still
  // inaccessible.
  SetCommitted(address, static_cast<uint32_t>(length), true);
}

void GuestMemory::Decommit(uint32_t address, uint32_t size) {
  if (size == 0) return;
  if (address % kPageSize != 0 || uint64_t{address} + size > kGuestSpaceSize) {
    Fatal("guest decommit of 0x{:X} bytes at 0x{:08X} is not a page-aligned range", size, address);
  }
  const uint64_t length = PageAlignUp(size);
  // Mapping fresh inaccessible pages over the range drops its contents.
  if (mmap(base_ + address, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0) ==
      MAP_FAILED) {
    Fatal("cannot decommit guest range 0x{:08X}+0x{:X}: {}", address, length, std::strerror(errno));
  }
  SetCommitted(address, static_cast<uint32_t>(length), false);
}

// Takes the mutex, which is not recursive, so a caller must not hold it. The size must be whole
// pages; both callers pass a rounded length.
void GuestMemory::SetCommitted(uint32_t address, uint32_t size, bool committed) {
  std::lock_guard lock(mutex_);
  for (uint64_t page = address / kPageSize; page < (uint64_t{address} + size) / kPageSize; ++page) {
    committed_pages_[page] = committed;
  }
}

// True only when every page the range touches is committed. Two bytes at 0x1FFF end at 0x2001, so
// pages 1 and 2 are checked.
bool GuestMemory::IsCommitted(uint32_t address, uint32_t size) const {
  if (size == 0) return true;
  const uint64_t end = uint64_t{address} + size;
  if (end > kGuestSpaceSize) return false;
  std::lock_guard lock(mutex_);
  for (uint64_t page = address / kPageSize; page < PageAlignUp(end) / kPageSize; ++page) {
    if (!committed_pages_[page]) return false;
  }
  return true;
}

// The enum value is the index, so the constructor must list the arenas in the order of Arena's
// enumerators.
GuestMemory::ArenaState& GuestMemory::StateOf(Arena arena) { return arenas_[static_cast<int>(arena)]; }

// First fit by address. The search and the bookkeeping happen under the lock; the pages are
// committed after it is released, when the range has already left the free map and no other thread
// can be given it.
uint32_t GuestMemory::Allocate(Arena arena, uint32_t size, uint32_t alignment) {
  if (!IsPowerOfTwo(alignment)) Fatal("guest allocation alignment 0x{:X} is not a power of two", alignment);
  if (alignment < kPageSize) alignment = kPageSize;
  const uint64_t length = PageAlignUp(size == 0 ? 1 : size);
  uint32_t found = 0;
  {
    std::lock_guard lock(mutex_);
    ArenaState& state = StateOf(arena);
    for (auto it = state.free.begin(); it != state.free.end(); ++it) {
      // Alignment can leave a gap in front: in a free range from 0x10001000, alignment 0x10000
      // gives 0x10010000, and the 0xF000 bytes before it stay free.
      const uint64_t start = (uint64_t{it->first} + alignment - 1) & ~uint64_t{alignment - 1};
      const uint64_t range_end = uint64_t{it->first} + it->second;
      if (start + length > range_end) continue;
      const uint32_t range_start = it->first;
      // The old range goes first, since the front piece may reuse its key and emplace does not
      // replace an existing key.
      state.free.erase(it);
      if (start > range_start) state.free.emplace(range_start, static_cast<uint32_t>(start - range_start));
      if (start + length < range_end) {
        state.free.emplace(static_cast<uint32_t>(start + length), static_cast<uint32_t>(range_end - start - length));
      }
      found = static_cast<uint32_t>(start);
      allocations_.emplace(found, static_cast<uint32_t>(length));
      break;
    }
  }
  // Zero can stand for "no room" because no arena begins at address 0.
  if (found != 0) Commit(found, static_cast<uint32_t>(length));
  return found;
}

void GuestMemory::Free(uint32_t address) {
  uint32_t length = 0;
  {
    std::lock_guard lock(mutex_);
    auto it = allocations_.find(address);
    // The record is erased below, so freeing a block twice ends here unless its address has been
    // handed out again in between.
    if (it == allocations_.end()) Fatal("guest free of 0x{:08X}, which is no allocated block", address);
    length = it->second;
    allocations_.erase(it);
  }
  // The pages are dropped before the range is free again: a thread that took it
  // in between would have its new block unmapped under it.
  Decommit(address, length);
  std::lock_guard lock(mutex_);
  for (ArenaState& state : arenas_) {
    if (address < state.range.begin || address >= state.range.end) continue;
    uint32_t start = address;
    uint32_t span = length;
    // Merges with the free range on either side, which keeps the map non-adjacent. Freeing
    // 0x10001000+0x1000 between 0x10000000+0x1000 and 0x10002000+0x5FFFE000 restores the whole
    // heap range, 0x10000000+0x60000000.
    auto next = state.free.lower_bound(address);
    if (next != state.free.end() && next->first == address + length) {
      span += next->second;
      // erase returns the range after the merged one, so the step back below still finds the range
      // before the block.
      next = state.free.erase(next);
    }
    if (next != state.free.begin()) {
      auto previous = std::prev(next);
      if (previous->first + previous->second == address) {
        start = previous->first;
        span += previous->second;
        state.free.erase(previous);
      }
    }
    state.free.emplace(start, span);
  }
}

uint32_t GuestMemory::AllocationSize(uint32_t address) const {
  std::lock_guard lock(mutex_);
  auto it = allocations_.find(address);
  return it == allocations_.end() ? 0 : it->second;
}

// The extra room that is reserved past 4 GiB does not count as guest memory.
bool GuestMemory::Contains(const void* host) const {
  const auto* pointer = static_cast<const uint8_t*>(host);
  return pointer >= base_ && pointer < base_ + kGuestSpaceSize;
}

uint32_t GuestMemory::ToGuest(const void* host) const {
  if (!Contains(host)) Fatal("host pointer {} is not inside guest memory", host);
  return static_cast<uint32_t>(static_cast<const uint8_t*>(host) - base_);
}

}  // namespace rex::memory
