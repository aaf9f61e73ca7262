/*
 * Walks a directory tree recursively with one record whose single path buffer is shared by every
 * level. A caller runs MediaDirWalkInit first, since it clears the record, then sets mode and
 * callback and calls MediaDirWalkRun, which stores the root and starts MediaDirWalkLevel. Each
 * level appends an entry's name, reports the path, descends if depth allows, and puts its own
 * search pattern back before the next entry. A negative callback answer passes up through all
 * levels, and each closes its search on the way.
 */
#include "media/paths/dir_walk.h"

#include <cstdio>
#include <cstring>

#include "media/base/guest_record.h"
#include "media/base/media_error.h"
#include "media/base/media_string.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/sys/files.h"
#include "sdk/sys/threads.h"

namespace {

// 257 characters, 2 for the pattern and 1 for the terminator make 260, the size of the path
// buffer.
constexpr int32_t kLongestSearchDirectory = 257;  // room for "\*" and the terminator

MediaDirWalk* Walk(uint32_t record) { return rex::GuestPtr<MediaDirWalk>(record); }

// Writes "\name" at path + length (shortened to the room left) and returns the new length.
int32_t AppendName(MediaDirWalk* walk, int32_t length, const char* name) {
  char* at = walk->path + length;
  const size_t room = kMediaPathSize - static_cast<size_t>(length);
  // A name that does not fit is cut off, so the new length is measured from the buffer and not
  // added up from the name.
  std::snprintf(at, room, "\\%s", name);
  return static_cast<int32_t>(std::strlen(walk->path));
}

void Count(uint32_t count_address) {
  if (count_address != 0) rex::Store<uint32_t>(count_address, rex::Load<uint32_t>(count_address) + 1);
}

// The callback's answer for the path now in the record; 0 when there is no callback.
int32_t Report(MediaDirWalk* walk, uint32_t record) {
  return rex::GuestCall<int32_t>(walk->callback, static_cast<uint32_t>(walk->user_word),
                                 record + static_cast<uint32_t>(offsetof(MediaDirWalk, path)));
}

}  // namespace

int32_t MediaDirWalkInit(uint32_t buffer, uint32_t size, uint32_t result_address) {
  if (buffer == 0 || result_address == 0) {
    media::NotifyError("directory walk: init with a null buffer or result address");
    return -1;
  }
  // The record takes 276 bytes and rounding its address up to a multiple of 4 can cost 3 more, so
  // 280 is enough for any buffer address.
  if (size < kMediaDirWalkBufferSize) {
    media::NotifyErrorf("directory walk: buffer of {} bytes is below {}", size, kMediaDirWalkBufferSize);
    rex::Store<uint32_t>(result_address, 0);
    return -1;
  }
  const uint32_t record = (buffer + 3) & ~3u;
  media::ClearRecord(*Walk(record));
  Walk(record)->mode = kMediaDirWalkFiles | kMediaDirWalkDirectories;
  rex::Store<uint32_t>(result_address, record);
  return 0;
}

int32_t MediaDirWalkClear(uint32_t record) {
  if (record != 0) media::ClearRecord(*Walk(record));
  return 0;
}

int32_t MediaDirWalkSetMode(uint32_t record, uint32_t mode) {
  if (record == 0) {
    media::NotifyError("directory walk: set mode on a null record");
    return -1;
  }
  Walk(record)->mode = mode;
  return 0;
}

int32_t MediaDirWalkSetCallback(uint32_t record, uint32_t function, uint32_t user_word) {
  if (record == 0) {
    media::NotifyError("directory walk: set callback on a null record");
    return -1;
  }
  Walk(record)->callback = function;
  Walk(record)->user_word = user_word;
  return 0;
}

int32_t MediaDirWalkRun(uint32_t record, uint32_t root, int32_t depth, uint32_t count_address) {
  if (record == 0 || root == 0) {
    media::NotifyError("directory walk: run with a null record or root");
    return -1;
  }
  if (count_address != 0) rex::Store<uint32_t>(count_address, 0);
  MediaDirWalk* walk = Walk(record);
  // The root is copied into the record, where the walk then extends and restores it; the caller's
  // string is left alone.
  MediaStrCopy(record + offsetof(MediaDirWalk, path), kMediaPathSize, root);
  size_t length = std::strlen(walk->path);
  // Each level adds its own backslash, so "D:\data\" would otherwise be searched as "D:\data\\*".
  if (length != 0 && walk->path[length - 1] == '\\') walk->path[--length] = 0;
  walk->length = static_cast<int32_t>(length);
  // Depth 0 visits the root's own entries, and each step up goes one level further down. A
  // negative depth such as -1 moves away from 0 and so sets no limit. The root itself is not
  // reported.
  return MediaDirWalkLevel(record, depth, count_address);
}

int32_t MediaDirWalkLevel(uint32_t record, int32_t depth, uint32_t count_address) {
  MediaDirWalk* walk = Walk(record);
  const int32_t length = walk->length;
  // Recursion can get here too, and the -1 then ends the whole walk.
  if (length > kLongestSearchDirectory) {
    media::NotifyErrorf("directory walk: \"{}\" is too long to search", walk->path);
    return -1;
  }
  // A deeper level overwrites both path and length, so this level restores them from its own local
  // length. The 3 bytes copied include the terminator, which cuts off the previous name.
  const auto restore_pattern = [&] {
    std::memcpy(walk->path + length, "\\*", 3);
    walk->length = length;
  };
  restore_pattern();
  rex::GuestStackAllocation find_data(sizeof(sdk::sys::FindData));
  const uint32_t search = sdk::sys::SysFindFirstFile(record + offsetof(MediaDirWalk, path), find_data.address());
  // A directory that cannot be searched counts as empty, and the walk goes on with its neighbours.
  if (search == sdk::sys::kInvalidHandleValue) return 0;
  const sdk::sys::FindData& found = *rex::GuestPtr<sdk::sys::FindData>(find_data.address());
  const char* name = found.name;
  do {
    const bool directory = (found.attributes & sdk::sys::kFileAttributeDirectory) != 0;
    int32_t answer = 0;
    // The test on '.' also skips the "." and ".." entries, which would otherwise send the walk
    // round in circles. Files whose names begin with '.' are still reported.
    if (directory && name[0] != '.') {
      walk->length = AppendName(walk, length, name);
      if ((walk->mode & kMediaDirWalkDirectories) != 0 && walk->callback != 0) {
        answer = Report(walk, record);
        if (answer >= 0) Count(count_address);
      }
      // The directory has been reported before its contents. The deeper level takes its starting
      // length from walk->length, set just above.
      if (answer >= 0 && depth != 0) answer = MediaDirWalkLevel(record, depth - 1, count_address);
      restore_pattern();
    } else if (!directory && (walk->mode & kMediaDirWalkFiles) != 0 && walk->callback != 0) {
      AppendName(walk, length, name);
      answer = Report(walk, record);
      restore_pattern();
      if (answer >= 0) Count(count_address);
    }
    if (answer < 0) {
      sdk::sys::SysCloseHandle(search);
      return answer;
    }
  } while (sdk::sys::SysFindNextFile(search, find_data.address()) != 0);
  sdk::sys::SysCloseHandle(search);
  // Removes the search pattern, so after a full walk the record holds the plain root path again.
  walk->path[length] = 0;
  return 0;
}

REX_FUNC(MediaDirWalkInit);
REX_FUNC(MediaDirWalkClear);
REX_FUNC(MediaDirWalkSetMode);
REX_FUNC(MediaDirWalkSetCallback);
REX_FUNC(MediaDirWalkRun);
REX_FUNC(MediaDirWalkLevel);
