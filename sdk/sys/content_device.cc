#include "sdk/sys/content_device.h"

#include "rex/logging/log.h"

namespace sdk::sys {
namespace fs = rex::filesystem;
namespace {

constexpr std::string_view kPendingSuffix = ".partial";

// A file being written: every write goes to the temporary file, which takes
// the target's place when the file is closed, unless a write failed. A file
// whose writes all went through but which cannot take its place then (its
// last flush or the replace fails) marks `replace_failed`, since its writer
// has no other way to learn of it.
class ReplacingFile final : public fs::File {
 public:
  ReplacingFile(std::unique_ptr<fs::File> pending, std::filesystem::path pending_path,
                std::filesystem::path target_path, std::shared_ptr<std::atomic<bool>> replace_failed)
      : pending_(std::move(pending)),
        pending_path_(std::move(pending_path)),
        target_path_(std::move(target_path)),
        replace_failed_(std::move(replace_failed)) {}

  ~ReplacingFile() override {
    std::error_code error;
    if (failed_ || !pending_->Flush()) {
      rex::log::Core().error("the write of {} failed; the previous file is kept", target_path_.string());
      if (!failed_) replace_failed_->store(true);
      pending_.reset();
      std::filesystem::remove(pending_path_, error);
      return;
    }
    pending_.reset();
    std::filesystem::rename(pending_path_, target_path_, error);
    if (error) {
      rex::log::Core().error("{} cannot replace {}: {}", pending_path_.string(), target_path_.string(),
                             error.message());
      replace_failed_->store(true);
    }
  }

  std::optional<uint32_t> Read(uint64_t offset, void* buffer, uint32_t size) override {
    return pending_->Read(offset, buffer, size);
  }
  std::optional<uint32_t> Write(uint64_t offset, const void* data, uint32_t size) override {
    const std::optional<uint32_t> written = pending_->Write(offset, data, size);
    if (written != size) failed_ = true;
    return written;
  }
  std::optional<uint64_t> Length() override { return pending_->Length(); }
  bool SetLength(uint64_t length) override { return Check(pending_->SetLength(length)); }
  bool Flush() override { return Check(pending_->Flush()); }
  bool SetWriteTime(uint64_t write_time) override { return pending_->SetWriteTime(write_time); }
  std::optional<fs::EntryInfo> Info() override { return pending_->Info(); }

 private:
  bool Check(bool succeeded) {
    if (!succeeded) failed_ = true;
    return succeeded;
  }

  std::unique_ptr<fs::File> pending_;
  std::filesystem::path pending_path_;
  std::filesystem::path target_path_;
  std::shared_ptr<std::atomic<bool>> replace_failed_;
  bool failed_ = false;
};

std::string_view WithoutLeadingSeparators(std::string_view path) {
  while (!path.empty() && (path.front() == '\\' || path.front() == '/')) path.remove_prefix(1);
  return path;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace

std::string PendingWriteName(std::string_view name) { return std::string(name) + std::string(kPendingSuffix); }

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
  const std::string pending_name = PendingWriteName(name);
  const std::filesystem::path target_path = folder_.host_folder() / std::string(name);
  const std::filesystem::path pending_path = folder_.host_folder() / pending_name;
  std::error_code error;
  if (keeps_content) {
    std::filesystem::copy_file(target_path, pending_path, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return {.file = nullptr, .error = fs::FsError::kIoError};
  }
  fs::OpenResult pending =
      folder_.Open(pending_name, fs::FileAccess::kReadWrite,
                   keeps_content ? fs::Disposition::kOpenExisting : fs::Disposition::kCreateAlways);
  if (!pending.file) return pending;
  return {.file = std::make_unique<ReplacingFile>(std::move(pending.file), pending_path, target_path, replace_failed_),
          .error = fs::FsError::kNone,
          .created = !exists};
}

}  // namespace sdk::sys
