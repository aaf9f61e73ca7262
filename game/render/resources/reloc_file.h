// Bounded access to a relocatable file while it is prepared. Offsets become
// guest addresses by adding the file's address; every field read or written
// and every offset followed must lie inside the file, so a damaged or hostile
// file cannot reach memory outside it. A relocator runs twice: first as a
// dry run that only checks (a violation throws RelocRefused), then for real,
// so a refused file is left untouched; a file whose fields alias each other
// passes the dry run and is refused in the real walk, which then puts back
// what it wrote. A file relocated whole is recorded as
// prepared (game/core/data/prepared_blocks.h).
#pragma once

#include <fmt/format.h>
#include <cstdint>

#include <stdexcept>
#include <vector>

#include "rex/memory/guest_access.h"

class RelocRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RelocFile {
 public:
  RelocFile(uint32_t file, uint32_t size, bool dry_run, uint32_t level = 0)
      : file_(file), size_(size), dry_run_(dry_run), level_(level) {}

  uint32_t address() const { return file_; }
  uint32_t size() const { return size_; }
  bool dry_run() const { return dry_run_; }
  // How many files being prepared enclose this one (0 for a file of its own).
  uint32_t level() const { return level_; }

  // Reads the word at a guest address inside the file.
  uint32_t Word(uint32_t at) const {
    Require(at, 4);
    return rex::Load<uint32_t>(at);
  }
  int32_t Count(uint32_t at) const { return static_cast<int32_t>(Word(at)); }
  void SetWord(uint32_t at, uint32_t value) const {
    Require(at, 4);
    if (dry_run_) return;
    written_.push_back({at, rex::Load<uint32_t>(at), 4});
    rex::Store<uint32_t>(at, value);
  }
  void SetHalf(uint32_t at, uint16_t value) const {
    Require(at, 2);
    if (dry_run_) return;
    written_.push_back({at, rex::Load<uint16_t>(at), 2});
    rex::Store<uint16_t>(at, value);
  }
  // Puts back every field this walk wrote, the last first, so the file is as it came.
  void Undo() const {
    for (auto it = written_.rbegin(); it != written_.rend(); ++it) {
      if (it->width == 4) {
        rex::Store<uint32_t>(it->at, it->before);
      } else {
        rex::Store<uint16_t>(it->at, static_cast<uint16_t>(it->before));
      }
    }
    written_.clear();
  }

  // The plain rule: adds the file address to the offset at `at`; returns the address.
  uint32_t Relocate(uint32_t at) const { return Apply(at, Word(at)); }
  // The guarded rule: a value above the file address is an address already.
  uint32_t RelocateGuarded(uint32_t at) const {
    const uint32_t value = Word(at);
    return value > file_ ? value : Apply(at, value);
  }
  // Checks that `count` records of `size` bytes from `at` lie inside the file.
  void RequireRecords(uint32_t at, int64_t count, uint32_t size) const {
    if (count > 0) Require(at, static_cast<uint64_t>(count) * size);
  }
  void Require(uint32_t at, uint64_t length) const {
    if (at < file_ || uint64_t{at} - file_ + length > size_) {
      throw RelocRefused(fmt::format("the range 0x{:08X}+{} lies outside the file", at, length));
    }
  }

 private:
  uint32_t Apply(uint32_t at, uint32_t offset) const {
    if (offset >= size_)
      throw RelocRefused(fmt::format("the offset 0x{:X} at 0x{:08X} lies outside the file", offset, at));
    SetWord(at, file_ + offset);
    return file_ + offset;
  }

  struct Written {
    uint32_t at;
    uint32_t before;
    uint32_t width;
  };

  uint32_t file_;
  uint32_t size_;
  bool dry_run_;
  uint32_t level_;
  mutable std::vector<Written> written_;  // the real walk's writes, for Undo
};

// Runs a relocator body as a dry run and, when the file passes, for real, and
// records the file as prepared. A file this run prepared already is left
// alone; one that arrives marked '!' without that is refused. The file's size comes from the file being
// prepared around it (a nested file) or from the loaded file that holds it
// (FileBytesFrom, game/render/resources/loaded_file.h); a file of neither kind
// is refused.
void RelocRun(const char* relocator, uint32_t file, void (*body)(const RelocFile&));

// The file currently being prepared, for the nested files of a model file.
class RelocNestedScope {
 public:
  RelocNestedScope(uint32_t file, uint32_t size);
  ~RelocNestedScope();
  RelocNestedScope(const RelocNestedScope&) = delete;
  RelocNestedScope& operator=(const RelocNestedScope&) = delete;
};
