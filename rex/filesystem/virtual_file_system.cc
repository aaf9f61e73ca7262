/*
 * Routes guest paths to mounted devices. Resolve rewrites a path through the symbolic links, picks
 * the device with the longest matching mount path and returns it with the remaining path; the file
 * operations then call that device. mutex_ guards the devices, the links and the read filter, but
 * is not held during the device's own work. ResolvedPath shares ownership, so a device
 * unregistered meanwhile lives until the call is done.
 */
#include "rex/filesystem/virtual_file_system.h"

#include <algorithm>
#include <mutex>

#include "rex/filesystem/guest_path.h"

namespace rex::filesystem {
namespace {

constexpr int kMaxLinkDepth = 8;

// The entry whose key is the longest path prefix of `path`.
template <typename Range, typename KeyOf>
auto LongestPrefix(const Range& entries, std::string_view path, KeyOf key_of) {
  auto best = entries.end();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    const std::string_view key = key_of(*it);
    // The longest key wins whatever the order of registration: with "\Device\Harddisk0" and
    // "\Device\Harddisk0\Partition1" mounted, a path below the partition goes to the second. Two
    // matching keys of one length would be equal but for case, which registration rules out.
    if (HasPathPrefix(path, key) && (best == entries.end() || key.size() > key_of(*best).size())) best = it;
  }
  return best;
}

}  // namespace

bool VirtualFileSystem::RegisterDevice(std::unique_ptr<Device> device) {
  if (!device) return false;
  std::unique_lock lock(mutex_);
  for (const auto& mounted : devices_) {
    if (EqualsNoCase(mounted->mount_path(), device->mount_path())) return false;
  }
  devices_.push_back(std::move(device));
  return true;
}

bool VirtualFileSystem::UnregisterDevice(std::string_view mount_path) {
  std::unique_lock lock(mutex_);
  return std::erase_if(devices_, [&](const auto& device) { return EqualsNoCase(device->mount_path(), mount_path); }) >
         0;
}

void VirtualFileSystem::RegisterSymbolicLink(std::string_view path, std::string_view target) {
  std::unique_lock lock(mutex_);
  // Removing the old link first keeps one entry per path, compared without case.
  std::erase_if(links_, [&](const auto& link) { return EqualsNoCase(link.first, path); });
  links_.emplace_back(path, target);
}

bool VirtualFileSystem::UnregisterSymbolicLink(std::string_view path) {
  std::unique_lock lock(mutex_);
  return std::erase_if(links_, [&](const auto& link) { return EqualsNoCase(link.first, path); }) > 0;
}

std::optional<ResolvedPath> VirtualFileSystem::Resolve(std::string_view guest_path) const {
  if (guest_path.size() > kMaxGuestPathLength) return std::nullopt;
  std::shared_lock lock(mutex_);
  std::string path(guest_path);
  for (int depth = 0;; ++depth) {
    const auto link = LongestPrefix(links_, path, [](const auto& l) -> std::string_view { return l.first; });
    if (link == links_.end()) break;
    // Eight replacements are allowed; a path that still matches a link after them is given up,
    // which ends loops.
    if (depth == kMaxLinkDepth) return std::nullopt;
    // Only the prefix is replaced: if "game:" stands for "\Device\Harddisk0\Partition1", then
    // "game:\a.bin" becomes "\Device\Harddisk0\Partition1\a.bin". The result may start with
    // another link, so the loop looks again.
    path = link->second + path.substr(link->first.size());
  }
  const auto device = LongestPrefix(devices_, path, [](const auto& d) -> std::string_view { return d->mount_path(); });
  if (device == devices_.end()) return std::nullopt;
  // The remainder keeps its leading separator, as in "\a.bin"; SplitRelativePath drops the empty
  // part this makes.
  return ResolvedPath{*device, path.substr((*device)->mount_path().size())};
}

std::optional<std::filesystem::path> VirtualFileSystem::HostPath(std::string_view guest_path) const {
  const auto resolved = Resolve(guest_path);
  if (!resolved) return std::nullopt;
  return resolved->device->HostPath(resolved->relative);
}

void VirtualFileSystem::SetReadFilter(ReadFilter filter) {
  std::unique_lock lock(mutex_);
  read_filter_ = std::move(filter);
}

OpenResult VirtualFileSystem::Open(std::string_view guest_path, FileAccess access, Disposition disposition) const {
  const auto resolved = Resolve(guest_path);
  if (!resolved) return {nullptr, FsError::kNotFound};
  OpenResult opened = resolved->device->Open(resolved->relative, access, disposition);
  if (!opened.file || access != FileAccess::kRead) return opened;
  ReadFilter filter;
  {
    std::shared_lock lock(mutex_);
    // The filter is copied under the lock and run without it, so it may itself call into this file
    // system, and a slow filter holds up no registration.
    filter = read_filter_;
  }
  if (filter) opened.file = filter(resolved->device->mount_path() + resolved->relative, std::move(opened.file));
  return opened;
}

std::optional<EntryInfo> VirtualFileSystem::Stat(std::string_view guest_path) const {
  const auto resolved = Resolve(guest_path);
  if (!resolved) return std::nullopt;
  return resolved->device->Stat(resolved->relative);
}

std::optional<std::vector<EntryInfo>> VirtualFileSystem::List(std::string_view guest_folder) const {
  const auto resolved = Resolve(guest_folder);
  if (!resolved) return std::nullopt;
  return resolved->device->List(resolved->relative);
}

FsError VirtualFileSystem::Move(std::string_view from, std::string_view to) const {
  const auto source = Resolve(from);
  const auto target = Resolve(to);
  if (!source) return FsError::kNotFound;
  if (!target) return FsError::kPathNotFound;
  // Devices are compared after links are followed, so two different link names for one device
  // still allow a move.
  if (source->device != target->device) return FsError::kAccessDenied;
  return source->device->Move(source->relative, target->relative);
}

}  // namespace rex::filesystem
