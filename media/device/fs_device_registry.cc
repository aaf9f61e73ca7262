// Registration of devices, the default device, the error hook and the layer's start counts.
#include <cstring>

#include "media/base/guest_record.h"
#include "media/device/fs_device.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(MediaFsDeviceState, gMediaFs);

namespace media {

// Entries are 4-byte words, so kMediaFsControl, 24, lies at offset 96. Accepting table 0 lets
// callers pass a failed lookup straight in and test only the result.
uint32_t DeviceEntry(uint32_t table, MediaFsEntry entry) {
  return table == 0 ? 0 : rex::Load<uint32_t>(table + 4 * entry);
}

void FsLayerError(const char* text) {
  const uint32_t hook = gMediaFs->error_hook;
  if (hook == 0) return;
  const uint32_t size = static_cast<uint32_t>(std::strlen(text) + 1);
  // The hook is a guest function and needs a guest address, so the text is copied to the guest
  // stack; the copy lasts only for this call.
  rex::GuestStackAllocation message(size);
  rex::WriteGuestString(message.address(), text, size);
  rex::GuestCall(hook, static_cast<uint32_t>(gMediaFs->error_user), message.address(), 0u);
}

}  // namespace media

namespace {

void UpperCaseInPlace(char* text) {
  for (; *text != 0; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}

// The error hook, its user word and the counts are not touched, so a hook set before
// MediaFsDevInit survives it.
void ClearTables() {
  for (MediaFsDeviceEntry& device : gMediaFs->devices) media::ClearRecord(device);
  for (MediaFsDevHandle& handle : gMediaFs->handles) media::ClearRecord(handle);
  std::memset(gMediaFs->default_device, 0, sizeof(gMediaFs->default_device));
}

}  // namespace

// Calls nest: only the first one clears the tables, and later ones keep devices and open handles.
void MediaFsDevInit() {
  gMediaFs->init_count = gMediaFs->init_count + 1;
  if (gMediaFs->init_count == 1) ClearTables();
}

// Two calls of MediaFsDevInit need two of these before anything is closed; a surplus call does
// nothing.
void MediaFsDevFinish() {
  if (gMediaFs->init_count == 0) return;
  gMediaFs->init_count = gMediaFs->init_count - 1;
  if (gMediaFs->init_count != 0) return;
  for (MediaFsDevHandle& handle : gMediaFs->handles) {
    // Free slots have table 0 and drop out here. The tables can be cleared only after this loop,
    // which still reads each slot's table and handle.
    if (const uint32_t close = media::DeviceEntry(handle.table, kMediaFsClose); close != 0) {
      rex::GuestCall(close, static_cast<uint32_t>(handle.handle));
    }
  }
  ClearTables();
}

uint32_t MediaFsSetErrorHook(uint32_t function, uint32_t user_word) {
  gMediaFs->error_hook = function;
  gMediaFs->error_user = function != 0 ? user_word : 0;
  return function;
}

// The comparison covers only the length of the wanted name, so "CD" also finds a device registered
// as "CDROM". The first match in table order wins.
uint32_t MediaFsDevFind(uint32_t name) {
  if (name == 0) return 0;
  const char* wanted = rex::GuestPtr<const char>(name);
  const size_t length = std::strlen(wanted);
  if (length == 0) return 0;  // an empty name names no device
  for (const MediaFsDeviceEntry& device : gMediaFs->devices) {
    if (device.name[0] != 0 && std::strncmp(device.name, wanted, length) == 0) return device.table;
  }
  return 0;
}

// Upper-cases the caller's string in place, so it must be writable. The interface function runs
// even when the name is already found; its table is then returned but not stored, and the earlier
// registration stays. With all 32 entries taken the answer is 0.
uint32_t MediaFsDevRegister(uint32_t name, uint32_t interface_function) {
  UpperCaseInPlace(rex::GuestPtr<char>(name));
  const uint32_t table = rex::GuestCall<uint32_t>(interface_function);
  if (MediaFsDevFind(name) != 0) return table;
  for (MediaFsDeviceEntry& device : gMediaFs->devices) {
    if (device.name[0] == 0) {
      device.table = table;
      rex::WriteGuestString(rex::GuestAddressOf(device.name), rex::ReadGuestString(name, kMediaFsDeviceNameSize - 1),
                            kMediaFsDeviceNameSize);
      return table;
    }
  }
  return 0;
}

void MediaFsAddDevice(uint32_t name, uint32_t interface_function) {
  if (name == 0) return media::FsLayerError("media fs: add device with a null name");
  if (interface_function == 0) return media::FsLayerError("media fs: add device with a null interface function");
  const uint32_t table = MediaFsDevRegister(name, interface_function);
  if (table == 0) return media::FsLayerError("media fs: device registration failed");
  // The callback entry is optional. A device that has it gets the forwarder rather than the
  // current hook, with a user word of 0.
  if (const uint32_t set_callback = media::DeviceEntry(table, kMediaFsSetErrorCallback); set_callback != 0) {
    rex::GuestCall(set_callback, rex::GuestAddressOfFunction<&MediaFsDevErrorForward>(), 0u);
  }
}

// The device must be registered before it can become the default; an unknown name is reported and
// the former default stays. An empty name removes the default, so paths without a device part no
// longer resolve.
void MediaFsDevSetDefault(uint32_t name) {
  if (name == 0) return media::FsLayerError("media fs: default device with a null name");
  if (rex::Load<uint8_t>(name) == 0) {
    std::memset(gMediaFs->default_device, 0, sizeof(gMediaFs->default_device));
    return;
  }
  UpperCaseInPlace(rex::GuestPtr<char>(name));
  if (MediaFsDevFind(name) == 0) return media::FsLayerError("media fs: default device not found");
  // Only 8 characters are kept, though a registered name may have 11; the shortened name still
  // finds its device because MediaFsDevFind compares just the wanted length.
  rex::WriteGuestString(rex::GuestAddressOf(gMediaFs->default_device),
                        rex::ReadGuestString(name, kMediaFsDefaultNameSize - 1), kMediaFsDefaultNameSize);
}

// Looks up the hook at each call, so MediaFsSetErrorHook also takes effect for devices added
// earlier. The hook gets its own user word in place of the device's.
void MediaFsDevErrorForward(uint32_t /*user_word*/, uint32_t message, uint32_t detail) {
  if (const uint32_t hook = gMediaFs->error_hook; hook != 0) {
    rex::GuestCall(hook, static_cast<uint32_t>(gMediaFs->error_user), message, detail);
  }
}

REX_FUNC(MediaFsDevInit);
REX_FUNC(MediaFsDevFinish);
REX_FUNC(MediaFsSetErrorHook);
REX_FUNC(MediaFsAddDevice);
REX_FUNC(MediaFsDevRegister);
REX_FUNC(MediaFsDevSetDefault);
REX_FUNC(MediaFsDevFind);
REX_FUNC(MediaFsDevErrorForward);
