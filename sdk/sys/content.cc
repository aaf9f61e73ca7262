/*
 * Turns guest content requests into work on host folders and mounts in the attached file system.
 * Both create calls meet in OpenPackage, which checks the guest's data, finds the profile's folder
 * and passes the package to Mount; SysContentClose rebuilds the same mount path from the root name
 * to undo it. Results of requests with an overlapped record mostly travel through Finish, while
 * the enumerator and device data calls return theirs directly. Mounting and unmounting share
 * g_mounts_mutex, so a device and its symbolic link change as a pair.
 */
#include "sdk/sys/content.h"

#include <fmt/format.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rex/cpu/registration.h"
#include "rex/filesystem/virtual_file_system.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/content_device.h"
#include "sdk/sys/enumerators.h"
#include "sdk/sys/files.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/overlapped.h"
#include "sdk/sys/profile_achievements.h"
#include "sdk/sys/users.h"
#include "sdk/test_seams.h"

namespace sdk::sys {
namespace {

constexpr std::string_view kContentFolderName = "content";
constexpr std::string_view kMountFolder = "\\Device\\Content\\";
constexpr size_t kRootNameCapacity = 16;
constexpr uint64_t kContentBlockSize = 0x1000;
// The low word of the ninth argument's 8-byte slot in the caller's frame.
constexpr uint32_t kNinthArgumentOffset = 0x54;

std::mutex g_mounts_mutex;
std::atomic<bool> g_free_space_fixed{false};
std::atomic<uint64_t> g_fixed_free_space{0};

// Chooses whether Finish overwrites the extended error with the HRESULT form or leaves what
// CompleteOverlapped put in the record.
enum class Extended { kHresult, kPlain };

// Ends a request with a Windows-style error (0 = success) and answers "pending".
uint32_t Finish(uint32_t overlapped, uint32_t error, Extended form = Extended::kHresult) {
  CompleteOverlapped(overlapped, error, 0);
  // For example, kErrorDiskFull (112) becomes 0x80070070, while 0 stays 0.
  if (form == Extended::kHresult) rex::GuestPtr<XOverlapped>(overlapped)->extended_error = ContentHresult(error);
  return kErrorIoPending;
}

// An unknown device, a user who is not signed in and a missing storage root all give nullopt. A
// caller that must tell the sign-in case apart checks SignedInProfile itself first.
std::optional<std::filesystem::path> DeviceFolder(uint32_t user, uint32_t device) {
  if (device != kContentDeviceId) return std::nullopt;
  const std::optional<LocalProfile> profile = SignedInProfile(user);
  if (!profile) return std::nullopt;
  std::filesystem::path folder = ContentFolder(profile->xuid);
  if (folder.empty()) return std::nullopt;
  return folder;
}

// A package's folder name is its file name: printable, no separators, not "." or "..".
std::optional<std::string> PackageName(const ContentData& content) {
  // The length is bounded by the field because a name of 42 characters has no terminator to stop
  // at.
  std::string name(content.file_name, strnlen(content.file_name, sizeof(content.file_name)));
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  for (unsigned char c : name) {
    // Refusing separators keeps the name a single path component, so joining it to the profile's
    // content folder cannot lead elsewhere: "SAVE01" passes, "a/b" does not.
    if (c < 0x20 || c >= 0x7F || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) {
      return std::nullopt;
    }
  }
  return name;
}

std::optional<std::string> RootName(uint32_t root) {
  if (root == 0) return std::nullopt;
  // Asks for one character more than the limit, so that a name of 17 or more is seen as too long
  // and refused instead of being cut to 16 and mistaken for another root.
  std::string name = rex::ReadGuestString(root, kRootNameCapacity + 1);
  // The name becomes the last part of the mount path and the text before the colon of the link, so
  // it may hold neither separators nor a colon.
  if (name.empty() || name.size() > kRootNameCapacity || name.find_first_of("\\/:") != std::string::npos) {
    return std::nullopt;
  }
  return name;
}

uint64_t FreeSpace(const std::filesystem::path& folder) {
  if (g_free_space_fixed.load()) return g_fixed_free_space.load();
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  // A failed query counts as no free space, so a create with a nonzero size then ends in
  // kErrorDiskFull.
  return error ? 0 : space.available;
}

ContentData ItemFor(uint32_t device, const std::string& name) {
  // Zeroing the whole record supplies the terminators and padding that the copies below do not
  // write.
  ContentData item{};
  item.device_id = device;
  item.content_type = kContentTypeSavedGame;
  // The folder name serves as the display name too, each byte widened to 16 bits. The bound keeps
  // the last of the 128 units zero, so at most 127 characters are copied.
  for (size_t i = 0; i < name.size() && i + 1 < std::size(item.display_name); ++i) {
    item.display_name[i] = static_cast<uint16_t>(static_cast<unsigned char>(name[i]));
  }
  // A name of exactly 42 characters fills the field and leaves no terminator, which PackageName
  // allows for when the title passes the item back.
  std::memcpy(item.file_name, name.data(), std::min(name.size(), sizeof(item.file_name)));
  return item;
}

// Mounts the package folder at "<root>:"; an error number, 0 on success.
uint32_t Mount(const std::string& root, const std::filesystem::path& package) {
  rex::filesystem::VirtualFileSystem* file_system = AttachedFileSystem();
  // There is a file system only between the runtime's join and leave steps; outside them a mount
  // reports the device as not connected.
  if (file_system == nullptr) return kErrorDeviceNotConnected;
  const std::string mount_path = std::string(kMountFolder) + root;
  auto device = std::make_unique<ContentDevice>(mount_path, package);
  // Initialising before registration means that a folder which cannot be served never becomes
  // visible to the title.
  if (!device->Initialize()) return kErrorFileCorrupt;
  std::lock_guard lock(g_mounts_mutex);
  // A refused registration returns before the link is touched, so a package already mounted under
  // this root keeps its link.
  if (!file_system->RegisterDevice(std::move(device))) return kErrorAlreadyExists;
  // With the root "save", the link "save:" leads to "\Device\Content\save".
  file_system->RegisterSymbolicLink(root + ":", mount_path);
  return 0;
}

// Whether the package mounted at `mount_path` kept a previous file because a
// closed file could not take its place.
bool PackageReplaceFailed(const rex::filesystem::VirtualFileSystem& file_system, const std::string& mount_path) {
  const std::optional<rex::filesystem::ResolvedPath> resolved = file_system.Resolve(mount_path);
  // A remaining relative part means the path resolved to something inside a device rather than to
  // a device mounted exactly here, so its flag would not belong to this package.
  if (!resolved || !resolved->relative.empty()) return false;
  const auto* package = dynamic_cast<const ContentDevice*>(resolved->device.get());
  return package != nullptr && package->replace_failed();
}

uint32_t OpenPackage(uint32_t user, uint32_t root, uint32_t content, uint32_t disposition,
                     std::optional<uint64_t> content_size, uint32_t overlapped) {
  // Without an overlapped record there is nowhere to report, so this error is returned directly.
  // The later failures go through Finish, and the caller sees kErrorIoPending.
  if (overlapped == 0 || content == 0) return kErrorInvalidParameter;
  const auto& record = *rex::GuestPtr<ContentData>(content);
  const std::optional<std::string> root_name = RootName(root);
  const std::optional<std::string> package_name = PackageName(record);
  if (!root_name || !package_name || record.content_type != kContentTypeSavedGame ||
      (disposition != kContentCreateAlways && disposition != kContentOpenExisting)) {
    return Finish(overlapped, kErrorInvalidParameter);
  }
  // Tested apart from DeviceFolder, whose nullopt would otherwise turn a missing sign-in into
  // kErrorDeviceNotConnected.
  if (!SignedInProfile(user)) return Finish(overlapped, kErrorNoSuchUserSignin);
  const std::optional<std::filesystem::path> folder = DeviceFolder(user, record.device_id);
  if (!folder) return Finish(overlapped, kErrorDeviceNotConnected);
  const std::filesystem::path package = *folder / *package_name;
  std::error_code error;
  if (disposition == kContentOpenExisting) {
    if (!std::filesystem::is_directory(package, error)) return Finish(overlapped, kErrorFileNotFound);
  } else {
    // Also makes missing parent folders, such as the profile's content folder on its first save. A
    // folder that already exists is no error, so creating a package again goes on to mount it with
    // its files.
    std::filesystem::create_directories(package, error);
    if (error) {
      rex::log::Core().error("the content package {} cannot be made: {}", package.string(), error.message());
      return Finish(overlapped, error == std::errc::no_space_on_device ? kErrorDiskFull : kErrorIoDevice);
    }
    // Comes after the folder is made because the space query needs an existing path. A size equal
    // to the free space passes; SysContentCreate gives no size and skips the test.
    if (content_size && FreeSpace(package) < *content_size) return Finish(overlapped, kErrorDiskFull);
  }
  return Finish(overlapped, Mount(*root_name, package));
}

}  // namespace

std::filesystem::path ContentFolder(uint64_t xuid) {
  const std::filesystem::path profiles = ProfileStorageRoot();
  // An empty root must stay empty: joined with the parts below it would become a relative path,
  // and DeviceFolder could no longer tell that there is no storage.
  if (profiles.empty()) return profiles;
  // The XUID is padded to 16 upper-case hex digits, so 0xAB gives the folder "00000000000000AB".
  return profiles / fmt::format("{:016X}", xuid) / std::string(kContentFolderName);
}

void SetContentFreeSpaceForTesting(std::optional<uint64_t> free_bytes) {
  // The value is stored before the flag, so a reader that sees the flag newly set also finds the
  // value that goes with it.
  g_fixed_free_space.store(free_bytes.value_or(0));
  g_free_space_fixed.store(free_bytes.has_value());
}

uint32_t SysContentCreateEnumerator(uint32_t user, uint32_t device, uint32_t content_type, uint32_t /*flags*/,
                                    uint32_t count, uint32_t size_address, uint32_t handle_address) {
  if (!SignedInProfile(user)) return kErrorNoSuchUserSignin;
  const std::optional<std::filesystem::path> folder = DeviceFolder(user, device);
  if (!folder) return kErrorDeviceNotConnected;
  std::vector<uint8_t> items;
  std::error_code error;
  // Another content type, or a profile that has no content folder yet, is not an error: the caller
  // gets a handle to an empty listing.
  if (content_type == kContentTypeSavedGame && std::filesystem::is_directory(*folder, error)) {
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
      // Packages are folders, so loose files in the content folder are left out.
      if (!entry.is_directory(error)) continue;
      const ContentData item = ItemFor(device, entry.path().filename().string());
      const auto* bytes = reinterpret_cast<const uint8_t*>(&item);
      // Items are laid end to end as raw 308-byte records, matching the item size given to
      // CreateEnumerator.
      items.insert(items.end(), bytes, bytes + sizeof(item));
    }
  }
  // This is the buffer size for one read of `count` items, not for the whole listing: 4 gives 1232
  // bytes, and 0 is treated as 1 and gives 308.
  if (size_address != 0) rex::Store<uint32_t>(size_address, std::max<uint32_t>(count, 1) * sizeof(ContentData));
  rex::Store<uint32_t>(handle_address, CreateEnumerator(sizeof(ContentData), std::move(items)));
  return 0;
}

uint32_t SysContentCreate(uint32_t user, uint32_t root, uint32_t content, uint32_t disposition,
                          uint32_t /*disposition_address*/, uint32_t /*licence_address*/, uint32_t overlapped) {
  return OpenPackage(user, root, content, disposition, std::nullopt, overlapped);
}

uint32_t ContentCreateEx(uint32_t user, uint32_t root, uint32_t content, uint32_t disposition,
                         uint32_t /*disposition_address*/, uint32_t /*licence_address*/, uint32_t /*cache_size*/,
                         uint64_t content_size, uint32_t overlapped) {
  return OpenPackage(user, root, content, disposition, content_size, overlapped);
}

uint32_t SysContentCreateEx(rex::PPCContext& context, uint32_t user, uint32_t root, uint32_t content,
                            uint32_t disposition, uint32_t disposition_address, uint32_t licence_address,
                            uint32_t cache_size, uint64_t content_size) {
  // The first eight arguments arrive in registers; the ninth has to be loaded from guest memory
  // relative to the stack pointer, r1.
  const uint32_t overlapped = rex::Load<uint32_t>(static_cast<uint32_t>(context.r[1]) + kNinthArgumentOffset);
  return ContentCreateEx(user, root, content, disposition, disposition_address, licence_address, cache_size,
                         content_size, overlapped);
}

uint32_t SysContentClose(uint32_t root, uint32_t overlapped) {
  if (overlapped == 0) return kErrorInvalidParameter;
  const std::optional<std::string> root_name = RootName(root);
  rex::filesystem::VirtualFileSystem* file_system = AttachedFileSystem();
  if (!root_name || file_system == nullptr) return Finish(overlapped, kErrorFileNotFound);
  // Held until the return, so no mount under the same root can slip in between removing the device
  // and removing its link.
  std::lock_guard lock(g_mounts_mutex);
  const std::string mount_path = std::string(kMountFolder) + *root_name;
  // Must be read before the device is unregistered, since afterwards the mount path no longer
  // resolves to it.
  const bool replace_failed = PackageReplaceFailed(*file_system, mount_path);
  if (!file_system->UnregisterDevice(mount_path)) return Finish(overlapped, kErrorFileNotFound);
  file_system->UnregisterSymbolicLink(*root_name + ":");
  if (replace_failed) {
    rex::log::Core().error("the content package \"{}\" is closed, but a file written in it kept the previous one",
                           *root_name);
    return Finish(overlapped, kErrorIoDevice);
  }
  return Finish(overlapped, 0);
}

uint32_t SysContentGetCreator(uint32_t user, uint32_t content, uint32_t is_creator_address, uint32_t xuid_address,
                              uint32_t overlapped) {
  if (overlapped == 0 || content == 0) return kErrorInvalidParameter;
  const auto& record = *rex::GuestPtr<ContentData>(content);
  const std::optional<LocalProfile> profile = SignedInProfile(user);
  if (!profile) return Finish(overlapped, kErrorNoSuchUserSignin);
  const std::optional<std::filesystem::path> folder = DeviceFolder(user, record.device_id);
  const std::optional<std::string> package_name = PackageName(record);
  if (!folder) return Finish(overlapped, kErrorDeviceNotConnected);
  std::error_code error;
  // A name that could not belong to a package is reported as not found here, whereas OpenPackage
  // calls it an invalid parameter.
  if (!package_name || !std::filesystem::is_directory(*folder / *package_name, error)) {
    return Finish(overlapped, kErrorFileNotFound);
  }
  // The lookup covers only this user's own folder, so a package that is found has this user as its
  // creator. Either output address may be 0 to skip that result.
  if (is_creator_address != 0) rex::Store<uint32_t>(is_creator_address, 1);
  if (xuid_address != 0) rex::Store<uint64_t>(xuid_address, profile->xuid);
  return Finish(overlapped, 0);
}

uint32_t SysContentGetDeviceData(uint32_t device, uint32_t device_data) {
  if (device != kContentDeviceId || ProfileStorageRoot().empty()) return kErrorDeviceNotConnected;
  if (device_data == 0) return kErrorInvalidParameter;
  ContentDeviceData data{};
  data.device_id = device;
  data.device_type = 1;  // hard disk
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(ProfileStorageRoot(), error);
  data.total_bytes = error ? 0 : space.capacity;
  // Goes through FreeSpace so that a free space fixed for testing shows here too; the total still
  // comes from the host.
  data.free_bytes = FreeSpace(ProfileStorageRoot());
  constexpr std::string_view kName = "Hard Drive";
  // The ten characters need no explicit terminator, because the record was zeroed and the name
  // field has 28 units.
  for (size_t i = 0; i < kName.size(); ++i) data.name[i] = static_cast<uint16_t>(kName[i]);
  *rex::GuestPtr<ContentDeviceData>(device_data) = data;
  return 0;
}

uint32_t SysContentGetDeviceState(uint32_t device, uint32_t overlapped) {
  if (overlapped == 0) return kErrorInvalidParameter;
  // Takes no user, so the device counts as connected whenever a storage root is known, even with
  // nobody signed in.
  const bool connected = device == kContentDeviceId && !ProfileStorageRoot().empty();
  return Finish(overlapped, connected ? 0 : kErrorDeviceNotConnected, Extended::kPlain);
}

uint64_t SysContentCalculateSize(uint64_t bytes, uint32_t /*block_count*/) {
  // Rounds the files up to whole 0x1000-byte blocks and adds the fixed overhead: 0 bytes give
  // 0x1A000, 1 byte gives 0x1B000 and 0x1001 bytes give 0x1C000.
  return kContentPackageOverhead + (bytes + kContentBlockSize - 1) / kContentBlockSize * kContentBlockSize;
}

uint32_t SysShowDeviceSelectorUI(uint32_t user, uint32_t /*content_type*/, uint32_t /*flags*/, uint64_t /*bytes*/,
                                 uint32_t device_address, uint32_t overlapped) {
  if (overlapped == 0 || device_address == 0) return kErrorInvalidParameter;
  if (!SignedInProfile(user)) return kErrorNoSuchUserSignin;
  const bool available = !ProfileStorageRoot().empty();
  // Stored before Finish completes the record, so a title that waits for completion finds the
  // device word filled in. On failure the word keeps its old value.
  if (available) rex::Store<uint32_t>(device_address, kContentDeviceId);
  return Finish(overlapped, available ? 0 : kErrorDeviceNotConnected);
}

uint32_t SysGetOverlappedExtendedError(uint32_t overlapped) {
  return rex::GuestPtr<XOverlapped>(overlapped)->extended_error;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysContentCreateEnumerator);
REX_FUNC(SysContentCreate);
// This wrapper is registered rather than ContentCreateEx because it fetches the overlapped address
// from the guest stack.
REX_FUNC(SysContentCreateEx);
REX_FUNC(SysContentClose);
REX_FUNC(SysContentGetCreator);
REX_FUNC(SysContentGetDeviceData);
REX_FUNC(SysContentGetDeviceState);
REX_FUNC(SysContentCalculateSize);
REX_FUNC(SysShowDeviceSelectorUI);
REX_FUNC(SysGetOverlappedExtendedError);
