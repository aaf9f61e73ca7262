/*
 * Turns a flat memory image into a complete container held in memory, so the loader can be tested
 * without real files. WriteXex first produces the stored image data and the format info, because
 * the header's size and offsets depend on them, then writes the header in file order and finally
 * appends the data, encrypted if a key was given. BasicRuns and LzxBlocks supply the two compact
 * storage forms. The layout returned with the bytes lets tests find the fields they want to
 * damage.
 */
#include "tests/rex/loader/xex_writer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

#include "rex/base/byte_order.h"

namespace qvr1::testing {
namespace {

using rex::loader::AesKey;

constexpr uint32_t kLargePage = 0x10000;
constexpr uint32_t kLzxFrame = 0x8000;
constexpr uint32_t kLzxWindow = 0x20000;
constexpr uint32_t kDefaultStackSize = 0x40000;
constexpr uint32_t kSecuritySize = 0x184 + 24;  // one page descriptor
// Encrypts the image data. With a key in the options the header carries it encrypted under that
// key, otherwise the header holds it as it is and the data stays plain.
constexpr AesKey kSessionKey = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};

// Appends to a vector it merely refers to, so the vector must outlive it. Its position is the
// vector's end, which is why short-lived writers on the same vector continue one another.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
  void U16(uint16_t value) { Append(rex::ToGuestBits(value)); }
  void U32(uint32_t value) { Append(rex::ToGuestBits(value)); }
  void Bytes(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
  // Pads up to an absolute size and never shrinks: a vector already longer than that stays as it
  // is.
  void PadTo(size_t size) { out_.resize(std::max(out_.size(), size), 0); }

 private:
  template <typename T>
  void Append(T bits) {
    // The value is already in guest byte order here, so its bytes are copied as they lie in
    // memory.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&bits);
    out_.insert(out_.end(), bytes, bytes + sizeof(T));
  }
  std::vector<uint8_t>& out_;
};

// Works in place and with padding turned off, so the data length must be a multiple of 16. ECB
// ignores the zero IV, while CBC starts from it.
void Encrypt(const EVP_CIPHER* cipher, const AesKey& key, std::span<uint8_t> data) {
  static constexpr uint8_t kZeroIv[16] = {};
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int written = 0;
  const bool ok = context != nullptr && EVP_EncryptInit_ex(context, cipher, nullptr, key.data(), kZeroIv) == 1 &&
                  EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
                  EVP_EncryptUpdate(context, data.data(), &written, data.data(), static_cast<int>(data.size())) == 1;
  // Freed ahead of the throw so the failure path doesn't leak. OpenSSL accepts null here.
  EVP_CIPHER_CTX_free(context);
  if (!ok) throw std::runtime_error("test AES encryption failed");
}

// One 32 KB frame as an LZX uncompressed block: header bits (E8 flag on the
// first frame only, type 3, 24-bit size) padded to 32 bits as two little-endian
// words, R0-R2, the raw bytes and a pad byte for an odd size.
std::vector<uint8_t> LzxFrame(std::span<const uint8_t> data, bool first, bool invalid_type) {
  const uint32_t type = invalid_type ? 0 : 3;
  // The first frame has the E8 flag as an extra zero bit in front, which moves type and size down
  // by one. For 0x8000 bytes it yields 0x30080000, stored as 08 30 00 00, and a later frame yields
  // 0x60100000, stored as 10 60 00 00.
  uint32_t bits = first ? (type << 28) | (static_cast<uint32_t>(data.size()) << 4)
                        : (type << 29) | (static_cast<uint32_t>(data.size()) << 5);
  std::vector<uint8_t> frame = {static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24),
                                static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
  for (int r = 0; r < 3; ++r) frame.insert(frame.end(), {1, 0, 0, 0});
  frame.insert(frame.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) frame.push_back(0);
  return frame;
}

// The chained LZX blocks; returns the first block's size and hash through the arguments.
std::vector<uint8_t> LzxBlocks(std::span<const uint8_t> image, const XexWriterOptions& options, uint32_t& first_size,
                               rex::loader::Sha1Digest& first_hash) {
  std::vector<std::vector<uint8_t>> chunk_lists;
  for (size_t at = 0; at < image.size(); at += kLzxFrame) {
    const auto frame = LzxFrame(image.subspan(at, std::min<size_t>(kLzxFrame, image.size() - at)), at == 0,
                                at == 0 && options.invalid_lzx_block_type);
    // With 7 frames per block, frames 0 to 6 share the first list and frame 7 opens the second.
    if (chunk_lists.empty() || (at / kLzxFrame) % options.frames_per_lzx_block == 0) chunk_lists.emplace_back();
    // A full frame takes 0x8000 bytes plus 16 for its header and R0-R2, so 0x8010 still fits the
    // 16-bit chunk size.
    ByteWriter(chunk_lists.back()).U16(static_cast<uint16_t>(frame.size()));
    ByteWriter(chunk_lists.back()).Bytes(frame);
  }
  // Each block names the size and hash of the next, so build from the last one back.
  std::vector<uint8_t> stored;
  // The block built first is the last in the file, and its zero size and hash mark the end of the
  // chain.
  uint32_t next_size = 0;
  rex::loader::Sha1Digest next_hash{};
  for (auto list = chunk_lists.rbegin(); list != chunk_lists.rend(); ++list) {
    std::vector<uint8_t> block;
    ByteWriter writer(block);
    writer.U32(next_size);
    writer.Bytes(next_hash);
    writer.Bytes(*list);
    // A chunk size of zero ends the block's chunk list.
    writer.U16(0);
    next_size = static_cast<uint32_t>(block.size());
    // The hash covers the whole block, including the size and hash of its successor, so a change
    // in a later block would alter the hashes of those before it.
    next_hash = rex::loader::Sha1(block);
    stored.insert(stored.begin(), block.begin(), block.end());
  }
  first_size = next_size;
  first_hash = next_hash;
  return stored;
}

struct BasicLayout {
  // Pairs of data length and following zero length. The data bytes alone go into stored.
  std::vector<std::pair<uint32_t, uint32_t>> runs;
  std::vector<uint8_t> stored;
};

// Data runs end where at least 64 zero bytes follow.
BasicLayout BasicRuns(std::span<const uint8_t> image) {
  BasicLayout layout;
  size_t at = 0;
  while (at < image.size()) {
    size_t data_end = at;
    size_t zero_end = at;
    while (data_end < image.size()) {
      zero_end = data_end;
      while (zero_end < image.size() && image[zero_end] == 0) ++zero_end;
      // A shorter gap is kept as data. With 10 data bytes, 20 zeros, 5 data bytes and 100 zeros,
      // the gap of 20 is swallowed and the run becomes 35 data and 100 zero bytes.
      if (zero_end - data_end >= 64 || zero_end == image.size()) break;
      data_end = zero_end + 1;
    }
    layout.stored.insert(layout.stored.end(), image.begin() + at, image.begin() + data_end);
    layout.runs.emplace_back(static_cast<uint32_t>(data_end - at), static_cast<uint32_t>(zero_end - data_end));
    at = zero_end;
  }
  return layout;
}

}  // namespace

void PutBigEndian32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  // Checking the word's last byte proves that all four lie inside, and at() throws if they don't.
  rex::StoreBigEndian<uint32_t>(&bytes.at(offset + 3) - 3, value);
}

std::vector<uint8_t> MakeSyntheticImage(uint32_t size) {
  std::vector<uint8_t> image(size, 0);
  // A fixed start value gives the same image on every run, so failures can be repeated.
  uint32_t state = 0x2468ACE1;
  // The first 0x200 bytes are left for the headers set below. In an image of whole 64 KB pages the
  // last 4 KB page is one of the zero ones, so the basic form ends in a zero run.
  for (uint32_t at = 0x200; at < size; ++at) {
    // Every fourth 4 KB page stays zero, so the basic form has zero runs to skip.
    if ((at / 0x1000) % 4 == 3) continue;
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after short periods.
    image[at] = static_cast<uint8_t>(state >> 24);
  }
  image[0] = 'M';
  image[1] = 'Z';
  image[0x3C] = 0x80;  // little-endian offset of the PE headers
  // The length is given explicitly since the text contains zero bytes. The two bytes after the
  // signature are the machine field, little-endian 0x01F2.
  std::copy_n("PE\0\0\xF2\x01", 6, image.begin() + 0x80);
  return image;
}

XexContainer WriteXex(std::span<const uint8_t> image, const XexWriterOptions& options) {
  if (image.size() % kLargePage != 0) throw std::invalid_argument("test images are whole 64 KB pages");
  const auto image_size = static_cast<uint32_t>(image.size());

  std::vector<uint8_t> stored;
  std::vector<uint8_t> format_info;
  ByteWriter format(format_info);
  format.U32(0);  // size, patched below
  format.U16(options.key ? 1 : 0);
  if (options.storage == XexStorage::kNone) {
    format.U16(0);
    stored.assign(image.begin(), image.end());
  } else if (options.storage == XexStorage::kBasic) {
    format.U16(1);
    BasicLayout basic = BasicRuns(image);
    for (const auto& [data, zeros] : basic.runs) {
      format.U32(data);
      format.U32(zeros);
    }
    stored = std::move(basic.stored);
  } else {
    format.U16(2);
    uint32_t first_size = 0;
    rex::loader::Sha1Digest first_hash{};
    stored = LzxBlocks(image, options, first_size, first_hash);
    format.U32(kLzxWindow);
    format.U32(first_size);
    format.Bytes(first_hash);
  }
  // The size counts its own four bytes: 8 in total for the plain form and 36 for LZX.
  PutBigEndian32(format_info, 0, static_cast<uint32_t>(format_info.size()));

  XexContainer container;
  container.layout.file_format_info = XexLayout::kSecurityInfo + kSecuritySize;
  // Rounded up to a multiple of 16, and this is also the offset at which the image data starts.
  container.layout.header_size = (container.layout.file_format_info + format_info.size() + 15) & ~15u;
  std::vector<uint8_t>& out = container.bytes;
  ByteWriter writer(out);
  writer.U32(0x58455832);  // "XEX2"
  writer.U32(1);           // title module
  writer.U32(container.layout.header_size);
  writer.U32(0);
  writer.U32(XexLayout::kSecurityInfo);
  // The number of key and value pairs in the list below, to be changed together with it.
  writer.U32(4);
  for (const uint32_t entry :
       {0x3FFu, container.layout.file_format_info, 0x10100u, options.load_address + options.entry_point_offset,
        0x10201u, options.load_address, 0x20200u, kDefaultStackSize}) {
    writer.U32(entry);
  }
  // Security block: sizes, load address, the session key encrypted with the common key, one page descriptor.
  writer.U32(kSecuritySize);
  writer.U32(image_size);
  // The writer began with an empty vector, so these padding targets are plain file offsets.
  writer.PadTo(XexLayout::kSecurityInfo + 0x110);
  writer.U32(options.load_address);
  writer.PadTo(XexLayout::kSecurityInfo + 0x150);
  AesKey image_key = kSessionKey;
  if (options.key) Encrypt(EVP_aes_128_ecb(), *options.key, image_key);
  writer.Bytes(image_key);
  writer.PadTo(XexLayout::kSecurityInfo + 0x180);
  writer.U32(1);
  // The page count sits above the low four bits: an image of 0x30000 bytes has 3 pages and gives
  // 0x31.
  writer.U32((image_size / kLargePage) << 4 | 1);
  writer.PadTo(container.layout.file_format_info);
  writer.Bytes(format_info);
  writer.PadTo(container.layout.header_size);

  if (options.key) {
    // CBC without padding needs whole 16-byte blocks, so 100 stored bytes grow to 112. The LZX
    // hashes were computed earlier and therefore cover the data before encryption.
    stored.resize((stored.size() + 15) & ~size_t{15}, 0);
    Encrypt(EVP_aes_128_cbc(), kSessionKey, stored);
  }
  writer.Bytes(stored);
  return container;
}

}  // namespace qvr1::testing
