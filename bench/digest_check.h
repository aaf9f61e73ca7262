// The end of a bench's check of its work before the timing: the digest of
// what the work made against the one its result was verified with
// (bench/frame_digest.h makes digests of guest records and draws).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qvr1::bench {

// Prints the digest of `what`; exits with 1 when it is not `expected`.
inline void CheckDigest(const char* bench, const char* what, uint64_t found, uint64_t expected) {
  const auto hex = [](uint64_t value) { return static_cast<unsigned long long>(value); };
  std::printf("%s: the digest of %s is %016llx\n", bench, what, hex(found));
  if (found == expected) return;
  std::fflush(stdout);
  std::fprintf(stderr,
               "%s: the digest of %s should be %016llx: the work's result changed; check the new result, then record "
               "its digest in the bench\n",
               bench, what, hex(expected));
  std::exit(1);
}

}  // namespace qvr1::bench
