/*
 * Maps guest paths to files under one host folder and carries out opens, listings and moves there.
 * Each operation first goes through ToHostPath, which splits the path, matches its names on disk
 * and has IsInside check the result against root_. Initialize must succeed before that, since
 * root_ stays empty until then and no path resolves. Host failures come back as FsError values or
 * as nullopt.
 */
#include "rex/filesystem/host_path_device.h"

#include <fcntl.h>

#include <cerrno>

#include "rex/filesystem/guest_path.h"
#include "rex/filesystem/host_file.h"

namespace rex::filesystem {
namespace fs = std::filesystem;

namespace {

// The name in `folder` that equals `name` without regard to case, or `name` itself.
std::string MatchName(const fs::path& folder, const std::string& name) {
  // An exact match wins without a scan. symlink_status does not follow links, so a dangling link
  // also counts as an existing name. If several names differ only in case, the first one the
  // directory yields is taken.
  std::error_code error;
  if (fs::exists(fs::symlink_status(folder / name, error))) return name;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string candidate = it->path().filename().string();
    if (EqualsNoCase(candidate, name)) return candidate;
  }
  return name;
}

int OpenFlags(FileAccess access, Disposition disposition) {
  int flags = O_CLOEXEC | (access == FileAccess::kRead ? O_RDONLY : O_RDWR);
  switch (disposition) {
    case Disposition::kCreateNew:
      // O_EXCL makes the open fail with EEXIST if the file is there, which becomes kAlreadyExists.
      return flags | O_CREAT | O_EXCL;
    case Disposition::kCreateAlways:
      return flags | O_CREAT | O_TRUNC;
    case Disposition::kOpenExisting:
      return flags;
    case Disposition::kOpenAlways:
      return flags | O_CREAT;
    case Disposition::kTruncateExisting:
      return flags | O_TRUNC;
  }
  return flags;
}

}  // namespace

FsError FsErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return FsError::kNotFound;
    case ENOTDIR:
      return FsError::kPathNotFound;
    case EEXIST:
      return FsError::kAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
      return FsError::kAccessDenied;
    case EISDIR:
      return FsError::kNotAFile;
    default:
      return FsError::kIoError;
  }
}

HostPathDevice::HostPathDevice(std::string mount_path, fs::path host_folder, bool read_only, bool case_sensitive)
    : Device(std::move(mount_path)),
      host_folder_(std::move(host_folder)),
      read_only_(read_only),
      case_sensitive_(case_sensitive) {}

bool HostPathDevice::Initialize() {
  std::error_code error;
  if (!fs::is_directory(host_folder_, error)) return false;
  // IsInside compares resolved paths part by part, so the root must be free of links and dots as
  // well.
  root_ = fs::canonical(host_folder_, error);
  return !error;
}

bool HostPathDevice::IsInside(const fs::path& host_path) const {
  std::error_code error;
  // Resolves the links in the part of the path that exists and keeps the rest, so a file about to
  // be created can be checked too.
  const fs::path resolved = fs::weakly_canonical(host_path, error);
  if (error) return false;
  auto inside = resolved.begin();
  // Comparing whole parts keeps /srv/game2 out of a root /srv/game, which a comparison of text
  // would let in. The root itself counts as inside.
  for (auto part = root_.begin(); part != root_.end(); ++part, ++inside) {
    if (inside == resolved.end() || *inside != *part) return false;
  }
  return true;
}

std::optional<fs::path> HostPathDevice::ToHostPath(std::string_view path) const {
  if (root_.empty()) return std::nullopt;  // not initialised
  const auto parts = SplitRelativePath(path);
  if (!parts) return std::nullopt;
  fs::path host = root_;
  // Each name is looked up in the folder matched so far. A name that is not found keeps the
  // guest's spelling, which a new file then gets.
  for (const std::string& part : *parts) host /= case_sensitive_ ? part : MatchName(host, part);
  if (!IsInside(host)) return std::nullopt;
  return host;
}

OpenResult HostPathDevice::Open(std::string_view path, FileAccess access, Disposition disposition) {
  const auto host = ToHostPath(path);
  if (!host) return {nullptr, FsError::kNotFound};
  std::error_code error;
  const fs::file_status status = fs::status(*host, error);
  const bool existed = fs::exists(status);
  // Only regular files are opened: a FIFO or a device would block its reader or never end.
  if (existed && !fs::is_regular_file(status)) return {nullptr, FsError::kNotAFile};
  const bool creates =
      !existed && disposition != Disposition::kOpenExisting && disposition != Disposition::kTruncateExisting;
  const bool changes = access != FileAccess::kRead || creates || disposition == Disposition::kCreateAlways ||
                       disposition == Disposition::kTruncateExisting;
  // On a read-only device a missing file gives kAccessDenied if the call would have created it, as
  // with kCreateNew, and kNotFound otherwise, as with kTruncateExisting.
  if (read_only_ && changes) return {nullptr, existed || creates ? FsError::kAccessDenied : FsError::kNotFound};
  const int descriptor = ::open(host->c_str(), OpenFlags(access, disposition), 0644);
  if (descriptor < 0) {
    // errno is saved first because the folder check below makes host calls that may overwrite it.
    // That check tells a missing folder from a missing file, as both give ENOENT.
    const int cause = errno;
    if (cause == ENOENT && !fs::is_directory(host->parent_path(), error)) return {nullptr, FsError::kPathNotFound};
    return {nullptr, FsErrorFromErrno(cause)};
  }
  return {std::make_unique<HostFile>(descriptor, *host), FsError::kNone, creates};
}

std::optional<EntryInfo> HostPathDevice::Stat(std::string_view path) {
  const auto host = ToHostPath(path);
  if (!host) return std::nullopt;
  return HostEntryInfo(*host, host->filename().string());
}

std::optional<std::vector<EntryInfo>> HostPathDevice::List(std::string_view folder) {
  const auto host = ToHostPath(folder);
  std::error_code error;
  if (!host || !fs::is_directory(*host, error)) return std::nullopt;
  std::vector<EntryInfo> entries;
  for (fs::directory_iterator it(*host, error), end; !error && it != end; it.increment(error)) {
    if (!IsInside(it->path())) continue;  // a link that leads out of the folder is not listed
    if (auto info = HostEntryInfo(it->path(), it->path().filename().string())) entries.push_back(std::move(*info));
  }
  // A listing that breaks off midway is dropped rather than returned in part; an empty folder
  // gives an empty list, not nullopt.
  if (error) return std::nullopt;
  return entries;
}

FsError HostPathDevice::Move(std::string_view from, std::string_view to) {
  const auto source = ToHostPath(from);
  const auto target = ToHostPath(to);
  if (!source || !target) return FsError::kNotFound;
  if (read_only_) return FsError::kAccessDenied;
  std::error_code error;
  if (!fs::exists(fs::symlink_status(*source, error))) return FsError::kNotFound;
  // rename would silently replace an existing file, so a taken target is refused beforehand. The
  // links themselves are checked, not their targets.
  if (fs::exists(fs::symlink_status(*target, error))) return FsError::kAlreadyExists;
  fs::rename(*source, *target, error);
  return error ? FsErrorFromErrno(error.value()) : FsError::kNone;
}

}  // namespace rex::filesystem
