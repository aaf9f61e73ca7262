// The transfer table's set-up and finish, and the report routines of the
// transfer objects.
#include "media/base/guest_record.h"
#include "media/base/media_player_errors.h"
#include "media/base/media_string.h"
#include "media/os/player_lock.h"
#include "media/read_stream/transfer.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/format.h"

REX_GLOBAL(MediaTransferTable, gMediaTransferTable);

namespace {

// Clears the transfer records only; the use count and the hooks of the table are not touched.
void ClearTransfers() {
  for (MediaTransfer& transfer : gMediaTransferTable->transfers) media::ClearRecord(transfer);
}

}  // namespace

void MediaTransferTableInit() {
  MediaTransferTable& table = *gMediaTransferTable;
  // Only the first user sets the table up; later ones are just counted. After two inits the first
  // finish lowers the count to 1, and the second tears the table down.
  if (table.use_count == 0) {
    MediaPlayerLockInit();
    ClearTransfers();
    MediaTransferSetReportHook(0, 0);
  }
  table.use_count = table.use_count + 1;
}

void MediaTransferTableFinish() {
  MediaTransferTable& table = *gMediaTransferTable;
  // A finish without a matching init changes nothing.
  if (table.use_count <= 0) return;
  table.use_count = table.use_count - 1;
  if (table.use_count != 0) return;
  for (MediaTransfer& transfer : table.transfers) {
    // Destroying stops each bound stream, which the plain clearing below would not do.
    if (transfer.in_use == 1) MediaTransferDestroy(rex::GuestAddressOf(&transfer));
  }
  ClearTransfers();
  MediaTransferSetReportHook(0, 0);
  // Comes last because destroying the transfers takes the player lock.
  MediaPlayerLockFinish();
}

void MediaTransferSetReportHook(uint32_t function, uint32_t user) {
  gMediaTransferTable->report_hook = function;
  gMediaTransferTable->report_user = function != 0 ? user : 0;
}

void MediaTransferReport(uint32_t format, uint32_t argument) {
  // All reports share this one buffer, so a hook that wants to keep the text must copy it before
  // the next report.
  const uint32_t message = rex::GuestAddressOf(&gMediaTransferTable->message[0]);
  sdk::crt::GuestArgumentList list(argument);
  MediaVsnprintf(message, kMediaTransferMessageSize, format, list.address());
  if (const uint32_t hook = gMediaTransferTable->report_hook; hook != 0) {
    rex::GuestCall(hook, static_cast<uint32_t>(gMediaTransferTable->report_user), message);
  }
}

void MediaTransferReportRelay(uint32_t /*user*/, uint32_t message) { MediaPlayerError(message); }

namespace media {

void TransferReport(const char* text) {
  rex::GuestStackAllocation format(4);
  // The text travels as the argument of "%s", so a percent sign in it is printed and not read as a
  // format. Both guest copies live only until this function returns.
  rex::WriteGuestString(format.address(), "%s", 4);
  const uint32_t size = static_cast<uint32_t>(std::char_traits<char>::length(text) + 1);
  rex::GuestStackAllocation argument(size);
  rex::WriteGuestString(argument.address(), text, size);
  MediaTransferReport(format.address(), argument.address());
}

}  // namespace media

REX_FUNC(MediaTransferTableInit);
REX_FUNC(MediaTransferTableFinish);
REX_FUNC(MediaTransferSetReportHook);
REX_FUNC(MediaTransferReport);
REX_FUNC(MediaTransferReportRelay);
