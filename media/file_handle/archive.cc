/*
 * Opens AFS archives and finds and opens the entries inside them. An open only checks its
 * arguments, registers the record and starts the file; each status poll then moves it on by
 * starting a table read or parsing a finished buffer. A single open state in gMediaFsArchives is
 * shared by all archives, so one table is read at a time. Once the table is complete, a lookup
 * adds up the stored sizes to find an entry's sector, and the entry is opened from the file named
 * in the record.
 */
#include "media/file_handle/archive.h"

#include <fmt/format.h>

#include <cstring>
#include <string>

#include "media/base/media_player_errors.h"
#include "media/base/media_string.h"
#include "media/file_handle/fs_handle.h"
#include "media/os/player_lock.h"
#include "media/read_stream/media_stream.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaFsArchives, gMediaFsArchives);

namespace {

MediaFsArchiveOpenState& OpenState() { return gMediaFsArchives->open; }

// Rounds the address up to a multiple of 32: a storage address ending in 0x05 gives one ending in
// 0x20. The 32 spare bytes of toc_storage leave room for the shift.
uint32_t TocBuffer() { return (rex::GuestAddressOf(gMediaFsArchives->toc_storage) + 31) & ~31u; }

MediaFsArchive* Archive(uint32_t record) { return rex::GuestPtr<MediaFsArchive>(record); }

AfsSizeForm FormOf(const MediaFsArchive& record) {
  return record.size_form == 1 ? AfsSizeForm::kBytes32 : AfsSizeForm::kSectors16;
}

// Why the last archive open failed, as it was reported.
std::string& ArchiveOpenFault() {
  static std::string fault;
  return fault;
}

// Keeps the text for MediaFsArchiveOpenFault as well as reporting it, replacing the fault kept
// before.
void ReportOpenFault(const std::string& fault) {
  ArchiveOpenFault() = fault;
  media::PlayerError("media archive: " + fault);
}

// Closes the reading handle, if there is one, and clears the progress. The archive id and status
// stay, so that polls after the end still get the result.
void EndRead() {
  MediaFsArchiveOpenState& state = OpenState();
  if (const uint32_t handle = state.reading_handle; handle != 0) MediaFsCloseCore(handle);
  state.reading_handle = 0;
  state.entries_parsed = 0;
  state.buffer_sectors = 0;
}

// Ends an open that is already running. It returns the status kMediaArchiveFailed, since its
// callers answer a poll; errors found while starting go through RefuseStart and are negative.
int32_t Fail(const std::string& fault) {
  ReportOpenFault(fault);
  OpenState().status = kMediaArchiveFailed;
  EndRead();
  return kMediaArchiveFailed;
}

// Reads the next buffer of the table; the archive status afterwards.
int32_t ReadNextBuffer() {
  MediaFsArchiveOpenState& state = OpenState();
  if (state.buffer % 4 != 0) return Fail("the table buffer is not a multiple of 4");
  const int32_t started = MediaFsReadCore(state.reading_handle, state.buffer_sectors, state.buffer);
  if (started < 0) return Fail("a table read failed");
  // Nothing started means the file ended before the table: the buffer still
  // holds older bytes, which must not be taken for this table.
  if (started == 0) return Fail("the file ends before its table of contents");
  // While a read runs, the archive status follows the status of the handle.
  state.status = rex::GuestPtr<MediaFsHandle>(state.reading_handle)->status;
  return state.status;
}

// Hands the filled buffer to the parser, then finishes, fails or starts the next read into the
// same buffer. The parser must be done with the buffer before that read, which overwrites it.
int32_t ParseBuffer() {
  MediaFsArchiveOpenState& state = OpenState();
  const uint32_t record_address = gMediaFsArchives->records[static_cast<int32_t>(state.archive_id)];
  MediaFsArchive& record = *Archive(record_address);
  const uint32_t handle = state.reading_handle;
  // The limits are what the parser checks the untested file numbers against: the size of the
  // stream's request and the room the caller gave for the record.
  const AfsParseLimits limits{
      static_cast<uint64_t>(MediaStreamGetRequestSize(rex::GuestPtr<MediaFsHandle>(handle)->stream)),
      state.record_capacity};
  std::span<const uint8_t> buffer(rex::GuestPtr<const uint8_t>(state.buffer),
                                  static_cast<size_t>(state.buffer_sectors) * kAfsSectorBytes);
  std::span<uint8_t> bytes(rex::GuestPtr<uint8_t>(record_address), state.record_capacity);
  // A plain copy is needed because the parser takes an int32_t reference and the state field is
  // big-endian.
  int32_t parsed = state.entries_parsed;
  std::string fault;
  const AfsParseResult result = AfsParseBuffer(buffer, bytes, FormOf(record), limits, parsed, fault);
  state.entries_parsed = parsed;
  if (result == AfsParseResult::kFailed) return Fail(fault);
  if (result == AfsParseResult::kComplete) {
    // Set before EndRead, which leaves the status alone. With the handle then at 0, later polls
    // return this value from the top of Step.
    state.status = kMediaArchiveOpen;
    EndRead();
    return kMediaArchiveOpen;
  }
  return ReadNextBuffer();
}

// One poll does at most one piece of work. It returns the stored status when no handle is reading
// or the stream is not ready, starts the first read on an idle handle, and parses once a read is
// complete.
int32_t Step() {
  MediaFsArchiveOpenState& state = OpenState();
  const uint32_t handle = state.reading_handle;
  if (handle == 0) return state.status;
  const int32_t handle_status = rex::GuestPtr<MediaFsHandle>(handle)->status;
  // Tested before readiness, so that a failed handle ends the open even if its stream never
  // becomes ready.
  if (handle_status == kMediaFsStatusError) {
    ArchiveOpenFault() = "the archive file cannot be opened or read";  // the handle reported it
    state.status = kMediaArchiveFailed;
    EndRead();
    return kMediaArchiveFailed;
  }
  if (MediaStreamTestReady(rex::GuestPtr<MediaFsHandle>(handle)->stream) != 1) return state.status;
  // An idle handle with a ready stream has not read anything yet, so there is no buffer to parse.
  if (handle_status == kMediaFsStatusIdle) return ReadNextBuffer();
  state.status = handle_status;
  if (handle_status != kMediaFsStatusComplete) return state.status;
  return ParseBuffer();
}

// Address 0 means that the caller does not want this output.
void StoreWord(uint32_t address, int32_t value) {
  if (address != 0) rex::Store<int32_t>(address, value);
}

}  // namespace

// Returns a copy made under the lock, so the caller's text does not change when a later open
// replaces the fault.
std::string MediaFsArchiveOpenFault() {
  media::PlayerLockScope hold;
  return ArchiveOpenFault();
}

void MediaFsArchivesReset() {
  ArchiveOpenFault().clear();
  for (auto& record : gMediaFsArchives->records) record = 0;
  MediaFsArchiveOpenState& state = OpenState();
  std::memset(static_cast<void*>(&state), 0, sizeof(state));
  // No valid archive id equals -1, so a poll for an archive from 0 to 255 is refused until an open
  // has begun.
  state.archive_id = -1;
  state.status = kMediaArchiveIdle;
}

// Leaves the open state and the kept fault alone; MediaFsArchiveOpenCore sets both itself when
// this check fails.
int32_t MediaFsCheckArchiveArgs(int32_t archive_id, uint32_t record) {
  if (archive_id < 0 || archive_id >= kMediaFsArchiveCount) {
    media::PlayerError("media archive: archive id outside 0..255");
    return -3;
  }
  if (record == 0) {
    media::PlayerError("media archive: null record");
    return -3;
  }
  return 0;
}

namespace {

// For errors while starting, when the state holds no reading handle, so nothing has to be closed.
// The caller chooses the negative result.
int32_t RefuseStart(int32_t result, const std::string& fault) {
  ReportOpenFault(fault);
  OpenState().status = kMediaArchiveFailed;
  return result;
}

// Takes a handle and starts opening the archive's own file on it; 0 when no handle is free.
uint32_t StartFileOpen(const MediaFsArchiveOpenArgs& args, MediaFsArchive& archive) {
  const uint32_t name = rex::GuestAddressOf(archive.name);
  MediaStrCopyN(name, kMediaFsArchiveNameSize, args.path, kMediaFsArchiveNameSize - 1);
  MediaFsTrace(kMediaFsTraceOpen, 0, args.path, args.mode, 0xFFFFFFFF);
  const uint32_t address = MediaFsHandleAlloc();
  if (address == 0) return 0;
  MediaFsHandle& handle = *rex::GuestPtr<MediaFsHandle>(address);
  handle.base_sector = args.base_sector;
  handle.size = args.sector_limit;
  handle.open_mode = args.mode;
  handle.position = 0;
  // The limit is widened before the multiplication because 0x7FFFFFFF sectors of 2048 bytes do not
  // fit in 32 bits.
  MediaStreamRequestOpen(handle.stream, name, args.mode, args.base_sector,
                         static_cast<uint64_t>(args.sector_limit) * kAfsSectorBytes);
  archive.base_sector = args.base_sector;
  archive.open_mode = args.mode;
  return address;
}

// Looks the parent entry up into the record (name, mode, base sector), then
// takes a handle and starts opening the entry on it. -3 when the entry is not
// there; otherwise the handle, 0 when none is free.
int64_t StartEntryOpen(const MediaFsArchiveOpenArgs& args, uint32_t record) {
  MediaFsTrace(kMediaFsTraceOpenEntry, 0, static_cast<uint32_t>(args.parent_archive_id),
               static_cast<uint32_t>(args.parent_entry), 0xFFFFFFFF);
  MediaFsArchive& archive = *Archive(record);
  // The lookup writes its results through guest addresses, so the two words, mode and start, need
  // room on the guest stack.
  rex::GuestStackAllocation outputs(8);
  const uint32_t mode_out = outputs.address();
  const uint32_t start_out = mode_out + 4;
  // The lookup writes the name of the parent's file straight into this record, so entries of the
  // inner archive are opened from that file too.
  if (MediaFsArchiveLookup(args.parent_archive_id, args.parent_entry, rex::GuestAddressOf(archive.name), mode_out,
                           start_out, 0, 0) != 0) {
    return -3;
  }
  archive.open_mode = rex::Load<uint32_t>(mode_out);
  // The start already includes the parent's base: a parent at sector 10 with the entry 4 sectors
  // in gives 14, and lookups in the inner archive count from there.
  archive.base_sector = rex::Load<int32_t>(start_out);
  const uint32_t handle = MediaFsHandleAlloc();
  if (handle != 0) MediaFsHandleOpenEntry(handle, args.parent_archive_id, args.parent_entry);
  return handle;
}

}  // namespace

// The order matters here. The old read is closed and the id cleared before the arguments are
// checked, so a refusal up to the record size check leaves no archive to poll. After that the id
// is set, and a poll reports the failure.
int32_t MediaFsArchiveOpenCore(const MediaFsArchiveOpenArgs& args) {
  MediaFsArchiveOpenState& state = OpenState();
  // The open in progress keeps its handle, id and status; only the kept fault text is replaced.
  if (state.status == kMediaArchiveReading) {
    ReportOpenFault("another archive is being opened");
    return -1;
  }
  EndRead();
  ArchiveOpenFault().clear();
  state.archive_id = -1;
  state.status = kMediaArchiveIdle;
  if (args.buffer == 0) return RefuseStart(-3, "null table buffer");
  if (args.buffer_bytes < static_cast<int32_t>(kAfsSectorBytes)) {
    return RefuseStart(-3, "the table buffer holds less than one sector");
  }
  // Applies to the path form only; for an entry, the parent archive supplies the base sector and
  // size.
  if (args.path != 0 && (args.base_sector < 0 || args.sector_limit <= 0)) {
    return RefuseStart(-3, "a negative base sector or a sector limit below 1");
  }
  if (MediaFsCheckArchiveArgs(args.archive_id, args.record) != 0) {  // reported there
    ArchiveOpenFault() = "an archive id outside 0..255 or a null record";
    state.status = kMediaArchiveFailed;
    return -3;
  }
  if (args.record_bytes < kAfsRecordMinimumBytes) return RefuseStart(-3, "a record smaller than 284 bytes");
  state.archive_id = args.archive_id;
  state.status = kMediaArchiveReading;
  // The parser recognises the first buffer by a zero entry count, so old contents here would make
  // it skip the header. Only the first 284 bytes are cleared, which is why a smaller record is
  // refused above.
  std::memset(rex::GuestPtr<uint8_t>(args.record), 0, kAfsRecordMinimumBytes);
  state.entries_parsed = 0;
  gMediaFsArchives->records[args.archive_id] = args.record;
  MediaFsArchive& archive = *Archive(args.record);
  // The record is registered and cleared before this, so an archive that names itself as its
  // parent is found without entries and refused with -3.
  const int64_t handle = args.path != 0 ? StartFileOpen(args, archive) : StartEntryOpen(args, args.record);
  if (handle < 0) return RefuseStart(-3, "the archive's entry in its parent archive cannot be looked up");
  if (handle == 0) return RefuseStart(-1, "no file-read handle is free");
  state.reading_handle = static_cast<uint32_t>(handle);
  archive.size_form = static_cast<uint8_t>(args.size_form);
  state.buffer = args.buffer;
  // Rounds down to whole sectors: a buffer of 5000 bytes is used as 2 sectors, and the rest is
  // left alone.
  state.buffer_sectors = args.buffer_bytes / static_cast<int32_t>(kAfsSectorBytes);
  state.record_capacity = args.record_bytes;
  archive.entry_count = 0;
  return 0;
}

int32_t MediaFsArchiveOpen(int32_t archive_id, uint32_t path, uint32_t mode, uint32_t record, uint32_t record_bytes) {
  media::PlayerLockScope hold;
  if (path == 0) {
    // A caller's mistake rather than a request for the archive inside entry 0 of archive 0;
    // refused without touching an open in progress.
    ReportOpenFault("null path");
    return -3;
  }
  // The table is read one 2048-byte sector at a time through the shared buffer. With 1000 entries
  // it takes 8008 bytes, so the open needs four reads.
  return MediaFsArchiveOpenCore({.archive_id = archive_id,
                                 .parent_archive_id = 0,
                                 .parent_entry = 0,
                                 .path = path,
                                 .mode = mode,
                                 .base_sector = 0,
                                 .sector_limit = kMediaFsUnknownSize,
                                 .record = record,
                                 .record_bytes = record_bytes,
                                 .buffer = TocBuffer(),
                                 .buffer_bytes = static_cast<int32_t>(kMediaFsTocBufferSize),
                                 .size_form = AfsSizeForm::kSectors16});
}

int32_t MediaFsArchiveStatus(int32_t archive_id) {
  media::PlayerLockScope hold;
  // Only the archive of the latest open can be polled. The refusal is -3, while Step returns
  // status codes.
  if (archive_id != OpenState().archive_id) {
    ReportOpenFault("poll for an archive that is not being opened");
    return -3;
  }
  return Step();
}

int32_t MediaFsCheckEntry(int32_t archive_id, int32_t entry) {
  if (archive_id < 0 || archive_id >= kMediaFsArchiveCount || gMediaFsArchives->records[archive_id] == 0) {
    media::PlayerError("media archive: lookup in an archive that is not registered");
    return -3;
  }
  // The parser writes the count with the header, before the sizes, so passing this check does not
  // mean the table is complete. Callers wait for kMediaArchiveOpen first.
  const int32_t count = Archive(gMediaFsArchives->records[archive_id])->entry_count;
  if (count <= 0) {
    media::PlayerError("media archive: lookup in an archive without entries");
    return -3;
  }
  if (entry < 0 || entry >= count) {
    media::PlayerError(
        fmt::format("media archive: entry {} of archive {} is out of range (it holds {})", entry, archive_id, count));
    return -3;
  }
  return 0;
}

// Finds an entry by adding up the sizes before it, so the cost grows with the entry number. Each
// output may be 0 if not wanted. On failure the wanted ones get an empty name, mode 0 and -1 for
// the rest, so no old value is left behind.
int32_t MediaFsArchiveLookup(int32_t archive_id, int32_t entry, uint32_t name, uint32_t mode_out, uint32_t start_out,
                             uint32_t sectors_out, uint32_t bytes_out) {
  if (MediaFsCheckEntry(archive_id, entry) != 0) {
    if (name != 0) rex::Store<uint8_t>(name, 0);
    StoreWord(mode_out, 0);
    StoreWord(start_out, -1);
    StoreWord(sectors_out, -1);
    StoreWord(bytes_out, -1);
    return -3;
  }
  const uint32_t record = gMediaFsArchives->records[archive_id];
  const MediaFsArchive& archive = *Archive(record);
  const uint32_t table = record + kAfsRecordFixedBytes;
  int64_t start = 0;
  int64_t sectors = 0;
  int64_t bytes = 0;
  if (archive.size_form == 1) {
    const auto* sizes = rex::GuestPtr<rex::be<uint32_t>>(table);
    auto up = [](int64_t value) { return (value + kAfsSectorBytes - 1) / kAfsSectorBytes; };
    start = up(sizes[0]);
    // Rounds each size separately, as the parser does. With a table of 2048, 100 and 3000 bytes,
    // entry 1 starts at sector 1 + 1 = 2 and takes 2 sectors.
    for (int32_t index = 0; index < entry; ++index) start += up(sizes[1 + index]);
    sectors = up(sizes[1 + entry]);
    bytes = sizes[1 + entry];
  } else {
    const auto* sizes = rex::GuestPtr<rex::be<uint16_t>>(table);
    start = sizes[0];
    for (int32_t index = 0; index < entry; ++index) start += sizes[1 + index];
    sectors = sizes[1 + entry];
    // This form does not keep exact sizes, so the byte count includes the padding of the last
    // sector. With a table of 1, 3 and 2, entry 1 starts at sector 4 and reports 4096 bytes.
    bytes = sectors * kAfsSectorBytes;
  }
  // Counted from the start of the file, not of the archive: base 10 and start 4 give sector 14.
  StoreWord(start_out, static_cast<int32_t>(archive.base_sector + start));
  StoreWord(mode_out, static_cast<int32_t>(static_cast<uint32_t>(archive.open_mode)));
  StoreWord(sectors_out, static_cast<int32_t>(sectors));
  StoreWord(bytes_out, static_cast<int32_t>(bytes));
  if (name != 0)
    MediaStrCopyN(name, kMediaFsArchiveNameSize, rex::GuestAddressOf(archive.name), kMediaFsArchiveNameSize - 1);
  return 0;
}

int32_t MediaFsArchiveGetEntry(int32_t archive_id, int32_t entry, uint32_t name, uint32_t mode_out, uint32_t start_out,
                               uint32_t sectors_out) {
  media::PlayerLockScope hold;
  return MediaFsArchiveLookup(archive_id, entry, name, mode_out, start_out, sectors_out, 0);
}

namespace {

// Looks the entry up and prepares the handle; the byte size, or -3.
int64_t PrepareEntry(uint32_t address, int32_t archive_id, int32_t entry) {
  rex::GuestStackAllocation outputs(16);
  const uint32_t base = outputs.address();
  if (MediaFsArchiveLookup(archive_id, entry, 0, base, base + 4, base + 8, base + 12) != 0) return -3;
  MediaFsHandle& handle = *rex::GuestPtr<MediaFsHandle>(address);
  handle.base_sector = rex::Load<int32_t>(base + 4);
  handle.open_mode = rex::Load<uint32_t>(base);
  handle.position = 0;
  handle.size = rex::Load<int32_t>(base + 8);
  // Going through uint32_t keeps a size of 2 GB or more positive; sign-extended, it would look
  // like the -3 of a failed lookup.
  return static_cast<uint32_t>(rex::Load<int32_t>(base + 12));
}

// Does not check the id, so it is called only after PrepareEntry has accepted it. The address
// points into the record itself.
uint32_t ArchiveName(int32_t archive_id) {
  return rex::GuestAddressOf(Archive(gMediaFsArchives->records[archive_id])->name);
}

}  // namespace

// Waits for the stream to open, so a file error shows up here as -1, while -3 means the entry was
// not found. Either way the handle itself stays allocated, and releasing it is up to the caller.
int32_t MediaFsHandleOpenEntryWait(uint32_t address, int32_t archive_id, int32_t entry) {
  const int64_t bytes = PrepareEntry(address, archive_id, entry);
  if (bytes < 0) return -3;
  MediaFsHandle& handle = *rex::GuestPtr<MediaFsHandle>(address);
  MediaStreamOpenWait(handle.stream, ArchiveName(archive_id), handle.open_mode, handle.base_sector,
                      static_cast<uint64_t>(bytes));
  if (MediaStreamGetStatus(handle.stream) == kMediaStreamError) {
    MediaStreamClose(handle.stream);
    return -1;
  }
  return 0;
}

// Only starts the open. A result of 0 means the request was made; whether the file opened is seen
// later in the state of the handle.
int32_t MediaFsHandleOpenEntry(uint32_t address, int32_t archive_id, int32_t entry) {
  const int64_t bytes = PrepareEntry(address, archive_id, entry);
  if (bytes < 0) return -3;
  MediaFsHandle& handle = *rex::GuestPtr<MediaFsHandle>(address);
  MediaStreamRequestOpen(handle.stream, ArchiveName(archive_id), handle.open_mode, handle.base_sector,
                         static_cast<uint64_t>(bytes));
  return 0;
}

uint32_t MediaFsOpenEntry(int32_t archive_id, int32_t entry) {
  media::PlayerLockScope hold;
  MediaFsTrace(kMediaFsTraceOpenEntry, 0, static_cast<uint32_t>(archive_id), static_cast<uint32_t>(entry), 0xFFFFFFFF);
  const uint32_t handle = MediaFsHandleAlloc();
  // The handle is taken before the entry is checked, so a failed open has to give it back. When
  // none was free, the open is skipped and 0 is returned at the end.
  if (handle != 0 && MediaFsHandleOpenEntryWait(handle, archive_id, entry) < 0) {
    MediaFsCloseCore(handle);
    return 0;
  }
  MediaFsTrace(kMediaFsTraceOpenEntry, 1, static_cast<uint32_t>(archive_id), static_cast<uint32_t>(entry), 0xFFFFFFFF);
  return handle;
}

REX_FUNC(MediaFsArchiveOpen);
REX_FUNC(MediaFsArchiveStatus);
REX_FUNC(MediaFsOpenEntry);
REX_FUNC(MediaFsArchiveGetEntry);
// The functions from here on take no player lock themselves, while the four above do.
REX_FUNC(MediaFsArchiveLookup);
REX_FUNC(MediaFsHandleOpenEntryWait);
REX_FUNC(MediaFsHandleOpenEntry);
REX_FUNC(MediaFsCheckEntry);
REX_FUNC(MediaFsCheckArchiveArgs);
REX_FUNC(MediaFsArchivesReset);
