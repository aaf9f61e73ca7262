#include "rex/loader/xex_image_decoder.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "rex/base/byte_order.h"
#include "rex/loader/lzx_decoder.h"

namespace rex::loader {
namespace {

// Each LZX block starts with the size and hash of the block after it.
constexpr uint32_t kLzxBlockHeaderSize = 4 + 20;

XexResult DecodeBasic(const std::vector<BasicRun>& runs, std::span<const uint8_t> stored, std::span<uint8_t> image) {
  uint64_t in = 0;
  uint64_t out = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const BasicRun& run = runs[i];
    if (in + run.data_size > stored.size()) {
      return XexResult::Fail(XexStatus::kCorruptImageData,
                             "basic run {} needs 0x{:X} stored bytes at 0x{:X}, past the end of the file", i,
                             run.data_size, in);
    }
    if (out + run.data_size > image.size()) {
      return XexResult::Fail(XexStatus::kCorruptImageData,
                             "basic run {} puts 0x{:X} bytes at 0x{:X}, past the end of the 0x{:X}-byte image", i,
                             run.data_size, out, image.size());
    }
    std::copy_n(stored.begin() + in, run.data_size, image.begin() + out);
    in += run.data_size;
    // The image is already clear, and zeros past its end are nothing to write.
    out += uint64_t{run.data_size} + run.zero_size;
  }
  return {};
}

// Gathers the chunk payloads of one block (after its header) into `payload`.
XexResult GatherChunks(std::span<const uint8_t> block, size_t index, std::vector<uint8_t>& payload) {
  size_t at = kLzxBlockHeaderSize;
  while (at + 2 <= block.size()) {
    const uint16_t length = LoadBigEndian<uint16_t>(&block[at]);
    at += 2;
    if (length == 0) break;
    if (at + length > block.size()) {
      return XexResult::Fail(XexStatus::kCorruptLzx,
                             "LZX block {}: a chunk of 0x{:X} bytes at 0x{:X} runs past the block", index, length, at);
    }
    payload.insert(payload.end(), block.begin() + at, block.begin() + at + length);
    at += length;
  }
  return {};
}

XexResult DecodeNormal(const XexHeaders& headers, std::span<const uint8_t> stored, std::span<uint8_t> image) {
  std::vector<uint8_t> payload;
  payload.reserve(stored.size());
  uint64_t position = 0;
  uint32_t block_size = headers.lzx.first_block_size;
  Sha1Digest expected_hash = headers.lzx.first_block_hash;
  for (size_t index = 0; block_size != 0; ++index) {
    if (block_size < kLzxBlockHeaderSize || position + block_size > stored.size()) {
      return XexResult::Fail(XexStatus::kCorruptImageData,
                             "LZX block {} of 0x{:X} bytes at 0x{:X} does not fit in the 0x{:X} stored bytes", index,
                             block_size, position, stored.size());
    }
    const auto block = stored.subspan(position, block_size);
    if (Sha1(block) != expected_hash) {
      const bool key_is_suspect = index == 0 && headers.encryption == Encryption::kNormal;
      return XexResult::Fail(key_is_suspect ? XexStatus::kWrongKey : XexStatus::kCorruptLzx,
                             "LZX block {} does not match its hash", index);
    }
    if (XexResult result = GatherChunks(block, index, payload); !result.ok()) return result;
    block_size = LoadBigEndian<uint32_t>(&block[0]);
    std::copy_n(&block[4], expected_hash.size(), expected_hash.begin());
    position += block.size();
  }
  // The page descriptors give the bytes the stream encodes; without them, the image size.
  const uint64_t length = headers.page_bytes != 0 ? headers.page_bytes : image.size();
  const int error = DecodeLzx(payload, std::countr_zero(headers.lzx.window_size), image.first(length));
  if (error != 0) {
    return XexResult::Fail(XexStatus::kCorruptLzx, "the LZX decoder rejects the image data (error {})", error);
  }
  return {};
}

}  // namespace

XexResult DecodeStoredImage(const XexHeaders& headers, std::span<const uint8_t> stored, std::span<uint8_t> image) {
  std::fill(image.begin(), image.end(), 0);
  switch (headers.compression) {
    case Compression::kNone:
      // The page descriptors say how much of the image the file stores; a file
      // cut short of that is damaged, not an image with zeros at its end.
      if (stored.size() < headers.page_bytes) {
        return XexResult::Fail(XexStatus::kCorruptImageData,
                               "the stored image ends after 0x{:X} bytes, before the 0x{:X} bytes its pages describe",
                               stored.size(), headers.page_bytes);
      }
      std::copy_n(stored.begin(), std::min(stored.size(), image.size()), image.begin());
      return {};
    case Compression::kBasic:
      return DecodeBasic(headers.basic_runs, stored, image);
    case Compression::kNormal:
      return DecodeNormal(headers, stored, image);
    case Compression::kDelta:
      break;
  }
  return XexResult::Fail(XexStatus::kUnsupportedFormat, "compression type {} cannot be decoded",
                         static_cast<uint16_t>(headers.compression));
}

}  // namespace rex::loader
