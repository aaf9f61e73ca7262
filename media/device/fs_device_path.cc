// Splitting a media path into its device part and the device's path, and
// choosing the device that serves it.
#include <cstring>

#include "media/device/fs_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// The limit of 9 is 8 characters and the terminator. With no default set, the buffer becomes
// empty, which MediaFsDevResolve tests for.
void CopyDefaultDevice(uint32_t device_buffer) {
  rex::WriteGuestString(device_buffer, gMediaFs->default_device, kMediaFsDefaultNameSize);
}

}  // namespace

// "cd:a.bin" gives "CD" and "a.bin"; "a.bin" and "d:/a.bin" give an empty device and the whole
// path. A null full path leaves both buffers untouched.
void MediaFsDevSplitPath(uint32_t device_buffer, uint32_t path_buffer, uint32_t full_path) {
  if (full_path == 0) return;
  const char* full = rex::GuestPtr<const char>(full_path);
  char* device = rex::GuestPtr<char>(device_buffer);
  char* path = rex::GuestPtr<char>(path_buffer);
  uint32_t stop = 0;
  while (stop < kMediaFsPathChars && full[stop] != ':' && full[stop] != 0) {
    device[stop] = full[stop];
    ++stop;
  }
  device[stop] = 0;
  // The end came before any colon, so what was copied as a device was the path itself; stop + 1
  // takes the terminator along.
  if (full[stop] == 0) {
    std::memcpy(path, full, stop + 1);
    device[0] = 0;
    return;
  }
  uint32_t start = stop + 1;
  if (stop == 1) {  // a drive letter: the letter stays in the path
    device[0] = 0;
    start = 0;
  }
  uint32_t length = 0;
  // The limit counts from the start of the full path, so after "CD:" at most 294 characters
  // remain. If the first 297 characters hold no colon and the path goes on, nothing is copied and
  // callers see an empty path.
  for (uint32_t at = start; at < kMediaFsPathChars && full[at] != 0; ++at) path[length++] = full[at];
  path[length] = 0;
  // Registered names are upper case and MediaFsDevFind compares case exactly.
  for (char* c = device; *c != 0; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
}

// Turns "a.bin" into "CD:a.bin", but only for a device that answers exactly 1 to the command. A
// zero device name stands for the default device.
void MediaFsDevPrefixPath(uint32_t device_name, uint32_t path_buffer) {
  const uint32_t name =
      device_name != 0 ? device_name : gMediaFs.address() + offsetof(MediaFsDeviceState, default_device);
  const uint32_t control = media::DeviceEntry(MediaFsDevFind(name), kMediaFsControl);
  if (control == 0 || rex::GuestCall<int32_t>(control, 0u, kMediaFsWantsQualifiedPaths, 0u, 0u) != 1) return;
  // The path is copied out first because the same buffer is overwritten with the prefixed form.
  const std::string saved = rex::ReadGuestString(path_buffer, kMediaFsPathChars);
  rex::WriteGuestString(gMediaFs.address() + offsetof(MediaFsDeviceState, scratch), saved, kMediaFsPathBufferSize);
  rex::WriteGuestString(path_buffer, rex::ReadGuestString(name) + ":" + saved, kMediaFsPathBufferSize);
}

// Both buffers may be rewritten: on success they hold the name of the chosen device and the path
// to hand to it. The answer is 0 when neither the named nor the default device is registered.
uint32_t MediaFsDevResolve(uint32_t device_buffer, uint32_t path_buffer, uint32_t full_path) {
  if (rex::Load<uint8_t>(device_buffer) == 0) {
    CopyDefaultDevice(device_buffer);
    if (rex::Load<uint8_t>(device_buffer) == 0) return 0;
  }
  MediaFsDevPrefixPath(device_buffer, path_buffer);
  if (const uint32_t table = MediaFsDevFind(device_buffer); table != 0) return table;
  // An unregistered device part stays in the path that the default device receives.
  CopyDefaultDevice(device_buffer);
  const uint32_t table = MediaFsDevFind(device_buffer);
  if (table == 0) return 0;
  // Restores the full path over the split one, so "XY:a.bin" reaches the default device
  // unshortened; this route asks for no prefix.
  rex::WriteGuestString(path_buffer, rex::ReadGuestString(full_path, kMediaFsPathChars), kMediaFsPathBufferSize);
  return table;
}

REX_FUNC(MediaFsDevSplitPath);
REX_FUNC(MediaFsDevResolve);
REX_FUNC(MediaFsDevPrefixPath);
