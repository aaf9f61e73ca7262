/*
 * Keeps the last reported code in a guest record and passes non-zero codes to the callback
 * installed there.
 */
#include "media/base/error_record.h"

#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

void MediaErrorRecordSet(uint32_t record, uint32_t callback, uint32_t user) {
  auto* view = rex::GuestPtr<MediaErrorRecord>(record);
  view->callback = callback;
  view->user = user;
}

uint32_t MediaErrorRecordNotify(uint32_t record, uint32_t code) {
  auto* view = rex::GuestPtr<MediaErrorRecord>(record);
  // Stored before the call, so a callback that reads the record already finds the new code.
  view->last_code = code;
  if (code != 0 && view->callback != 0) rex::GuestCall(view->callback, static_cast<uint32_t>(view->user), code);
  return code;
}

REX_FUNC(MediaErrorRecordSet);
REX_FUNC(MediaErrorRecordNotify);
