// Guest critical sections: 28-byte records in guest memory, re-entrant, with
// the owning thread recorded. The lock's whole state lives in the record, so an
// all-zero record is a free lock and clearing a record discards it; contended
// waits park on the record's lock word.
//
// Record layout (big-endian words):
//   +0  initialised marker (1 once initialised)
//   +4  spin count
//   +8  lock word: 0 free, 1 held, 2 held with waiters
//   +12 recursion count
//   +16 owning thread id (0 when free)
//   +20 two reserved words
//
// Entering and leaving are inline: without contention each is one owner check
// and one atomic operation on the lock word, comparing words as they lie in
// guest memory; waiting and waking are out of line.
#pragma once

#include <atomic>
#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/cpu/ppc_context.h"
#include "rex/memory/guest_access.h"

namespace rex::kernel {

struct CriticalSectionRecord {
  be<uint32_t> initialised;
  be<uint32_t> spin_count;
  be<uint32_t> lock_word;
  be<uint32_t> recursion_count;
  be<uint32_t> owner_thread;
  be<uint32_t> reserved[2];
};
REX_CHECK_SIZE(CriticalSectionRecord, 28);

inline constexpr uint32_t kCriticalSectionSize = sizeof(CriticalSectionRecord);

namespace detail {

// Lock word values as they lie in guest memory (big-endian images of 0, 1, 2).
inline constexpr uint32_t kFree = 0;
inline constexpr uint32_t kHeld = ToGuestBits<uint32_t>(1);
inline constexpr uint32_t kContended = ToGuestBits<uint32_t>(2);

[[noreturn]] void BadRecord(uint32_t record);
[[noreturn]] void LeftWithoutOwning(const CriticalSectionRecord& section, uint32_t thread, uint32_t owner);
// Waits for a held lock after a failed attempt that found it in `state`.
void WaitForLock(CriticalSectionRecord& section, uint32_t state);
void WakeWaiter(CriticalSectionRecord& section);

// A word of the record as an atomic host word in guest byte order.
inline std::atomic_ref<uint32_t> Word(be<uint32_t>& field) {
  return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(&field));
}

// Re-entry by the owner: true when the calling thread (in guest byte order) held it already.
inline bool ReEnter(CriticalSectionRecord& section, uint32_t me) {
  if (Word(section.owner_thread).load(std::memory_order_relaxed) != me) return false;
  section.recursion_count += 1;
  return true;
}

// One attempt to take a free lock; on failure `state` holds the lock word found.
inline bool TryTake(CriticalSectionRecord& section, uint32_t& state) {
  state = kFree;
  return Word(section.lock_word).compare_exchange_strong(state, kHeld, std::memory_order_acquire);
}

inline void TakeOwnership(CriticalSectionRecord& section, uint32_t me) {
  Word(section.owner_thread).store(me, std::memory_order_relaxed);
  section.recursion_count = 1;
}

}  // namespace detail

// The record at a guest address, which must be a non-zero multiple of 4.
inline CriticalSectionRecord& CriticalSectionAt(uint32_t record) {
  if (record == 0 || (record & 3) != 0) [[unlikely]]
    detail::BadRecord(record);
  return *GuestPtr<CriticalSectionRecord>(record);
}

// The record's guest address must be a multiple of 4.
void InitializeCriticalSection(uint32_t record, uint32_t spin_count = 0);
bool TryEnterCriticalSection(uint32_t record);
// Whether the calling thread holds the section.
bool OwnsCriticalSection(uint32_t record);

// The calling thread's id as a record holds it, for the forms below.
inline uint32_t CurrentOwnerBits() { return ToGuestBits(CurrentThreadId()); }

// Entering and leaving a record already found, by a thread whose id
// (CurrentOwnerBits()) the caller has read once for both.
[[gnu::always_inline]] inline void EnterCriticalSection(CriticalSectionRecord& section, uint32_t me) {
  if (detail::ReEnter(section, me)) return;
  if (uint32_t state; !detail::TryTake(section, state)) [[unlikely]]
    detail::WaitForLock(section, state);
  detail::TakeOwnership(section, me);
}

// Leaving a section the calling thread does not hold is a fatal error.
[[gnu::always_inline]] inline void LeaveCriticalSection(CriticalSectionRecord& section, uint32_t me) {
  auto owner = detail::Word(section.owner_thread);
  const uint32_t owner_bits = owner.load(std::memory_order_relaxed);
  if (owner_bits != me) [[unlikely]]
    detail::LeftWithoutOwning(section, FromGuestBits<uint32_t>(me), FromGuestBits<uint32_t>(owner_bits));
  if (section.recursion_count.raw() != ToGuestBits<uint32_t>(1)) {
    section.recursion_count -= 1;
    return;
  }
  section.recursion_count = 0;
  owner.store(0, std::memory_order_relaxed);
  if (detail::Word(section.lock_word).exchange(detail::kFree, std::memory_order_release) == detail::kContended)
      [[unlikely]] {
    detail::WakeWaiter(section);
  }
}

[[gnu::always_inline]] inline void EnterCriticalSection(uint32_t record) {
  EnterCriticalSection(CriticalSectionAt(record), CurrentOwnerBits());
}

[[gnu::always_inline]] inline void LeaveCriticalSection(uint32_t record) {
  LeaveCriticalSection(CriticalSectionAt(record), CurrentOwnerBits());
}

}  // namespace rex::kernel
