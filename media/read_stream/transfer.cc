// Transfer objects: creation, the entry ring, stop and destroy, and the
// service step that polls the current stretch, moves on and starts the next.
#include "media/read_stream/transfer.h"
#include "media/base/guest_record.h"
#include "media/buffer/buffer_calls.h"
#include "media/os/player_lock.h"
#include "media/read_stream/media_stream.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using media::TransferAt;

// After this sequence number the count restarts at 0 instead of overflowing.
constexpr int32_t kSequenceLimit = 0x7FFFFFFF;

// The sum of a text's bytes, unsigned, in 32 bits.
uint32_t CheckSum(uint32_t name) {
  uint32_t sum = 0;
  for (uint32_t at = name; rex::Load<uint8_t>(at) != 0; ++at) sum += rex::Load<uint8_t>(at);
  return sum;
}

// On an empty ring this is still a slot, the one the next queued entry will fill, so callers must
// look at count before they treat it as an entry.
MediaTransferEntry& Current(MediaTransfer& record) { return record.entries[record.read_index]; }

// The record of a transfer object, or null after a report naming the operation.
MediaTransfer* Checked(uint32_t transfer, const char* operation) {
  if (transfer != 0) return &TransferAt(transfer);
  media::TransferReport(operation);
  return nullptr;
}

}  // namespace

uint32_t MediaTransferCreate(uint32_t buffer) {
  media::PlayerLockScope hold;
  return MediaTransferBuild(buffer);
}

// Does the work of MediaTransferCreate without taking the lock, so a direct caller should already
// hold it. Returns 0 for a null buffer or a full table.
uint32_t MediaTransferBuild(uint32_t buffer) {
  if (buffer == 0) {
    media::TransferReport("media transfer: creation over a null buffer");
    return 0;
  }
  for (MediaTransfer& record : gMediaTransferTable->transfers) {
    if (record.in_use != 0) continue;
    media::ClearRecord(record);
    record.buffer = buffer;
    record.state = kMediaTransferInactive;
    // The two lanes together are taken as the buffer's size, so no region should be out of the
    // buffer at this moment; its bytes would not be counted.
    record.capacity = media::BufferBytes(buffer, kMediaLaneData) + media::BufferBytes(buffer, kMediaLaneFree);
    // Multiplying first keeps the precision: a capacity of 1024 gives 8192 / 10 = 819.
    record.fill_target = record.capacity * 8 / 10;
    for (MediaTransferEntry& entry : record.entries) entry.state = kMediaEntryQueued;
    record.in_use = 1;
    return rex::GuestAddressOf(&record);
  }
  media::TransferReport("media transfer: all 64 transfer objects are in use");
  return 0;
}

void MediaTransferSetStream(uint32_t transfer, uint32_t stream) { TransferAt(transfer).stream = stream; }

int32_t MediaTransferEnqueue(uint32_t transfer, uint32_t name, uint32_t open_argument, int32_t first_sector,
                             int32_t sectors) {
  media::PlayerLockScope hold;
  return MediaTransferQueueEntry(transfer, name, open_argument, first_sector, sectors);
}

// Returns the entry's sequence number, or -1 for a null argument or a full ring. Like
// MediaTransferBuild, it leaves the locking to its caller.
int32_t MediaTransferQueueEntry(uint32_t transfer, uint32_t name, uint32_t open_argument, int32_t first_sector,
                                int32_t sectors) {
  if (transfer == 0 || name == 0) {
    media::TransferReport("media transfer: queuing with a null object or a null name");
    return -1;
  }
  MediaTransfer& record = TransferAt(transfer);
  if (record.count >= kMediaTransferEntries) return -1;
  const int32_t index = record.write_index;
  // Adding the ring size before the modulo keeps the index from going negative: for slot 0 it
  // gives (0 + 15) % 16 = 15.
  const int32_t previous = record.entries[(index + kMediaTransferEntries - 1) % kMediaTransferEntries].sequence;
  MediaTransferEntry& entry = record.entries[index];
  // Numbers continue from the slot before. In a new object that slot holds 0, so the first entry
  // gets 1.
  entry.sequence = previous == kSequenceLimit ? 0 : previous + 1;
  // Only the address is kept, so the caller must leave the text in place and unchanged until the
  // entry has started, and for as long as the loop flag queues it again.
  entry.name = name;
  entry.check_sum = CheckSum(name);
  entry.open_argument = open_argument;
  entry.first_sector = first_sector;
  entry.sectors = sectors;
  entry.state = kMediaEntryQueued;
  entry.progress = 0;
  record.count = record.count + 1;
  record.write_index = (index + 1) % kMediaTransferEntries;
  // Only a drained transfer is woken. An inactive or failed one takes the entry but stays in its
  // state.
  if (record.state == kMediaTransferIdle) record.state = kMediaTransferRunning;
  return entry.sequence;
}

void MediaTransferClearQueue(uint32_t transfer) {
  media::PlayerLockScope hold;
  MediaTransfer* record = Checked(transfer, "media transfer: clearing the queue of a null object");
  // Resetting the indexes of a running transfer would lose its current entry, so the call has an
  // effect only on an inactive one. The slots keep their contents, and with them the sequence
  // numbers.
  if (record == nullptr || record->state != kMediaTransferInactive) return;
  record->write_index = 0;
  record->read_index = 0;
  record->count = 0;
}

uint32_t MediaTransferGetState(uint32_t transfer) {
  media::PlayerLockScope hold;
  const MediaTransfer* record = Checked(transfer, "media transfer: state of a null object");
  // 255 lies outside the state values 0 to 3, so it cannot be mistaken for one.
  return record == nullptr ? 255u : record->state;
}

void MediaTransferStop(uint32_t transfer) {
  media::PlayerLockScope hold;
  MediaTransfer* record = Checked(transfer, "media transfer: stop of a null object");
  if (record == nullptr) return;
  // The bound stream is stopped even when the transfer is already inactive.
  if (const uint32_t stream = record->stream; stream != 0) {
    MediaStreamStopWait(stream);
    record->entry_started = 0;
  }
  if (record->state == kMediaTransferInactive) return;
  // Must come before the clearing below, which refuses any other state.
  record->state = kMediaTransferInactive;
  record->entry_sectors = 0;
  MediaTransferClearQueue(transfer);
}

void MediaTransferDestroy(uint32_t transfer) {
  if (transfer == 0) return;
  media::PlayerLockScope hold;
  MediaTransferStop(transfer);
  // Clearing the record also gives its slot back to MediaTransferBuild, so the stop has to come
  // first, while the record still names the stream.
  media::ClearRecord(TransferAt(transfer));
}

void MediaTransferServer() {
  media::PlayerLockScope hold;
  for (MediaTransfer& transfer : gMediaTransferTable->transfers) {
    if (transfer.in_use != 0) MediaTransferServe(rex::GuestAddressOf(&transfer));
  }
}

// One call can carry the ring across a boundary: the poll marks slot 3 done, the next step moves
// read_index to 4, and slot 4 is started. Each test fetches the current entry anew because
// read_index may have moved.
void MediaTransferServe(uint32_t transfer) {
  MediaTransfer& record = TransferAt(transfer);
  if (record.hold == 1 || record.state != kMediaTransferRunning || record.count <= 0) return;
  if (Current(record).state == kMediaEntryStreaming) MediaTransferPollEntry(transfer);
  if (Current(record).state == kMediaEntryDone) MediaTransferNextEntry(transfer);
  // After the last entry this slot may still read as queued; the count test in
  // MediaTransferStartEntry then stops the start.
  if (Current(record).state == kMediaEntryQueued) MediaTransferStartEntry(transfer);
}

void MediaTransferStartEntry(uint32_t transfer) {
  MediaTransfer& record = TransferAt(transfer);
  if (record.count <= 0) return;
  const uint32_t stream = record.stream;
  MediaStreamStop(stream);
  MediaStreamRequestClose(stream);
  MediaTransferEntry& entry = Current(record);
  // On a mismatch the entry stays queued with the stream already told to stop and close, so the
  // next service step checks and reports again.
  if (CheckSum(entry.name) != entry.check_sum) {
    media::TransferReport("media transfer: the name of a queued entry changed before it started");
    return;
  }
  const int32_t sectors = entry.sectors;
  // Widened before the multiplication, so that a long stretch does not overflow 32 bits.
  MediaStreamRequestOpen(stream, entry.name, entry.open_argument, entry.first_sector,
                         int64_t{sectors} * kMediaSectorBytes);
  MediaStreamSetEnd(stream, sectors);
  record.entry_sectors = sectors;
  entry.progress = 0;
  record.entry_started = 0;
  MediaStreamSetFill(stream, record.fill_target, record.capacity);
  MediaStreamSetPosition(stream, 0);
  MediaStreamStart(stream);
  // The marks change only after the stream has been started; from then on MediaTransferServe polls
  // this entry instead of starting it.
  record.entry_started = 1;
  entry.state = kMediaEntryStreaming;
}

void MediaTransferPollEntry(uint32_t transfer) {
  MediaTransfer& record = TransferAt(transfer);
  const uint32_t stream = record.stream;
  if (stream == 0) return media::TransferReport("media transfer: polling without a bound stream");
  MediaTransferEntry& entry = Current(record);
  switch (MediaStreamGetStatus(stream)) {
    case kMediaStreamRunning:
      entry.progress = MediaStreamGetPosition(stream);
      break;
    case kMediaStreamComplete:
      entry.state = kMediaEntryDone;
      // Progress is set to the full length, since the last polled position may lie short of it.
      entry.progress = record.entry_sectors;
      break;
    case kMediaStreamError:
      // The entry is not skipped: MediaTransferServe leaves a failed transfer alone, so the
      // entries behind it wait too.
      record.state = kMediaTransferFailed;
      break;
    default:
      break;
  }
}

void MediaTransferNextEntry(uint32_t transfer) {
  MediaTransfer& record = TransferAt(transfer);
  if (record.stream == 0) return;
  // A copy, because the slot is given up below. In a full ring it is the very slot that the loop's
  // new entry is written to.
  const MediaTransferEntry finished = Current(record);
  record.read_index = (record.read_index + 1) % kMediaTransferEntries;
  record.count = record.count - 1;
  if (record.count <= 0) {
    MediaTransferNotifyDrained();
    record.state = kMediaTransferIdle;
  }
  // Queued after the idle state is set, so that the queuing turns it back to running. With a
  // single looping entry the count goes 1, 0, 1, the drained hook is called on each turn, and the
  // same service step starts the entry again.
  if (record.loop == 1) {
    MediaTransferEnqueue(transfer, finished.name, finished.open_argument, finished.first_sector, finished.sectors);
  }
}

void MediaTransferNotifyDrained() {
  if (const uint32_t hook = gMediaTransferTable->drained_hook; hook != 0) {
    rex::GuestCall(hook, static_cast<uint32_t>(gMediaTransferTable->drained_arguments[0]),
                   static_cast<uint32_t>(gMediaTransferTable->drained_arguments[1]));
  }
}

REX_FUNC(MediaTransferCreate);
REX_FUNC(MediaTransferBuild);
REX_FUNC(MediaTransferSetStream);
REX_FUNC(MediaTransferEnqueue);
REX_FUNC(MediaTransferQueueEntry);
REX_FUNC(MediaTransferClearQueue);
REX_FUNC(MediaTransferGetState);
REX_FUNC(MediaTransferStop);
REX_FUNC(MediaTransferDestroy);
REX_FUNC(MediaTransferServer);
REX_FUNC(MediaTransferServe);
REX_FUNC(MediaTransferStartEntry);
REX_FUNC(MediaTransferPollEntry);
REX_FUNC(MediaTransferNextEntry);
REX_FUNC(MediaTransferNotifyDrained);
