// A program that installs the crash handlers and then faults: "one" faults on one
// worker thread, "two" on two worker threads at the same moment. Each faulting
// thread prints its thread id first. Like the program, it meets the file-size
// limit as a failed write.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "rex/filesystem/file_size_limit.h"
#include "src/main/crash/crash_handler.h"

namespace {

// The store through null is the fault itself: the undefined-behaviour sanitizer
// does not stop it first.
__attribute__((no_sanitize("undefined"))) void PrintThreadIdAndFault(std::latch& ready) {
  std::printf("%ld\n", static_cast<long>(syscall(SYS_gettid)));
  std::fflush(stdout);
  ready.arrive_and_wait();
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int threads = argc > 1 && std::strcmp(argv[1], "two") == 0 ? 2 : 1;
  rex::filesystem::FailWritesPastTheFileSizeLimit();
  qvr1::crash::InstallCrashHandlers();
  std::latch ready(threads);
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) workers.emplace_back([&ready] { PrintThreadIdAndFault(ready); });
  for (std::thread& worker : workers) worker.join();
  return 0;
}
