/*
 * Turns media file names into full paths under one global root and refuses those that fail its
 * root check. MediaFsSetRootDir stores the root with its colon position; MediaFsFullPath joins a
 * name to it, checks the result and writes it to the caller's buffer. The first MediaFsRootInit
 * clears the root, so the root has to be set after it.
 */
#include "media/paths/media_path.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "media/base/media_error.h"
#include "media/base/media_string.h"
#include "rex/cpu/registration.h"
#include "rex/filesystem/guest_path.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_atomic.h"

REX_GLOBAL(MediaFsRoot, gMediaFsRoot);

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && rex::filesystem::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsTitlePath(std::string_view path) {
  return StartsWithNoCase(path, kMediaTitleDrive) || StartsWithNoCase(path, kMediaTitleDevicePrefix);
}

// The name with a title device prefix rewritten to the title drive.
std::string WithTitleDrive(std::string_view name) {
  // Keeps the prefix's last character and all that follows; what stood before it becomes "D".
  return "D" + std::string(name.substr(std::strlen(kMediaTitleDevicePrefix) - 1));
}

// A colon that ends a device part: searched from the last character down to the second.
bool HasDevicePart(std::string_view name) {
  const size_t colon = name.rfind(':');
  return colon != std::string_view::npos && colon > 0;
}

// With root "D:\media\" and colon index 1, "a.bin" becomes "D:\media\a.bin", "\a.bin" becomes
// "D:\a.bin" and "E:/a.bin" becomes "E:\a.bin". An empty name gives the root itself.
std::string Compose(std::string_view name, std::string_view root, int32_t colon_index) {
  std::string full;
  if (name.empty()) {
    full = root;
  } else if (HasDevicePart(name)) {
    full = StartsWithNoCase(name, kMediaTitleDevicePrefix) ? WithTitleDrive(name) : std::string(name);
  } else if (name[0] == '\\' || name[0] == '/') {
    full = std::string(root.substr(0, std::min<size_t>(root.size(), colon_index + 1))) + std::string(name);
  } else {
    full = std::string(root) + std::string(name);
  }
  std::replace(full.begin(), full.end(), '/', '\\');
  return full;
}

// Looks for a whole component "..", so "D:\a..b" passes while "D:\a\..\b" is refused even though
// it leads back under "D:\". Only backslashes split, so it needs a path from Compose, where
// slashes are already converted.
bool ClimbsUp(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('\\', start), path.size());
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

// Whether a composed path stays inside the media root. The default root is
// the whole title drive, which title paths name too.
bool StaysInsideRoot(std::string_view name, std::string_view full, std::string_view root) {
  if (ClimbsUp(full)) return false;
  if (root.empty() || !HasDevicePart(name)) return true;
  if (IsTitlePath(name) && rex::filesystem::EqualsNoCase(root, kMediaDefaultRoot)) return true;
  // The root's closing backslash matters here: with "D:\media\" as the root, "D:\media2\a.bin"
  // does not match.
  return StartsWithNoCase(full, root);
}

}  // namespace

// The output must have room for kMediaPathSize bytes. A refused path gives an empty string and a
// report, one that is too long gives an empty string without a report, and a null name gives the
// root.
void MediaFsFullPath(uint32_t name, uint32_t output) {
  const std::string text = name == 0 ? std::string() : rex::ReadGuestString(name);
  const std::string_view root = gMediaFsRoot->path;
  const std::string full = Compose(text, root, gMediaFsRoot->colon_index);
  if (!StaysInsideRoot(text, full, root)) {
    rex::Store<uint8_t>(output, 0);
    media::NotifyErrorf("media path: \"{}\" leaves the media root \"{}\" and is refused", text, root);
    return;
  }
  // A path that does not fit its buffer becomes the empty string, as the bounded copies leave it.
  rex::WriteGuestString(output, full.size() < kMediaPathSize ? full : std::string(), kMediaPathSize);
}

int32_t MediaFsPathKind(uint32_t path) {
  // Reads no more characters than the device prefix has, as the rest of the path does not matter.
  // Title paths give 0, others and null give 1.
  return path != 0 && IsTitlePath(rex::ReadGuestString(path, std::strlen(kMediaTitleDevicePrefix))) ? 0 : 1;
}

void MediaFsSetRootDir(uint32_t path) {
  char* root = gMediaFsRoot->path;
  // Cleared before the checks, so a path refused below leaves an empty root, not the previous one.
  std::memset(root, 0, kMediaPathSize);
  if (path == 0) {
    std::memcpy(root, kMediaDefaultRoot, sizeof(kMediaDefaultRoot));
    gMediaFsRoot->colon_index = 3;
    return;
  }
  char* given = rex::GuestPtr<char>(path);
  const size_t length = std::strlen(given);
  if (length < 2) return media::NotifyError("media root: the root path is shorter than two characters");
  // Works in place: the caller's own string is changed, so it must be writable.
  std::replace(given, given + length, '/', '\\');
  const std::string_view text(given, length);
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) {
    return media::NotifyError("media root: the root path has no device part");
  }
  const uint32_t root_address = gMediaFsRoot.address();
  if (MediaFsPathKind(path) == 1) {
    MediaStrCopy(root_address, kMediaPathSize, path);
    gMediaFsRoot->colon_index = static_cast<int32_t>(colon);
  } else {
    // Everything before the last colon is replaced by "D", which puts the colon at index 1
    // whatever its place in the given path.
    rex::WriteGuestString(root_address, "D" + std::string(text.substr(colon)), kMediaPathSize);
    gMediaFsRoot->colon_index = 1;
  }
  const size_t stored = std::strlen(root);
  // Compose joins root and name without adding a separator, so the root has to end in one. It is
  // added only if the terminator still fits: 258 characters is the longest root that gets it.
  if (stored != 0 && root[stored - 1] != '\\' && stored + 1 < kMediaPathSize) {
    root[stored] = '\\';
    root[stored + 1] = 0;
  }
}

void MediaFsRootInit() {
  // Only the call that brings the count to 1 clears the path, so a later user does not wipe a root
  // already set.
  if (rex::GuestAtomicAdd(gMediaFsRoot.address() + offsetof(MediaFsRoot, use_count), 1) == 1) {
    std::memset(gMediaFsRoot->path, 0, kMediaPathSize);
  }
}

void MediaFsRootFinish() {
  if (rex::GuestAtomicAdd(gMediaFsRoot.address() + offsetof(MediaFsRoot, use_count), -1) == 0) {
    std::memset(gMediaFsRoot->path, 0, kMediaPathSize);
  }
}

REX_FUNC(MediaFsFullPath);
REX_FUNC(MediaFsPathKind);
REX_FUNC(MediaFsSetRootDir);
REX_FUNC(MediaFsRootInit);
REX_FUNC(MediaFsRootFinish);
