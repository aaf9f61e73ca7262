/*
 * Reads, writes and describes host files for the device layer. HostFile owns an open descriptor
 * and passes explicit offsets to pread and pwrite, so its transfers share no file position.
 * SetWriteTime and Info go by the stored path instead, so they depend on that path still naming
 * the file. Host times pass through the two conversion functions on their way in and out.
 */
#include "rex/filesystem/host_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace rex::filesystem {
namespace {

// 100 ns units from 1601-01-01 to 1970-01-01.
constexpr int64_t kConsoleEpochOffset = 116'444'736'000'000'000;
using ConsoleUnits = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

}  // namespace

uint64_t ToConsoleTime(std::filesystem::file_time_type time) {
  const auto system = std::chrono::file_clock::to_sys(time);
  // The start of 1970 gives 116444736000000000, and one second later gives 10000000 more. Parts
  // finer than 100 ns are cut off.
  return static_cast<uint64_t>(std::chrono::duration_cast<ConsoleUnits>(system.time_since_epoch()).count() +
                               kConsoleEpochOffset);
}

std::filesystem::file_time_type FromConsoleTime(uint64_t console_time) {
  // The subtraction is done signed, so that times before 1970 become negative counts.
  const ConsoleUnits since_1970(static_cast<int64_t>(console_time) - kConsoleEpochOffset);
  return std::chrono::file_clock::from_sys(std::chrono::sys_time<ConsoleUnits>(since_1970));
}

HostFile::HostFile(int descriptor, std::filesystem::path path) : descriptor_(descriptor), path_(std::move(path)) {}

HostFile::~HostFile() { ::close(descriptor_); }

std::optional<uint32_t> HostFile::Read(uint64_t offset, void* buffer, uint32_t size) {
  // Loops until the buffer is full or the file ends: 100 bytes asked for at offset 950 of a
  // 1000-byte file return 50, and a read at the end returns 0.
  uint32_t done = 0;
  while (done < size) {
    const ssize_t got =
        ::pread(descriptor_, static_cast<uint8_t*>(buffer) + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<uint32_t>(got);
  }
  return done;
}

std::optional<uint32_t> HostFile::Write(uint64_t offset, const void* data, uint32_t size) {
  uint32_t done = 0;
  while (done < size) {
    const ssize_t put =
        ::pwrite(descriptor_, static_cast<const uint8_t*>(data) + done, size - done, static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      // Bytes written by earlier rounds stay in the file, so a failed write may have changed it in
      // part.
      return std::nullopt;
    }
    done += static_cast<uint32_t>(put);
  }
  return done;
}

std::optional<uint64_t> HostFile::Length() {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

bool HostFile::SetLength(uint64_t length) { return ::ftruncate(descriptor_, static_cast<off_t>(length)) == 0; }

bool HostFile::Flush() { return ::fsync(descriptor_) == 0; }

bool HostFile::SetWriteTime(uint64_t write_time) {
  std::error_code error;
  std::filesystem::last_write_time(path_, FromConsoleTime(write_time), error);
  return !error;
}

std::optional<EntryInfo> HostFile::Info() { return HostEntryInfo(path_, path_.filename().string()); }

std::optional<EntryInfo> HostEntryInfo(const std::filesystem::path& path, std::string name) {
  std::error_code error;
  // status follows links, so a link is described by what it points to, and a dangling one has no
  // entry.
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return std::nullopt;
  EntryInfo info;
  info.name = std::move(name);
  info.directory = std::filesystem::is_directory(status);
  // Only the owner's write bit counts, not whether this process may write the file.
  info.read_only = (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
  if (!info.directory) info.size = std::filesystem::file_size(path, error);
  const auto time = std::filesystem::last_write_time(path, error);
  if (!error) info.write_time = ToConsoleTime(time);
  return info;
}

}  // namespace rex::filesystem
