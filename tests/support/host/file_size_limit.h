// The process's file-size limit (`ulimit -f`) lowered while the object lives, met
// as the program meets it: a write past it fails with EFBIG instead of ending
// the process. Every thread of the test process writes under the limit meanwhile;
// the test's output goes to a pipe, which the limit does not bound.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>

#include "rex/filesystem/file_size_limit.h"

namespace qvr1::testing {

class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(uint64_t bytes) {
    rex::filesystem::FailWritesPastTheFileSizeLimit();
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &previous_), 0);
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
  }
  ~ScopedFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit previous_{};
};

}  // namespace qvr1::testing
