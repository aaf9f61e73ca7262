// Outside data for a fuzzer as a loaded file: a memory pool block of the
// data's size (zeroed to the block's end) with a guarded block right behind
// it, in a pool that is emptied for every input. A target's
// LLVMFuzzerInitialize returns StartGuestFuzzing<PoolFileHarness>().
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "bench/guest_fuzz.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

class GuardedPoolFile {
 public:
  static constexpr uint32_t kPoolBytes = 0x40000;
  static constexpr uint32_t kMaxBytes = 0x8000;

  // The file of a fuzz input; none for an empty input or one past kMaxBytes.
  static std::optional<GuardedPoolFile> FromInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxBytes) return std::nullopt;
    return GuardedPoolFile(data, static_cast<uint32_t>(size));
  }

  GuardedPoolFile(const uint8_t* data, uint32_t size) {
    PoolReset();
    file_ = PoolAlloc(size, 0, 0, 0);
    guard_ = PoolAlloc(kGuardBytes, 0, 0, 0);
    if (file_ == 0 || guard_ == 0) __builtin_trap();
    block_ = PoolBlockSize(file_);
    std::memset(rex::GuestPtr<uint8_t>(file_), 0, block_);
    std::memcpy(rex::GuestPtr<uint8_t>(file_), data, size);
    std::memset(rex::GuestPtr<uint8_t>(guard_), kGuard, kGuardBytes);
  }

  uint32_t address() const { return file_; }
  uint32_t block() const { return block_; }
  // `length` bytes at `at` lie inside the file's block.
  bool Holds(uint32_t at, uint32_t length) const {
    return at >= file_ && at - file_ <= block_ && length <= block_ - (at - file_);
  }
  // Traps when anything wrote to the block behind the file.
  void CheckGuard() const {
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(guard_);
    if (std::any_of(bytes, bytes + kGuardBytes, [](uint8_t b) { return b != kGuard; })) __builtin_trap();
  }

 private:
  static constexpr uint32_t kGuardBytes = 64;
  static constexpr uint8_t kGuard = 0xA5;

  uint32_t file_ = 0;
  uint32_t guard_ = 0;
  uint32_t block_ = 0;
};

// The guest thread and the memory pool of a target's files.
struct PoolFileHarness {
  PoolFileHarness() { PoolCreate(GuardedPoolFile::kPoolBytes); }
  rex::GuestThreadScope thread;
};
