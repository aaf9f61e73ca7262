// Full console paths of media file names, composed from the media root
// directory. Title files may be named "game:\..." (rewritten to the title
// drive "D:\...") or "d:\..."; the default root is "dvd:\". A name that would
// leave the media root (a ".." part, or a device or drive part outside the
// root) is refused: its full path is the empty string, and a report is made.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kMediaPathSize = 260;  // 259 characters and the terminator
inline constexpr char kMediaTitleDevicePrefix[] = "game:";
inline constexpr char kMediaTitleDrive[] = "d:";
inline constexpr char kMediaDefaultRoot[] = "dvd:\\";

struct MediaFsRoot {
  char path[kMediaPathSize];  // ends with a backslash once set
  rex::be<int32_t> colon_index;
  rex::be<uint32_t> use_count;
};
REX_DECLARE_GLOBAL(MediaFsRoot, gMediaFsRoot);

void MediaFsFullPath(uint32_t name, uint32_t output);
// 0 for a title path, 1 for any other.
int32_t MediaFsPathKind(uint32_t path);
void MediaFsSetRootDir(uint32_t path);
void MediaFsRootInit();
void MediaFsRootFinish();
