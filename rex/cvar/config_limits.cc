#include "rex/cvar/config_limits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace rex::cvar {
namespace {

// Closes the descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool Refuse(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Reads at most `limit` + 1 bytes, so that a file that grew past the limit shows it.
bool ReadAll(int fd, uint64_t limit, std::string& text) {
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    text.append(buffer, static_cast<size_t>(got));
    if (text.size() > limit) return true;
  }
}

// The index just past the end of a string that began before `at`; a one-line
// string also ends at the end of its line.
size_t SkipString(std::string_view text, size_t at, char quote, bool escapes) {
  while (at < text.size() && text[at] != '\n') {
    if (escapes && text[at] == '\\') {
      at += 2;
      continue;
    }
    if (text[at++] == quote) return at;
  }
  return std::min(at, text.size());
}

// Past the closing triple quote of a multi-line string, with the up to two
// quotes that may stand right before it as part of the string.
size_t SkipMultiLineString(std::string_view text, size_t at, std::string_view closing, bool escapes) {
  while (at < text.size()) {
    if (escapes && text[at] == '\\') {
      at += 2;
      continue;
    }
    if (text.substr(at, closing.size()) == closing) {
      at += closing.size();
      for (int extra = 0; extra < 2 && at < text.size() && text[at] == closing[0]; ++extra) ++at;
      return at;
    }
    ++at;
  }
  return text.size();
}

}  // namespace

std::optional<std::string> ReadConfigText(const std::filesystem::path& path, std::string* error) {
  // Opening without waiting: a FIFO with no writer would otherwise block here.
  const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    Refuse(error, fmt::format("cannot open configuration file {}: {}", path.string(), std::strerror(errno)));
    return std::nullopt;
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    Refuse(error, fmt::format("cannot read configuration file {}: {}", path.string(), std::strerror(errno)));
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    Refuse(error, fmt::format("configuration file {} is {}; not read", path.string(), KindOf(status.st_mode)));
    return std::nullopt;
  }
  const auto too_large = [&] {
    Refuse(error,
           fmt::format("configuration file {} is larger than {} bytes; not read", path.string(), kMaxConfigFileBytes));
  };
  if (static_cast<uint64_t>(status.st_size) > kMaxConfigFileBytes) {
    too_large();
    return std::nullopt;
  }
  std::string text;
  if (!ReadAll(file.get(), kMaxConfigFileBytes, text)) {
    Refuse(error, fmt::format("cannot read configuration file {}: {}", path.string(), std::strerror(errno)));
    return std::nullopt;
  }
  if (text.size() > kMaxConfigFileBytes) {
    too_large();
    return std::nullopt;
  }
  return text;
}

int ConfigNestingDepth(std::string_view text) {
  int open = 0;  // brackets and braces not closed yet
  int dots = 0;  // dots of the key being written
  int deepest = 0;
  size_t at = 0;
  while (at < text.size()) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("\"\"\"")) {
      at = SkipMultiLineString(text, at + 3, "\"\"\"", /*escapes=*/true);
      continue;
    }
    if (rest.starts_with("'''")) {
      at = SkipMultiLineString(text, at + 3, "'''", /*escapes=*/false);
      continue;
    }
    switch (text[at]) {
      case '"':
        at = SkipString(text, at + 1, '"', /*escapes=*/true);
        continue;
      case '\'':
        at = SkipString(text, at + 1, '\'', /*escapes=*/false);
        continue;
      case '#':
        at = std::min(text.find('\n', at), text.size());
        continue;
      case '[':
      case '{':
        ++open;
        dots = 0;
        break;
      case ']':
      case '}':
        open = std::max(open - 1, 0);
        dots = 0;
        break;
      case '=':
      case ',':
      case '\n':
        dots = 0;
        break;
      case '.':
        ++dots;
        break;
      default:
        break;
    }
    deepest = std::max(deepest, open + dots);
    ++at;
  }
  return deepest;
}

}  // namespace rex::cvar
