/*
 * Turns the table of contents of an AFS archive into the size table of an archive record, one
 * buffer per call. The first call checks the header and writes the count and data start; each call
 * then appends entry sizes until the count is reached, the buffer runs out or a check fails.
 * Between calls progress lives only in the record and in entries_parsed, so the caller must pass
 * both back unchanged and begin with a zeroed record.
 */
#include "media/file_handle/afs_toc.h"

#include <cstring>

namespace {

// These three are offsets into the big-endian record, matching entry_count, entry_count16 and
// record_size of MediaFsArchive; they are not offsets into the file.
constexpr uint32_t kCountOffset = 8;
constexpr uint32_t kCount16Offset = 12;
constexpr uint32_t kRecordSizeOffset = 4;

// Has no bounds check: the caller makes sure that four bytes follow the offset. Bytes 01 02 00 00
// give 513.
uint32_t LoadLittle32(std::span<const uint8_t> bytes, size_t offset) {
  return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
         uint32_t{bytes[offset + 3]} << 24;
}

// Writes the highest byte first and keeps only the low width bytes: 513 is stored as 00 00 02 01
// in four bytes, or 02 01 in two.
void StoreBig(std::span<uint8_t> record, size_t offset, uint32_t value, size_t width) {
  for (size_t index = 0; index < width; ++index) {
    record[offset + index] = static_cast<uint8_t>(value >> (8 * (width - 1 - index)));
  }
}

uint32_t LoadBig(std::span<const uint8_t> record, size_t offset, size_t width) {
  uint32_t value = 0;
  for (size_t index = 0; index < width; ++index) value = value << 8 | record[offset + index];
  return value;
}

// 0 bytes take 0 sectors, 2048 take 1 and 2049 take 2. The 64-bit argument keeps the rounding from
// wrapping for sizes near 4 GB.
uint64_t SectorsUp(uint64_t bytes) { return (bytes + kAfsSectorBytes - 1) / kAfsSectorBytes; }

size_t EntryWidth(AfsSizeForm form) { return form == AfsSizeForm::kBytes32 ? 4 : 2; }

// The sector at which the entry data ends so far: the data start plus every stored size.
uint64_t DataEndSector(std::span<const uint8_t> record, AfsSizeForm form, int32_t entries) {
  const size_t width = EntryWidth(form);
  const uint32_t start = LoadBig(record, kAfsRecordFixedBytes, width);
  uint64_t end = form == AfsSizeForm::kBytes32 ? SectorsUp(start) : start;
  for (int32_t index = 0; index < entries; ++index) {
    const uint32_t size = LoadBig(record, kAfsRecordFixedBytes + width * (1 + static_cast<size_t>(index)), width);
    // Each size is rounded up on its own because each entry starts on a sector: 100 and 3000 bytes
    // take 1 + 2 = 3 sectors, although their sum would fit in 2.
    end += form == AfsSizeForm::kBytes32 ? SectorsUp(size) : size;
  }
  return end;
}

bool ParseHeader(std::span<const uint8_t> buffer, std::span<uint8_t> record, AfsSizeForm form,
                 const AfsParseLimits& limits, std::string& fault) {
  if (buffer.size() < 16 || std::memcmp(buffer.data(), "AFS", 3) != 0) {
    fault = "the file does not begin with \"AFS\"";
    return false;
  }
  const uint32_t count = LoadLittle32(buffer, 4);
  const uint32_t first_offset = LoadLittle32(buffer, 8);
  // Tested before AfsRecordBytes, whose 32-bit arithmetic cannot wrap for counts up to this limit.
  if (count > kAfsMaxEntries) {
    fault = "more than 65,535 entries";
    return false;
  }
  if (AfsRecordBytes(count, form) > limits.record_capacity) {
    fault = "the size table does not fit in the archive record";
    return false;
  }
  // The table takes 8 bytes of header and 8 per entry. Nothing is written to the record until this
  // last check has passed.
  if (8 + 8 * uint64_t{count} > limits.file_bytes || first_offset > limits.file_bytes) {
    fault = "the table of contents points past the end of the file";
    return false;
  }
  StoreBig(record, kCountOffset, count, 4);
  StoreBig(record, kCount16Offset, count, 2);
  StoreBig(record, kRecordSizeOffset, AfsRecordBytes(count, form), 4);
  const uint32_t start = form == AfsSizeForm::kBytes32 ? first_offset : first_offset / kAfsSectorBytes;
  StoreBig(record, kAfsRecordFixedBytes, start, EntryWidth(form));
  return true;
}

}  // namespace

uint32_t AfsRecordBytes(uint32_t entries, AfsSizeForm form) {
  if (form == AfsSizeForm::kBytes32) return 4 * entries + 288;
  // The fixed 280 bytes plus a start and N sizes of 2 bytes each, rounded up to a multiple of 4: 2
  // entries need 286 and get 288.
  return (2 * entries + 284) & ~3u;
}

AfsParseResult AfsParseBuffer(std::span<const uint8_t> buffer, std::span<uint8_t> record, AfsSizeForm form,
                              const AfsParseLimits& limits, int32_t& entries_parsed, std::string& fault) {
  if (record.size() < kAfsRecordMinimumBytes || record.size() < limits.record_capacity) {
    fault = "the archive record is smaller than its stated room";
    return AfsParseResult::kFailed;
  }
  // A later buffer starts with an entry's offset, so its first size is word 1. In the first buffer
  // the header moves the first size to word 3.
  size_t word = 1;
  if (LoadBig(record, kCountOffset, 4) == 0 && entries_parsed == 0) {
    if (!ParseHeader(buffer, record, form, limits, fault)) return AfsParseResult::kFailed;
    word = 3;
  }
  const int32_t count = static_cast<int32_t>(LoadBig(record, kCountOffset, 4));
  if (count == 0) return AfsParseResult::kComplete;
  // Rounded up, so that a last entry ending in a partly filled sector is accepted.
  const uint64_t file_sectors = SectorsUp(limits.file_bytes);
  const size_t width = EntryWidth(form);
  uint64_t end_sector = DataEndSector(record, form, entries_parsed);
  for (; (word + 1) * 4 <= buffer.size(); word += 2) {
    const uint32_t bytes = LoadLittle32(buffer, word * 4);
    const uint64_t sectors = SectorsUp(bytes);
    if (form != AfsSizeForm::kBytes32 && sectors > kAfsMaxEntries) {
      fault = "an entry is larger than 65,535 sectors";
      return AfsParseResult::kFailed;
    }
    end_sector += sectors;
    if (end_sector > file_sectors) {
      fault = "an entry reaches past the end of the file";
      return AfsParseResult::kFailed;
    }
    const uint32_t stored = form == AfsSizeForm::kBytes32 ? bytes : static_cast<uint32_t>(sectors);
    // Slot 0 holds the data start, so entry 0 goes into slot 1. ParseHeader has already checked
    // that the slots for the whole count fit.
    StoreBig(record, kAfsRecordFixedBytes + width * (1 + static_cast<size_t>(entries_parsed)), stored, width);
    if (++entries_parsed == count) return AfsParseResult::kComplete;
  }
  return AfsParseResult::kNeedMore;
}
