/*
 * Turns an address into the bounds of the file around it and tests blocks and names against them,
 * throwing FileRefused on the first that does not fit.
 */
#include "game/model/data/file_range.h"

#include <fmt/format.h>

#include "game/model/model_log.h"
#include "rex/memory/guest_access.h"

FileRange::FileRange(uint32_t address) {
  const FileExtent extent = FileExtentAround(address);
  if (extent.size == 0) throw FileRefused("it lies in no loaded file and no pool block in use");
  start_ = extent.start;
  size_ = extent.size;
}

void FileRange::Require(uint32_t at, uint64_t length, const char* what) const {
  // The first test keeps the subtraction from going below zero, and the sum is 64-bit so it cannot
  // wrap. With a start of 0x1000 and a size of 0x100, 0x10 bytes at 0x10F0 end exactly at the
  // limit and pass; 0x11 bytes are refused.
  if (at < start_ || uint64_t{at} - start_ + length > size_) {
    throw FileRefused(fmt::format("{} (0x{:08X}, {} bytes) lies outside the file", what, at, length));
  }
}

void FileRange::RequireName(uint32_t at, uint32_t capacity, const char* what) const {
  // The full capacity must fit, even when the terminator comes early.
  Require(at, capacity, what);
  for (uint32_t i = 0; i < capacity; ++i) {
    if (rex::Load<uint8_t>(at + i) == 0) return;
  }
  throw FileRefused(fmt::format("{} at 0x{:08X} has no terminator in {} bytes", what, at, capacity));
}

void LogRefusedFile(const char* kind, uint32_t file, const char* user, const std::string& reason) {
  const FileExtent extent = FileExtentAround(file);
  // The tag is read from bytes 1 to 3 of the file, so it is logged only when the first four bytes
  // lie inside a known extent.
  const bool tagged = extent.size != 0 && file - extent.start + 4 <= extent.size;
  const std::string tag = tagged ? rex::ReadGuestString(file + 1, 3) : std::string("?");
  qvr1::model::Log().error("{}: the {} at 0x{:08X} (tag \"{}\") is refused: {}", user, kind, file, tag, reason);
}
