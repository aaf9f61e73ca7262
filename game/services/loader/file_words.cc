/*
 * Keeps one loaded file in a 32-bit word of an owner's record, on top of the loader's request and
 * handle pools. FileWordRequest supplies the word, the owner polls FileWordLoading, then takes the
 * file as a counted handle or as bare data, or drops it. Before a word is read as a record, its
 * address is checked against the pools in gLoader.
 */
#include "game/services/loader/file_words.h"

#include <algorithm>

#include "game/core/steps/step_watch.h"
#include "game/render/resources/loader_records.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_log.h"

uint32_t FileWordRequest(int32_t id, int32_t want_handle, std::string_view owner) {
  // Destination 0 makes the loader allocate the buffer itself. Its refusal mark becomes 0 below,
  // since 0 is what the other functions here take for no file.
  const uint32_t request = QVR1_STEP(LoaderRequest, id, 0u, want_handle);
  if (request != kLoaderNoRecord) return request;
  qvr1::loader::Log().error("{}: file {} could not be requested; it stays empty", owner, id);
  return 0;
}

namespace {

// Whether `word` is the address of one of the pool's records of `size` bytes.
bool FileWordInPool(const LoaderPool& pool, uint32_t size, uint32_t word) {
  // The end is computed in 64 bits so that it cannot wrap. Only the exact start of a record
  // passes: with 0x40-byte records from 0x1000, 0x1040 passes and 0x1050 does not.
  const uint32_t first = pool.records;
  const uint64_t end = first + static_cast<uint64_t>(size) * static_cast<uint32_t>(std::max<int32_t>(pool.count, 0));
  return word != 0 && first != 0 && word >= first && word < end && (word - first) % size == 0;
}

}  // namespace

bool FileWordIsRequest(uint32_t word) { return FileWordInPool(gLoader->requests, sizeof(LoadRequest), word); }

bool FileWordIsHandle(uint32_t word) { return FileWordInPool(gLoader->handles, sizeof(LoadedData), word); }

bool FileWordLoading(uint32_t word) { return FileWordIsRequest(word) && !LoadRequestOver(LoadRequestAt(word)); }

bool FileWordFailed(uint32_t word) { return FileWordIsRequest(word) && LoadRequestAt(word).state == kLoadFailed; }

uint32_t FileWordTakeHandle(rex::be<uint32_t>& word, std::string_view owner) {
  const uint32_t request = word;
  if (request == 0) return 0;
  if (!FileWordIsRequest(request)) {
    qvr1::loader::Log().error("{}: the file word 0x{:08X} holds no request of the loader; it stays empty", owner,
                              request);
    word = 0u;
    return 0;
  }
  const LoadRequest& r = LoadRequestAt(request);
  const int32_t file = r.file_id;
  // A request that is still loading ends here too and is closed, so call this once FileWordLoading
  // is false.
  if (r.state != kLoadDone) {
    qvr1::loader::Log().error("{}: file {} did not load; it stays empty", owner, file);
    LoaderClose(request, 0);
    word = 0u;
    return 0;
  }
  word = LoaderTakeHandle(request);
  if (word == 0u) {
    qvr1::loader::Log().error("{}: the request of file {} holds no loaded file; it stays empty", owner, file);
    return 0;
  }
  return LoadedDataAt(word).data;
}

uint32_t FileWordTakeData(rex::be<uint32_t>& word, std::string_view owner, rex::be<uint32_t>* size) {
  const uint32_t request = word;
  if (request == 0) return 0;
  word = 0u;
  if (!FileWordIsRequest(request)) {
    qvr1::loader::Log().error("{}: the file word 0x{:08X} holds no request of the loader; it stays empty", owner,
                              request);
    return 0;
  }
  LoadRequest& r = LoadRequestAt(request);
  uint32_t data = 0;
  if (r.state == kLoadDone) {
    data = r.data;
    // The loader hands over a request's own record here, which no handle holds: the file's size is the
    // request's, not that of the pool block around it.
    if (size != nullptr) *size = static_cast<uint32_t>(r.total_bytes.Get());
    // Without this, LoaderClose would free the buffer the caller is about to receive. It covers
    // requests made without a handle; with one, the buffer belongs to the handle, whose reference
    // LoaderClose drops.
    r.data = 0u;
  } else {
    qvr1::loader::Log().error("{}: file {} did not load; it stays empty", owner, r.file_id.Get());
  }
  LoaderClose(request, 0);
  return data;
}

void FileWordDrop(rex::be<uint32_t>& word, std::string_view owner) {
  const uint32_t file = word;
  if (file == 0) return;
  if (FileWordIsRequest(file)) {
    // A read in progress is stopped; if it is still busy, its file is parked instead of waited
    // for.
    LoaderClose(file, 0);
  } else if (FileWordIsHandle(file)) {
    LoaderReleaseData(file);
  } else {
    qvr1::loader::Log().error("{}: the file word 0x{:08X} holds neither a request nor a handle; it is forgotten", owner,
                              file);
  }
  word = 0u;
}
