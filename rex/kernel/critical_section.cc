#include "rex/kernel/critical_section.h"

#include <atomic>
#include <cstring>

#include "rex/base/fatal.h"
#include "rex/cpu/ppc_context.h"
#include "rex/memory/guest_access.h"

namespace rex::kernel {
namespace {

// Lock word values as they lie in guest memory (big-endian images of 0, 1, 2).
constexpr uint32_t kFree = 0;
constexpr uint32_t kHeld = ToGuestBits<uint32_t>(1);
constexpr uint32_t kContended = ToGuestBits<uint32_t>(2);

CriticalSectionRecord& RecordAt(uint32_t record) {
  if (record == 0 || (record & 3) != 0) Fatal("critical section at 0x{:08X} is not a 4-byte aligned record", record);
  return *GuestPtr<CriticalSectionRecord>(record);
}

std::atomic_ref<uint32_t> LockWord(CriticalSectionRecord& section) {
  return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(&section.lock_word));
}

std::atomic_ref<uint32_t> OwnerWord(CriticalSectionRecord& section) {
  return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(&section.owner_thread));
}

uint32_t Owner(CriticalSectionRecord& section) {
  return FromGuestBits<uint32_t>(OwnerWord(section).load(std::memory_order_relaxed));
}

void TakeOwnership(CriticalSectionRecord& section, uint32_t thread) {
  OwnerWord(section).store(ToGuestBits(thread), std::memory_order_relaxed);
  section.recursion_count = 1;
}

}  // namespace

void InitializeCriticalSection(uint32_t record, uint32_t spin_count) {
  CriticalSectionRecord& section = RecordAt(record);
  section = CriticalSectionRecord{};
  section.initialised = 1;
  section.spin_count = spin_count;
}

void EnterCriticalSection(uint32_t record) {
  CriticalSectionRecord& section = RecordAt(record);
  const uint32_t me = CurrentThreadId();
  if (Owner(section) == me) {
    section.recursion_count += 1;
    return;
  }
  auto word = LockWord(section);
  uint32_t state = kFree;
  if (!word.compare_exchange_strong(state, kHeld, std::memory_order_acquire)) {
    if (state != kContended) state = word.exchange(kContended, std::memory_order_acquire);
    while (state != kFree) {
      word.wait(kContended, std::memory_order_relaxed);
      state = word.exchange(kContended, std::memory_order_acquire);
    }
  }
  TakeOwnership(section, me);
}

bool TryEnterCriticalSection(uint32_t record) {
  CriticalSectionRecord& section = RecordAt(record);
  const uint32_t me = CurrentThreadId();
  if (Owner(section) == me) {
    section.recursion_count += 1;
    return true;
  }
  uint32_t state = kFree;
  if (!LockWord(section).compare_exchange_strong(state, kHeld, std::memory_order_acquire)) return false;
  TakeOwnership(section, me);
  return true;
}

void LeaveCriticalSection(uint32_t record) {
  CriticalSectionRecord& section = RecordAt(record);
  const uint32_t me = CurrentThreadId();
  const uint32_t owner = Owner(section);
  if (owner != me) {
    Fatal("thread {} left critical section 0x{:08X}, which thread {} holds", me, record, owner);
  }
  if (section.recursion_count -= 1; section.recursion_count != 0) return;
  OwnerWord(section).store(0, std::memory_order_relaxed);
  auto word = LockWord(section);
  if (word.exchange(kFree, std::memory_order_release) == kContended) word.notify_one();
}

bool OwnsCriticalSection(uint32_t record) { return Owner(RecordAt(record)) == CurrentThreadId(); }

}  // namespace rex::kernel
