// The AFS table-of-contents parser: fills an archive record's size table from
// the table's sectors, one buffer at a time. All numbers in the file are
// little-endian: "AFS", a byte, the entry count N, then (offset, size) pairs;
// only entry 0's offset is read, as the start of the entry data.
//
// Archives come from game data that mods can replace, so the parser refuses a
// table it cannot hold or trust: a size table larger than the record's room,
// a table or entry data that reaches past the end of the file, more than
// 65,535 entries, or (16-bit form) an entry above 65,535 sectors.
#pragma once

#include <cstdint>
#include <span>
#include <string>

inline constexpr uint32_t kAfsRecordFixedBytes = 280;  // fields before the size table
inline constexpr uint32_t kAfsRecordMinimumBytes = 284;
inline constexpr uint32_t kAfsMaxEntries = 65535;
inline constexpr uint32_t kAfsSectorBytes = 2048;

enum class AfsSizeForm : uint8_t { kSectors16 = 0, kBytes32 = 1 };

enum class AfsParseResult { kNeedMore, kComplete, kFailed };

struct AfsParseLimits {
  uint64_t file_bytes;       // bytes of the archive file (or of the entry holding it)
  uint32_t record_capacity;  // bytes the caller supplied for the record
};

// The bytes a record needs for N entries in the given form.
uint32_t AfsRecordBytes(uint32_t entries, AfsSizeForm form);

// Parses one buffer of the table. `record` is the whole record (big-endian
// fields as the archive layer lays them out); `entries_parsed` counts the sizes
// stored so far (0 before the first buffer). On kFailed, `fault` says why.
AfsParseResult AfsParseBuffer(std::span<const uint8_t> buffer, std::span<uint8_t> record, AfsSizeForm form,
                              const AfsParseLimits& limits, int32_t& entries_parsed, std::string& fault);
