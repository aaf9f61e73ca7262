#include "src/main/crash/crash_handler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>

#include "rex/logging/log.h"
#include "src/main/crash/minidump_writer.h"
#include "src/main/host/debug_output.h"

namespace qvr1::crash {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr size_t kSignalStackSize = 64 * 1024;

// Set by the first fault; every later fault waits for the process to end.
std::atomic<bool> crash_handled{false};
// Facts gathered at installation that the handler cannot safely look up.
int64_t utc_offset_seconds = 0;
uint8_t processor_count = 1;
pid_t process_id = 0;

void WriteText(int fd, const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  while (length > 0) {
    const ssize_t written = write(fd, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

// Writes `digits` decimal digits of value into out.
char* PutDecimal(char* out, int64_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + digits;
}

char* PutHex(char* out, uint64_t value, int digits, const char* alphabet) {
  for (int i = digits - 1; i >= 0; --i) {
    out[i] = alphabet[value & 0xF];
    value >>= 4;
  }
  return out + digits;
}

// "UNHANDLED EXCEPTION: Code=0x{:08X} Addr={:p}" on standard error.
void ReportFault(uint32_t code, uint64_t address) {
  char line[96] = "UNHANDLED EXCEPTION: Code=0x";
  char* out = line + 28;
  out = PutHex(out, code, 8, "0123456789ABCDEF");
  const char* addr = " Addr=0x";
  while (*addr) *out++ = *addr++;
  int digits = 1;
  while (digits < 16 && (address >> (4 * digits)) != 0) ++digits;
  out = PutHex(out, address, digits, "0123456789abcdef");
  *out++ = '\n';
  *out = '\0';
  WriteText(STDERR_FILENO, line);
}

// "Crash dump not written to <name>: <reason>" on standard error.
void ReportDumpFailure(const char* name, int error_number) {
  WriteText(STDERR_FILENO, "Crash dump not written to ");
  WriteText(STDERR_FILENO, name);
  WriteText(STDERR_FILENO, ": ");
  const char* reason = strerrordesc_np(error_number);  // a fixed table, unlike strerror's locale
  WriteText(STDERR_FILENO, reason != nullptr ? reason : "unknown error");
  WriteText(STDERR_FILENO, "\n");
}

void OnFault(int signal_number, siginfo_t* info, void* context) {
  if (crash_handled.exchange(true)) {
    // Another thread is writing the dump and will end the process.
    for (;;) pause();
  }
  CrashSnapshot snapshot;
  snapshot.signal_number = signal_number;
  snapshot.info = info;
  snapshot.context = static_cast<const ucontext_t*>(context);
  snapshot.thread_id = static_cast<pid_t>(syscall(SYS_gettid));
  snapshot.process_id = process_id;
  snapshot.time = time(nullptr);
  snapshot.processor_count = processor_count;

  char name[32];
  FormatDumpName(snapshot.time + utc_offset_seconds, name);
  // A dump of the same second (another copy of the program in this folder) is left as it is.
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  bool written = fd >= 0 && WriteMinidump(fd, snapshot);
  const int write_error = errno;
  if (fd >= 0) written = close(fd) == 0 && written;
  if (written) {
    host::DebugOutput("Crash dump written to ");
    host::DebugOutput(name);
    host::DebugOutput("\n");
  } else {
    if (fd >= 0) unlink(name);  // a cut dump is no dump
    ReportDumpFailure(name, write_error);
  }
  ReportFault(ExceptionCodeFor(signal_number, info ? info->si_code : 0),
              static_cast<uint64_t>(snapshot.context->uc_mcontext.gregs[REG_RIP]));
  // End the process by the same signal, as if no handler had been installed.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

[[noreturn]] void OnTerminate() {
  rex::log::Core().critical("std::terminate called!");
  rex::log::FlushAll();
  std::abort();
}

void InstallSignalStack() {
  static std::unique_ptr<char[]> stack = std::make_unique<char[]>(kSignalStackSize);
  stack_t alternate{};
  alternate.ss_sp = stack.get();
  alternate.ss_size = kSignalStackSize;
  if (sigaltstack(&alternate, nullptr) != 0) {
    rex::log::Core().warn("qvr1: no separate signal stack; a stack overflow will leave no crash dump");
  }
}

}  // namespace

void FormatDumpName(int64_t local_seconds, char (&name)[32]) {
  // Days since 1970 to a civil date (proleptic Gregorian calendar).
  int64_t days = local_seconds / 86400;
  int64_t seconds = local_seconds % 86400;
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_index = (5 * day_of_year + 2) / 153;
  const int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  const int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);

  char* out = name;
  for (const char* prefix = "crash_"; *prefix;) *out++ = *prefix++;
  out = PutDecimal(out, year, 4);
  out = PutDecimal(out, month, 2);
  out = PutDecimal(out, day, 2);
  *out++ = '_';
  out = PutDecimal(out, seconds / 3600, 2);
  out = PutDecimal(out, seconds / 60 % 60, 2);
  out = PutDecimal(out, seconds % 60, 2);
  for (const char* suffix = ".dmp"; *suffix;) *out++ = *suffix++;
  *out = '\0';
}

void InstallCrashHandlers() {
  host::InitDebugOutput();
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  utc_offset_seconds = local.tm_gmtoff;
  const long processors = sysconf(_SC_NPROCESSORS_ONLN);
  processor_count = static_cast<uint8_t>(processors > 0 && processors < 255 ? processors : 255);
  process_id = getpid();
  InstallSignalStack();

  struct sigaction action {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // A second fault inside the handler ends the process instead of entering it again.
  sigemptyset(&action.sa_mask);
  for (int signal_number : kFaultSignals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : kFaultSignals) {
    if (sigaction(signal_number, &action, nullptr) != 0) {
      rex::log::Core().error("qvr1: the crash handler for signal {} could not be installed", signal_number);
    }
  }
  std::set_terminate(OnTerminate);
}

}  // namespace qvr1::crash
