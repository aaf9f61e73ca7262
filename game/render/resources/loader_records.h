// The resource loader's records in guest memory: load requests, the handles
// through which loaded data is shared, the archive slots and the loader state.
// The loader (game/services/loader) owns them; they are declared here, beside
// the pool, because the extent of a loaded file (loaded_file.h) reads the
// handles, and the render core's readers of loaded files ask it too.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kLoaderPathChars = 185;  // without the terminating NUL
inline constexpr int32_t kLoaderPathField = 186;
inline constexpr int32_t kLoaderSectorBytes = 2048;
inline constexpr int32_t kLoaderChunkSectors = 256;
inline constexpr int32_t kLoaderChunkBytes = kLoaderChunkSectors * kLoaderSectorBytes;  // 0x80000
inline constexpr int32_t kLoaderParkedSlots = 64;
inline constexpr int32_t kLoaderByPath = -1;
inline constexpr uint32_t kLoaderHandleWanted = 0xFFFFFFFF;
inline constexpr uint32_t kLoaderNoRecord = 0xFFFFFFFF;  // what the request makers return when they refuse

enum LoadRequestType : uint8_t { kLoadFile = 0, kLoadArchiveOpen = 1 };

// Request states; kLoadDecompressing is or-ed into the state while the worker runs.
enum LoadState : int32_t {
  kLoadQueued = 0,
  kLoadBusy = 1,
  kLoadIssued = 2,
  kLoadDone = 3,
  kLoadFailed = 4,  // the transfer failed; the request is out of the queue
  kLoadDecompressing = 0x8000,
};

struct LoadedData;

struct LoadRequest {
  uint8_t type;
  uint8_t allocate;  // 1: the loader allocated the buffer at `data` and owns it
  uint8_t mode;
  uint8_t unused_3;
  rex::be<uint16_t> state;
  char path[kLoaderPathField];
  rex::gptr<LoadedData> handle;  // 0 none wanted, kLoaderHandleWanted, or the file's loaded data
  rex::be<int32_t> file_id;      // kLoaderByPath, (slot << 16) | entry, or the slot of an archive open
  rex::be<int32_t> total_bytes;
  rex::be<int32_t> sectors;
  rex::be<int32_t> bytes_done;  // the auto-close flag of an archive open
  rex::be<uint32_t> data;
  rex::gptr<LoadRequest> next;
  rex::gptr<LoadRequest> prev;
  rex::be<uint32_t> failed_jobs_at_start;  // the decompression worker's failed-job count when the decompression started
};
REX_CHECK_OFFSET(LoadRequest, path, 6);
REX_CHECK_OFFSET(LoadRequest, handle, 192);
REX_CHECK_OFFSET(LoadRequest, data, 212);
REX_CHECK_SIZE(LoadRequest, 228);

// A request is over once its transfer is done or has failed: a caller waiting
// on a file goes on either way, without the file when it failed.
inline bool LoadRequestOver(const LoadRequest& request) {
  return request.state == kLoadDone || request.state == kLoadFailed;
}

struct LoadedData {
  uint8_t type;
  uint8_t owns_buffer;
  char path[kLoaderPathField];
  rex::be<int32_t> count;      // -1 while free
  rex::be<int32_t> entry_key;  // the file id of the request that created it
  rex::be<int32_t> total_bytes;
  rex::be<int32_t> sectors;
  rex::be<int32_t> bytes_done;
  rex::be<uint32_t> data;
  rex::be<int32_t> state;
  rex::be<uint32_t> unused_216;
};
REX_CHECK_OFFSET(LoadedData, count, 188);
REX_CHECK_OFFSET(LoadedData, data, 208);
REX_CHECK_SIZE(LoadedData, 220);

inline constexpr uint32_t kArchiveOpen = 0x01;
inline constexpr uint32_t kArchiveOpening = 0x02;

struct ArchiveEntry {
  rex::be<uint32_t> flags;
  rex::be<uint32_t> directory;
  char open_name[kLoaderPathField];
  char path[kLoaderPathField];
};
REX_CHECK_OFFSET(ArchiveEntry, open_name, 8);
REX_CHECK_OFFSET(ArchiveEntry, path, 194);
REX_CHECK_SIZE(ArchiveEntry, 380);

// A fixed pool of records: the free stack holds the record pointers; the
// entries below `taken` are handed out.
struct LoaderPool {
  rex::be<int32_t> count;
  rex::be<uint32_t> records;
  rex::be<uint32_t> free_stack;
  rex::be<int32_t> taken;
};

struct LoaderState {
  rex::be<uint32_t> data_root;  // the NUL-terminated root put in front of game paths
  rex::be<int32_t> mode_word;
  rex::be<uint32_t> priority_insert;
  rex::be<uint32_t> stored_word;
  LoaderPool requests;
  rex::gptr<LoadRequest> head;  // the pending list, 0 while no load is queued [gLoaderPendingHead]
  rex::gptr<LoadRequest> tail;
  LoaderPool handles;
  rex::be<uint32_t> current_file;
  rex::be<int32_t> archive_count;
  rex::gptr<ArchiveEntry> archives;
  rex::be<uint32_t> archive_directory_bytes;  // one u32 per slot: the room of its directory buffer
  rex::be<uint32_t> decompress_worker;        // the renderer's worker; 0 when there is none
  rex::be<uint32_t> parked_files[kLoaderParkedSlots];
  rex::be<uint32_t> parked_buffers[kLoaderParkedSlots];
  rex::be<int32_t> parked_count;
  // The audio engine words.
  rex::be<uint32_t> engine;
  rex::be<uint32_t> mastering_voice;
  rex::be<uint32_t> dir_scan;
  rex::be<uint32_t> mono_effect;
  rex::be<uint32_t> effect_descriptor;
  rex::be<uint32_t> effect_chain;
};

REX_DECLARE_GLOBAL(LoaderState, gLoader);
