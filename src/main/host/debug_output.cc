/*
 * Reads the tracer state from /proc once, keeps it in an atomic shared by both functions, and
 * writes text to standard error only if a tracer was found.
 */
#include "src/main/host/debug_output.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>

namespace qvr1::host {
namespace {

enum class Tracer { kUnknown, kAttached, kNone };
std::atomic<Tracer> tracer{Tracer::kUnknown};

bool TracerAttached() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The label is 10 characters long; stoi skips the tab after it, so "TracerPid:\t0" gives 0, no
    // tracer.
    if (line.starts_with("TracerPid:")) return std::stoi(line.substr(10)) != 0;
  }
  return false;
}

}  // namespace

void InitDebugOutput() {
  // A debugger attached after this check goes unnoticed.
  if (tracer.load() == Tracer::kUnknown) tracer = TracerAttached() ? Tracer::kAttached : Tracer::kNone;
}

void DebugOutput(const char* text) {
  if (tracer.load() == Tracer::kUnknown) InitDebugOutput();
  if (tracer.load() != Tracer::kAttached) return;
  size_t left = std::strlen(text);
  while (left > 0) {
    // A write may take only part of the text, so the loop resumes after it.
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

}  // namespace qvr1::host
