// libFuzzer target for the AFS table-of-contents reader: the input is an
// archive file; its first 4 bytes choose the record's room and the size form.
// The reader is fed the file in 2048-byte buffers, as the archive layer reads
// it, into a record of exactly that room (AddressSanitizer catches any write
// past it).
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "media/file_handle/afs_toc.h"

// The reader needs no runtime and logs nothing.
extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t room = kAfsRecordMinimumBytes + (uint32_t{data[0]} | uint32_t{data[1]} << 8) * 4;
  const AfsSizeForm form = (data[2] & 1) != 0 ? AfsSizeForm::kBytes32 : AfsSizeForm::kSectors16;
  const std::span<const uint8_t> file(data + 4, size - 4);
  std::vector<uint8_t> record(room, 0);
  const AfsParseLimits limits{file.size(), room};
  int32_t parsed = 0;
  std::string fault;
  for (size_t offset = 0;; offset += kAfsSectorBytes) {
    std::vector<uint8_t> buffer(kAfsSectorBytes, 0);
    if (offset < file.size()) {
      std::copy_n(file.begin() + static_cast<ptrdiff_t>(offset),
                  std::min<size_t>(kAfsSectorBytes, file.size() - offset), buffer.begin());
    }
    if (AfsParseBuffer(buffer, record, form, limits, parsed, fault) != AfsParseResult::kNeedMore) break;
    if (offset > file.size()) __builtin_trap();  // the reader asked for a buffer past the file
  }
  return 0;
}
