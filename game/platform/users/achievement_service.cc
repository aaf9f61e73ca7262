/*
 * Turns an award request into a worker thread that writes the achievement and waits for the result
 * there, away from the caller. The service's vector holds the record of each worker still to be
 * reaped; a worker clears the job word in its record when it is done, and the frame update looks
 * at that word to decide which threads to close. The count, details buffer and callback are
 * globals shared with the workers, so the count has to be set before a completion award can
 * happen. Shutdown ends the workers before it frees the buffer.
 */
#include "game/platform/users/achievement_service.h"

#include <atomic>
#include <mutex>

#include "game/core/memory/mem_heap.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/system_object.h"
#include "game/platform/users/signin_hooks.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/enumerators.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/network.h"
#include "sdk/sys/overlapped.h"
#include "sdk/sys/system_info.h"
#include "sdk/sys/threads.h"
#include "sdk/sys/xam.h"

namespace sys = sdk::sys;

REX_GLOBAL(rex::be<int32_t>, gAchievementCount);
REX_GLOBAL(rex::be<uint32_t>, gAchievementDetails);
REX_GLOBAL(rex::be<uint32_t>, gAchievementCallback);
REX_GLOBAL(rex::be<int32_t>, gActiveUserWord);

// The worker thread's entry: runs the record's job, then clears the job word.
void AchievementThreadEntry(uint32_t record);
REX_FUNC(AchievementThreadEntry);
REX_FUNC(AchievementAwardJob);

namespace {

constexpr uint32_t kWaitForever = 0xFFFFFFFF;
constexpr int32_t kNoActiveUser = -1;
constexpr uint32_t kDetailFlags = 1;

// Award jobs share the details buffer and the completion check, so they run one at a time.
std::mutex& AwardJobs() {
  // The language runs this initialisation once, even when two workers arrive together.
  static std::mutex jobs;
  return jobs;
}

AchievementService* AchievementServiceAt(uint32_t service) { return rex::GuestPtr<AchievementService>(service); }
AchievementThreadRecord* Record(uint32_t record) { return rex::GuestPtr<AchievementThreadRecord>(record); }

// The worker clears the job word as its last action while the frame loop reads
// it; only its being 0 or not matters, which byte order does not change.
std::atomic_ref<uint32_t> JobWord(uint32_t record) {
  return std::atomic_ref<uint32_t>(*rex::GuestPtr<uint32_t>(record + offsetof(AchievementThreadRecord, function)));
}

int32_t ActiveUser() { return SigninActiveUser(); }

// Runs `function` (argument) on a suspended worker bound to `processor`, then lets it go.
bool AchievementThreadStart(uint32_t record, uint32_t function, uint32_t argument, uint32_t processor) {
  AchievementThreadRecord* r = Record(record);
  // The record is filled before the thread exists, since the thread reads its job and argument
  // from it.
  r->function = function;
  r->argument = argument;
  // Created suspended so that the handle is recorded and the processor set before the job can run.
  const uint32_t handle = sys::SysCreateThread(0, 0, rex::GuestAddressOfFunction<&AchievementThreadEntry>(), record,
                                               sys::kCreateSuspended, 0);
  // The record stays with the caller, which has to free it.
  if (handle == 0) return false;
  r->handle = handle;
  sys::SysSetThreadProcessor(handle, processor);
  sys::SysResumeThread(handle);
  return true;
}

// Ends the workers whose job is done (every worker when `all`, waiting for
// those still running): waits for the thread, closes its handle and frees its
// record. The others keep their order.
void Reap(uint32_t service, bool all) {
  const uint32_t threads = rex::GuestAddressOf(&AchievementServiceAt(service)->threads);
  uint32_t at = AchievementServiceAt(service)->threads.begin;
  // The end is read afresh each round because an erase shortens the vector, and the position moves
  // on only past a worker that is kept. With A done, B running and C done, A is erased and B
  // slides into its place, B is stepped over, and C is erased, which leaves B.
  while (at != AchievementServiceAt(service)->threads.end) {
    const uint32_t record = rex::Load<uint32_t>(at);
    // The acquire load pairs with the release store in AchievementThreadEntry, so a 0 seen here
    // means that the job's own writes are visible too.
    if (!all && JobWord(record).load(std::memory_order_acquire) != 0) {
      at += sizeof(uint32_t);
      continue;
    }
    // A cleared job word does not yet mean an ended thread, so even a finished worker is waited
    // for before its handle and record go.
    sys::SysWaitForSingleObject(Record(record)->handle, kWaitForever);
    sys::SysCloseHandle(Record(record)->handle);
    MemHeapFree(record);
    GuestVectorErase(threads, at, sizeof(uint32_t));
  }
}

}  // namespace

void AchievementThreadEntry(uint32_t record) {
  const uint32_t function = Record(record)->function;
  if (function != 0) rex::GuestCall(function, uint32_t{Record(record)->argument});
  // Nothing may touch the record after this store: once the word is 0, the frame loop is free to
  // reap the worker and free the record.
  JobWord(record).store(0, std::memory_order_release);
}

uint32_t AchievementServiceDelete(uint32_t service, uint32_t flags) {
  return DeletingDestructor(service, flags, AchievementServiceDestroy);
}
REX_FUNC(AchievementServiceDelete);
REX_FUNC(AchievementServiceStart);
REX_FUNC(AchievementServiceNoOperation);
REX_FUNC(AchievementServiceGetStatus);
REX_FUNC(AchievementServiceSetCount);
REX_FUNC(AchievementServiceUpdate);
REX_FUNC(AchievementServiceShutdown);
REX_FUNC(AchievementServiceAward);
REX_FUNC(AchievementServiceGetLanguage);
REX_FUNC(AchievementServiceSetCallback);

REX_GLOBAL(rex::OperationTable<11>, gAchievementServiceTable);

uint32_t AchievementServiceConstruct(uint32_t service) {
  AchievementService* s = AchievementServiceAt(service);
  // The position in this list is the slot number and must match the header's constants:
  // AchievementServiceAward stands seventh and is slot 6.
  s->table =
      rex::FillOperationTable<&AchievementServiceDelete, &AchievementServiceStart, &AchievementServiceNoOperation,
                              &AchievementServiceSetCount, &AchievementServiceUpdate, &AchievementServiceShutdown,
                              &AchievementServiceAward, &AchievementServiceNoOperation, &AchievementServiceGetStatus,
                              &AchievementServiceGetLanguage, &AchievementServiceSetCallback>(gAchievementServiceTable);
  GuestVectorInit(rex::GuestAddressOf(&s->threads));
  return service;
}

uint32_t AchievementServiceStart(uint32_t /*service*/) {
  // A negative result is a failure and leaves gActiveUserWord as it was.
  if (sys::SysNetStartup() < 0) return 0;
  *gActiveUserWord = kNoActiveUser;
  return 1;
}

// The buffer is sized from the count, so 50 achievements take 50 * 500 = 25000 bytes; a count of 0
// or less leaves no buffer and is not an error.
uint32_t AchievementServiceSetCount(uint32_t /*service*/, int32_t count) {
  if (*gAchievementDetails != 0) MemHeapFree(*gAchievementDetails);
  *gAchievementCount = count;
  *gAchievementDetails = count > 0 ? MemAlloc(static_cast<uint32_t>(count) * kAchievementDetailsBytes) : 0;
  // The call still succeeds: without a buffer AchievementCountUnearned answers 0, not the 1 that
  // the completion award needs.
  if (count > 0 && *gAchievementDetails == 0) {
    rex::log::Core().error("no room for the details of {} achievements; the completion award is off", count);
  }
  return 1;
}

uint32_t AchievementServiceUpdate(uint32_t service, uint32_t /*flag*/) {
  *gActiveUserWord = ActiveUser();
  // Passing false keeps the frame from waiting on a worker whose job still runs.
  Reap(service, false);
  return 1;
}

uint32_t AchievementServiceShutdown(uint32_t service) {
  // A worker may be filling the details buffer, so the workers are ended before it is freed.
  Reap(service, true);
  // The address is set to 0 after the free, so that a second shutdown or a later
  // AchievementServiceSetCount does not free it again.
  if (*gAchievementDetails != 0) {
    MemHeapFree(*gAchievementDetails);
    *gAchievementDetails = 0;
  }
  return 1;
}

uint32_t AchievementServiceAward(uint32_t service, uint32_t id) {
  // This only spares a pointless thread; the job asks again, because the active user can change
  // before it runs.
  if (ActiveUser() == kNoActiveUser) return 0;
  const uint32_t record = MemAlloc(sizeof(AchievementThreadRecord));
  if (record == 0) {
    rex::log::Core().error("achievement {} is not awarded: no room for its worker", id);
    return 0;
  }
  Record(record)->handle = kAchievementNoThread;
  Record(record)->function = 0;
  Record(record)->argument = 0;
  if (!AchievementThreadStart(record, rex::GuestAddressOfFunction<&AchievementAwardJob>(), id,
                              kAchievementWorkerProcessor)) {
    rex::log::Core().error("achievement {} is not awarded: its worker thread cannot start", id);
    // No thread took over the record, so it is still this function's to free.
    MemHeapFree(record);
    return 0;
  }
  // The append takes its element by guest address, so the record's address goes through a
  // guest-side temporary.
  rex::GuestLocal<rex::be<uint32_t>> element;
  *element = record;
  if (!GuestVectorAppend(rex::GuestAddressOf(&AchievementServiceAt(service)->threads), element.address(),
                         sizeof(uint32_t))) {
    // Nothing would reap this worker, so it is waited for here.
    sys::SysWaitForSingleObject(Record(record)->handle, kWaitForever);
    sys::SysCloseHandle(Record(record)->handle);
    MemHeapFree(record);
  }
  // Reports that a worker ran or is running, not that the achievement was stored; this holds after
  // a failed append as well.
  return 1;
}

uint32_t AchievementServiceGetLanguage(uint32_t /*service*/) { return sys::SysGetLanguage(); }

// One callback is kept for all services; a new one replaces it and 0 turns the call off.
uint32_t AchievementServiceSetCallback(uint32_t /*service*/, uint32_t function) {
  *gAchievementCallback = function;
  return 1;
}

uint32_t AchievementServiceNoOperation(uint32_t /*service*/) { return 0; }

uint32_t AchievementServiceGetStatus(uint32_t /*service*/) { return kAchievementReady; }

void AchievementServiceDestroy(uint32_t service) {
  // Frees the list alone, not the threads or records it names, so AchievementServiceShutdown has
  // to come first.
  GuestVectorFree(rex::GuestAddressOf(&AchievementServiceAt(service)->threads));
  AchievementServiceAt(service)->table = PlatformObjectTable();
}

void AchievementAwardJob(uint32_t id) {
  bool completed = false;
  {
    std::lock_guard jobs(AwardJobs());
    const int32_t user = ActiveUser();
    if (user == kNoActiveUser || !SigninIsUserSignedIn(user)) return;
    // An award that was not stored cannot complete the set, so the job ends without counting.
    if (AchievementWriteSync(user, id) == 0) return;
    // With fewer than two achievements there is no other award that could lead to the completion
    // one.
    if (*gAchievementCount < 2) return;
    // Counted after the write above, so this award is included: with 10 achievements and 9 earned
    // the count is 1 and the completion achievement is written. Once that is earned too the count
    // is 0, so a repeated award does not complete again. The callback depends on the second write
    // having succeeded.
    completed = AchievementCountUnearned(user) == 1 && AchievementWriteSync(user, kAchievementCompletion) != 0;
  }
  // The callback runs outside the job lock, so that it may award again.
  if (completed && *gAchievementCallback != 0) rex::GuestCall(uint32_t{*gAchievementCallback}, kAchievementCompletion);
}

uint32_t AchievementWriteSync(int32_t user, uint32_t id) {
  const uint32_t event = sys::SysCreateEvent(0, 0, 0, 0);
  rex::GuestLocal<sys::AchievementWrite> write;
  write->user = static_cast<uint32_t>(user);
  write->id = id;
  // The request and this block are locals, so the function must not return while the write runs;
  // the waiting result call below sees to that.
  rex::GuestLocal<sys::XOverlapped> overlapped;
  overlapped->event = event;
  uint32_t stored = 0;
  // The write is asynchronous, so kErrorIoPending is the one answer that counts as a start; any
  // other is logged and the result stays 0.
  const uint32_t started = sys::SysXamRequestA(1, write.address(), overlapped.address());
  if (started != sys::kErrorIoPending) {
    rex::log::Core().error("the write of achievement {} for user {} did not start (error {})", id, user, started);
  } else if (const uint32_t status = sys::SysGetOverlappedResultXam(overlapped.address(), 0, 1); status != 0) {
    rex::log::Core().error("the write of achievement {} for user {} failed (error {})", id, user, status);
  } else {
    stored = 1;
  }
  // Reached on every path, so the event is closed whether or not the write started.
  sys::SysCloseHandle(event);
  return stored;
}

uint32_t AchievementCountUnearned(int32_t user) {
  const int32_t count = *gAchievementCount;
  const uint32_t details = *gAchievementDetails;
  // Answering 0 here keeps the completion award off.
  if (count <= 0 || details == 0) return 0;
  rex::GuestLocal<rex::be<uint32_t>> size;
  rex::GuestLocal<rex::be<uint32_t>> handle;
  if (sys::SysUserCreateAchievementEnumerator(0, static_cast<uint32_t>(user), 0, kDetailFlags, 0,
                                              static_cast<uint32_t>(count), size.address(), handle.address()) != 0) {
    return 0;
  }
  rex::GuestLocal<rex::be<uint32_t>> items;
  uint32_t unearned = 0;
  // Without an overlapped block the call finishes before it returns, so the items can be read at
  // once. If it fails, the answer stays 0.
  if (sys::SysEnumerate(*handle, details, static_cast<uint32_t>(count) * kAchievementDetailsBytes, items.address(),
                        0) == 0) {
    // Starts from the number of records returned, not from the title's count, and takes off each
    // earned one: 12 returned with 11 earned gives 1.
    unearned = *items;
    const auto* records = rex::GuestPtr<sys::AchievementDetails>(details);
    for (uint32_t k = 0; k < *items; ++k) {
      if ((records[k].flags & sys::kAchievementEarned) != 0) --unearned;
    }
  }
  sys::SysCloseHandle(*handle);
  return unearned;
}
