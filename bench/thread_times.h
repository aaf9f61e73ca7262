// The CPU time the process's threads and another process (the X server) have
// used, read from /proc, by the kind of work each thread does: a bench takes
// two readings around its timed frames and gives the difference a frame, so
// that the whole frame's cost is accounted for on every thread it runs on,
// not only on the one it measures the wall-clock time of.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace qvr1::bench {

// Milliseconds of CPU (user and system) by kind of thread.
struct ThreadTimes {
  double game = 0;        // the guest's thread, which issues the GL calls
  double rasteriser = 0;  // llvmpipe's threads
  double window = 0;      // the process's main thread: events, the presenter's painting and swaps
  double other = 0;       // every other thread of the process (sound, file reads, the media server)
  double server = 0;      // the X server, which takes each swap's copy of the window
  double total() const { return game + rasteriser + window + other + server; }
  ThreadTimes operator-(const ThreadTimes& o) const {
    return {game - o.game, rasteriser - o.rasteriser, window - o.window, other - o.other, server - o.server};
  }
};

namespace detail {

// A /proc stat file's name (its command) and user plus system time in milliseconds; false when unreadable.
inline bool ReadStat(const std::string& path, std::string* name, double* ms) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return false;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof(line), file) != nullptr;
  std::fclose(file);
  const char* open = std::strchr(line, '(');
  const char* close = std::strrchr(line, ')');
  if (!read || open == nullptr || close == nullptr) return false;
  *name = std::string(open + 1, close);
  // After the name: state (field 3) ... utime (14) and stime (15).
  unsigned long user = 0, system = 0;
  if (std::sscanf(close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2) return false;
  *ms = static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return true;
}

}  // namespace detail

// The times now: `game` is the guest thread's id, `server` the X server's process (-1: none).
inline ThreadTimes ReadThreadTimes(pid_t game, pid_t server) {
  ThreadTimes times;
  const pid_t main_thread = getpid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::string name;
    double ms = 0;
    if (!detail::ReadStat((entry.path() / "stat").string(), &name, &ms)) continue;
    const pid_t tid = static_cast<pid_t>(std::stol(entry.path().filename().string()));
    if (tid == game) {
      times.game += ms;
    } else if (tid == main_thread) {
      times.window += ms;
    } else if (name.rfind("llvmpipe", 0) == 0) {
      times.rasteriser += ms;
    } else {
      times.other += ms;
    }
  }
  std::string name;
  double ms = 0;
  if (server > 0 && detail::ReadStat("/proc/" + std::to_string(server) + "/stat", &name, &ms)) times.server = ms;
  return times;
}

}  // namespace qvr1::bench
