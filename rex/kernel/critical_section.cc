/*
 * Holds the slower paths of the guest critical sections, with their set-up and queries. A thread
 * that fails to take the lock parks in WaitForLock until its exchange finds the word free;
 * WakeWaiter lets one parked thread try again.
 */
#include "rex/kernel/critical_section.h"

#include "rex/base/fatal.h"

namespace rex::kernel {
namespace detail {

void BadRecord(uint32_t record) { Fatal("critical section at 0x{:08X} is not a 4-byte aligned record", record); }

void LeftWithoutOwning(const CriticalSectionRecord& section, uint32_t thread, uint32_t owner) {
  Fatal("thread {} left critical section 0x{:08X}, which thread {} holds", thread, GuestAddressOf(&section), owner);
}

void WaitForLock(CriticalSectionRecord& section, uint32_t state) {
  auto word = Word(section.lock_word);
  // The exchange announces a waiter and takes the lock if it was freed meanwhile. A lock taken
  // here stays marked kContended, since other threads may still be parked; at worst the next leave
  // wakes nobody.
  if (state != kContended) state = word.exchange(kContended, std::memory_order_acquire);
  while (state != kFree) {
    word.wait(kContended, std::memory_order_relaxed);
    state = word.exchange(kContended, std::memory_order_acquire);
  }
}

void WakeWaiter(CriticalSectionRecord& section) { Word(section.lock_word).notify_one(); }

}  // namespace detail

void InitializeCriticalSection(uint32_t record, uint32_t spin_count) {
  CriticalSectionRecord& section = CriticalSectionAt(record);
  section = CriticalSectionRecord{};
  section.initialised = 1;
  section.spin_count = spin_count;
}

bool TryEnterCriticalSection(uint32_t record) {
  CriticalSectionRecord& section = CriticalSectionAt(record);
  const uint32_t me = CurrentOwnerBits();
  if (detail::ReEnter(section, me)) return true;
  // Failure returns without marking the word, as this thread will not wait.
  if (uint32_t state; !detail::TryTake(section, state)) return false;
  detail::TakeOwnership(section, me);
  return true;
}

bool OwnsCriticalSection(uint32_t record) {
  return detail::Word(CriticalSectionAt(record).owner_thread).load(std::memory_order_relaxed) == CurrentOwnerBits();
}

}  // namespace rex::kernel
