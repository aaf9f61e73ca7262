#include "sdk/sys/content_device.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "rex/filesystem/file_replacement.h"
#include "rex/filesystem/host_file.h"
#include "rex/logging/log.h"

namespace sdk::sys {
namespace fs = rex::filesystem;
namespace {

// A file being written: every write goes to the temporary file of its
// replacement, which takes the target's place when the file is closed, unless
// a write failed. A file whose writes all went through but which cannot take
// its place then (its last flush or the replace fails) marks `replace_failed`,
// since its writer has no other way to learn of it.
class ReplacingFile final : public fs::File {
 public:
  ReplacingFile(fs::FileReplacement replacement, std::unique_ptr<fs::File> pending,
                std::shared_ptr<std::atomic<bool>> replace_failed)
      : replacement_(std::move(replacement)),
        pending_(std::move(pending)),
        replace_failed_(std::move(replace_failed)) {}

  ~ReplacingFile() override {
    const std::string target = replacement_.target().string();
    if (!failure_.empty()) {
      rex::log::Core().error("the write of {} failed ({}); the previous file is kept", target, failure_);
      return;  // the replacement discards its temporary file
    }
    pending_.reset();
    std::string reason;
    if (!replacement_.Commit(&reason)) {
      rex::log::Core().error("{}; the previous file is kept", reason);
      replace_failed_->store(true);
    }
  }

  std::optional<uint32_t> Read(uint64_t offset, void* buffer, uint32_t size) override {
    return pending_->Read(offset, buffer, size);
  }
  std::optional<uint32_t> Write(uint64_t offset, const void* data, uint32_t size) override {
    const std::optional<uint32_t> written = pending_->Write(offset, data, size);
    if (written != size) Failed();
    return written;
  }
  std::optional<uint64_t> Length() override { return pending_->Length(); }
  bool SetLength(uint64_t length) override { return Check(pending_->SetLength(length)); }
  bool Flush() override { return Check(pending_->Flush()); }
  bool SetWriteTime(uint64_t write_time) override { return pending_->SetWriteTime(write_time); }
  std::optional<fs::EntryInfo> Info() override { return pending_->Info(); }

 private:
  bool Check(bool succeeded) {
    if (!succeeded) Failed();
    return succeeded;
  }
  // Keeps the reason of the first failed call (errno, as the host call left it).
  void Failed() {
    if (failure_.empty()) failure_ = std::generic_category().message(errno);
  }

  fs::FileReplacement replacement_;
  std::unique_ptr<fs::File> pending_;  // over a descriptor of its own for the temporary file
  std::shared_ptr<std::atomic<bool>> replace_failed_;
  std::string failure_;
};

std::string_view WithoutLeadingSeparators(std::string_view path) {
  while (!path.empty() && (path.front() == '\\' || path.front() == '/')) path.remove_prefix(1);
  return path;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace

ContentDevice::ContentDevice(std::string mount_path, std::filesystem::path package_folder)
    : Device(mount_path), folder_(std::move(mount_path), std::move(package_folder), false, true) {}

fs::OpenResult ContentDevice::Open(std::string_view path, fs::FileAccess access, fs::Disposition disposition) {
  if (access == fs::FileAccess::kRead) return folder_.Open(path, access, disposition);
  // A package holds its files side by side, so a written file is a plain name.
  const std::string_view name = WithoutLeadingSeparators(path);
  if (!IsPlainName(name)) return {.file = nullptr, .error = fs::FsError::kAccessDenied};
  const bool exists = folder_.Stat(name).has_value();
  if (exists && disposition == fs::Disposition::kCreateNew)
    return {.file = nullptr, .error = fs::FsError::kAlreadyExists};
  if (!exists && (disposition == fs::Disposition::kOpenExisting || disposition == fs::Disposition::kTruncateExisting)) {
    return {.file = nullptr, .error = fs::FsError::kNotFound};
  }
  const bool keeps_content =
      exists && (disposition == fs::Disposition::kOpenExisting || disposition == fs::Disposition::kOpenAlways);
  const std::filesystem::path target_path = folder_.host_folder() / std::string(name);
  std::string reason;
  std::optional<fs::FileReplacement> replacement = fs::FileReplacement::Begin(target_path, &reason);
  if (!replacement) {
    const fs::FsError error = fs::FsErrorFromErrno(errno);
    rex::log::Core().error("{}", reason);
    return {.file = nullptr, .error = error};
  }
  if (keeps_content && !replacement->AppendContentOf(target_path, &reason)) {
    rex::log::Core().error("{}; the previous file is kept", reason);
    return {.file = nullptr, .error = fs::FsError::kIoError};
  }
  const int descriptor = ::dup(replacement->descriptor());
  if (descriptor < 0) {
    rex::log::Core().error("cannot write {}: {}", target_path.string(), std::generic_category().message(errno));
    return {.file = nullptr, .error = fs::FsError::kIoError};
  }
  auto pending = std::make_unique<fs::HostFile>(descriptor, replacement->temporary());
  return {.file = std::make_unique<ReplacingFile>(std::move(*replacement), std::move(pending), replace_failed_),
          .error = fs::FsError::kNone,
          .created = !exists};
}

}  // namespace sdk::sys
