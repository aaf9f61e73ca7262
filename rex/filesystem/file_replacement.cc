/*
 * Replaces files by way of a temporary sibling: Begin creates it, the append calls fill it, and
 * Commit syncs, closes and renames it. Failures after creation go through Fail, which reports the
 * reason and discards the temporary file, so the object cannot be written to afterwards. The
 * destructor discards whatever was not committed, so callers may simply return early.
 */
#include "rex/filesystem/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

namespace rex::filesystem {
namespace {

constexpr int kNameAttempts = 64;
constexpr size_t kRandomLetters = 8;

std::string ErrorText(int error_number) { return std::generic_category().message(error_number); }

std::string RandomLetters() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  // Both bounds are inclusive and sizeof counts the terminating zero: 36 characters give a size of
  // 37 and a last index of 35.
  std::uniform_int_distribution<size_t> pick(0, sizeof kAlphabet - 2);
  std::string letters(kRandomLetters, ' ');
  for (char& letter : letters) letter = kAlphabet[pick(source)];
  return letters;
}

}  // namespace

// A write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the other
// 6. Empty input succeeds without a write.
bool WriteWhole(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::optional<FileReplacement> FileReplacement::Begin(const std::filesystem::path& target, std::string* error) {
  struct stat replaced {};
  const bool replaces_a_file = ::stat(target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
  int error_number = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::filesystem::path temporary = target;
    temporary += "." + RandomLetters() + ".tmp";
    // O_EXCL makes the open fail if the name exists, so another writer's file is never reused;
    // that case draws a new name.
    const int descriptor = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      error_number = errno;
      if (error_number == EEXIST || error_number == EINTR) continue;
      break;
    }
    FileReplacement replacement(target, std::move(temporary), descriptor);
    // The mode passed to open is reduced by the umask, while fchmod sets the replaced file's
    // permission bits exactly. The mask drops the file type bits.
    if (replaces_a_file && ::fchmod(descriptor, replaced.st_mode & 07777) != 0) {
      error_number = errno;
      replacement.Fail(error, "write", error_number, target);
      // The cleanup in Fail makes system calls that can change errno, which the caller is
      // promised.
      errno = error_number;
      return std::nullopt;
    }
    return replacement;
  }
  if (error) *error = fmt::format("cannot create a file beside {}: {}", target.string(), ErrorText(error_number));
  errno = error_number;
  return std::nullopt;
}

FileReplacement::FileReplacement(std::filesystem::path target, std::filesystem::path temporary, int descriptor)
    : target_(std::move(target)), temporary_(std::move(temporary)), descriptor_(descriptor), pending_(true) {}

// The source is left with no descriptor and nothing pending; otherwise its destructor would close
// and delete the file the new object now owns.
FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      pending_(std::exchange(other.pending_, false)) {}

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Append(std::string_view bytes, std::string* error) {
  if (!WriteWhole(descriptor_, bytes)) return Fail(error, "write", errno, target_);
  return true;
}

bool FileReplacement::AppendContentOf(const std::filesystem::path& source, std::string* error) {
  const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) return Fail(error, "read", errno, source);
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(input, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Saved before close, which could overwrite errno.
      const int read_error = errno;
      ::close(input);
      return Fail(error, "read", read_error, source);
    }
    if (got == 0) break;
    if (!WriteWhole(descriptor_, std::string_view(buffer, static_cast<size_t>(got)))) {
      const int write_error = errno;
      ::close(input);
      return Fail(error, "write", write_error, target_);
    }
  }
  ::close(input);
  return true;
}

// The order matters: syncing before the rename keeps the target's name from pointing at content
// that has not reached the disk. The descriptor is set to -1 even if close fails, so Discard does
// not close it twice. Being in the same folder lets the rename replace the target in one step.
bool FileReplacement::Commit(std::string* error) {
  if (::fsync(descriptor_) != 0) return Fail(error, "write", errno, target_);
  if (::close(std::exchange(descriptor_, -1)) != 0) return Fail(error, "write", errno, target_);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(error, "replace", errno, target_);
  pending_ = false;
  return true;
}

// Can run repeatedly, and does nothing after a successful Commit, because each resource is marked
// as given up when it is released.
void FileReplacement::Discard() {
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
  if (std::exchange(pending_, false)) ::unlink(temporary_.c_str());
}

bool FileReplacement::Fail(std::string* error, std::string_view doing, int error_number,
                           const std::filesystem::path& path) {
  if (error) *error = fmt::format("cannot {} {}: {}", doing, path.string(), ErrorText(error_number));
  Discard();
  return false;
}

// The chain stops at the first failing step, which has already filled in the error.
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
  std::optional<FileReplacement> replacement = FileReplacement::Begin(target, error);
  return replacement && replacement->Append(bytes, error) && replacement->Commit(error);
}

// The temporary file is created before the source is opened; an unreadable source removes it again
// and leaves the target untouched.
bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target, std::string* error) {
  std::optional<FileReplacement> replacement = FileReplacement::Begin(target, error);
  return replacement && replacement->AppendContentOf(source, error) && replacement->Commit(error);
}

}  // namespace rex::filesystem
