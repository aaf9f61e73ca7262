/*
 * Completes guest request records and reports their outcome; the status word tells both sides
 * whether the request still runs.
 */
#include "sdk/sys/overlapped.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/threads.h"

namespace sdk::sys {
namespace {
XOverlapped* Record(uint32_t overlapped) { return rex::GuestPtr<XOverlapped>(overlapped); }
}  // namespace

void CompleteOverlapped(uint32_t overlapped, uint32_t status, uint32_t result) {
  XOverlapped* record = Record(overlapped);
  record->result = result;
  record->extended_error = status;
  record->status = status;
  // The event comes last, so a thread it wakes finds the result and status already stored.
  if (record->event != 0) SysSetEvent(record->event);
}

uint32_t SysGetOverlappedResultXam(uint32_t overlapped, uint32_t result_address, uint32_t wait) {
  XOverlapped* record = Record(overlapped);
  if (record->status == kErrorIoPending) {
    // Without an event there is nothing to wait on, so kErrorIoIncomplete is returned even when
    // the caller asked to wait.
    if (wait == 0 || record->event == 0) return kErrorIoIncomplete;
    SysWaitForSingleObject(record->event, kWaitForever);
  }
  if (result_address != 0) rex::Store<uint32_t>(result_address, record->result);
  return record->status;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysGetOverlappedResultXam);
