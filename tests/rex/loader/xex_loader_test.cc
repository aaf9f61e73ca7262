/*
 * Builds containers in memory with the test writer, loads them through LoadXexImage into real
 * guest memory and checks the outcome there. Before a load whose effect on memory matters, the
 * target range is filled with a sentinel byte, which reveals both zero stretches the loader failed
 * to write and bytes it wrote despite failing. The success tests cover the storage forms, plain
 * and encrypted, a large image and keys tried in turn. The failure tests damage a finished
 * container in one place and expect a particular status.
 */
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "rex/cvar/registry.h"
#include "rex/loader/aes_key_list.h"
#include "rex/loader/xex_loader.h"
#include "rex/memory/guest_access.h"
#include "tests/rex/loader/xex_writer.h"

namespace {

using qvr1::testing::kTestKey;
using qvr1::testing::MakeSyntheticImage;
using qvr1::testing::PutBigEndian32;
using qvr1::testing::WriteXex;
using qvr1::testing::XexContainer;
using qvr1::testing::XexLayout;
using qvr1::testing::XexStorage;
using qvr1::testing::XexWriterOptions;
using rex::loader::AesKey;
using rex::loader::ExpectedImage;
using rex::loader::LoadedXex;
using rex::loader::LoadXexImage;
using rex::loader::XexStatus;

constexpr uint32_t kBase = 0x82000000;
constexpr uint32_t kSmallImageSize = 0x30000;
// What the loader is told to expect. The address and size in a container's security block have to
// agree with it, otherwise the load ends in kImageMismatch.
constexpr ExpectedImage kSmallImage{kBase, kSmallImageSize};
// Well formed but not the key the containers are written with, so trying it has to fail on the
// decrypted content.
constexpr AesKey kOtherKey = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
// Not zero, so that a range left alone can be told from one filled with zeros.
constexpr uint8_t kSentinel = 0xCC;

// Built on first use and then shared read-only, since the tests compare guest memory with the very
// bytes the writer was given.
const std::vector<uint8_t>& SmallImage() {
  static const std::vector<uint8_t> image = MakeSyntheticImage(kSmallImageSize);
  return image;
}

// An unset key is what makes the writer leave the container plain, so there is no separate switch
// for encryption.
XexContainer Write(XexStorage storage, bool encrypted = false) {
  XexWriterOptions options;
  options.storage = storage;
  if (encrypted) options.key = kTestKey;
  return WriteXex(SmallImage(), options);
}

void FillGuest(uint32_t size) { std::memset(rex::GuestPtr(kBase), kSentinel, size); }

// Compares as many bytes as the span holds and doesn't look at guest memory behind them.
bool GuestEquals(std::span<const uint8_t> bytes) {
  return std::memcmp(rex::GuestPtr(kBase), bytes.data(), bytes.size()) == 0;
}

// Meaningful only after FillGuest has covered at least the same size.
bool GuestUntouched(uint32_t size) {
  const uint8_t* guest = rex::GuestPtr(kBase);
  return std::all_of(guest, guest + size, [](uint8_t b) { return b == kSentinel; });
}

const char* StorageName(XexStorage storage) {
  return storage == XexStorage::kNone ? "none" : storage == XexStorage::kBasic ? "basic" : "lzx";
}

TEST(XexLoader, EveryStorageFormPlainOrEncryptedMapsTheImageByteIdentical) {
  for (const XexStorage storage : {XexStorage::kNone, XexStorage::kBasic, XexStorage::kLzx}) {
    for (const bool encrypted : {false, true}) {
      SCOPED_TRACE(testing::Message() << StorageName(storage) << (encrypted ? " encrypted" : " plain"));
      const XexContainer container = Write(storage, encrypted);
      // Without the refill, the correct image from the previous round would still be there and
      // could hide a load that wrote nothing.
      FillGuest(kSmallImageSize);
      LoadedXex loaded;
      const auto result = LoadXexImage(container.bytes, kSmallImage, std::vector{kTestKey}, loaded);
      ASSERT_TRUE(result.ok()) << result.detail;
      EXPECT_TRUE(GuestEquals(SmallImage())) << "zero stretches must overwrite what the range held";
      EXPECT_EQ(loaded.load_address, kBase);
      EXPECT_EQ(loaded.image_size, kSmallImageSize);
      // The writer stores the entry point as load address plus offset, and the loader must hand
      // back that absolute address.
      EXPECT_EQ(loaded.entry_point, kBase + 0x1000);
      EXPECT_EQ(loaded.default_stack_size, 0x40000u);
      // The header is kept byte for byte and ends exactly where the stored image data begins.
      EXPECT_EQ(loaded.header,
                std::vector<uint8_t>(container.bytes.begin(), container.bytes.begin() + container.layout.header_size));
    }
  }
}

TEST(XexLoader, FullSizeImageInManyLzxBlocksLoadsAtTheProgramsImageRange) {
  const ExpectedImage program_image{kBase, 0x690000};
  const auto image = MakeSyntheticImage(program_image.size);
  XexWriterOptions options;
  options.storage = XexStorage::kLzx;
  options.key = kTestKey;
  // The image of 0x690000 bytes makes 210 frames of 32 KB, so 7 frames per block give a chain of
  // 30 blocks, and the loader has to follow it across many block borders.
  options.frames_per_lzx_block = 7;
  const XexContainer container = WriteXex(image, options);
  FillGuest(program_image.size);
  LoadedXex loaded;
  const auto result = LoadXexImage(container.bytes, program_image, std::vector{kTestKey}, loaded);
  ASSERT_TRUE(result.ok()) << result.detail;
  EXPECT_TRUE(GuestEquals(image));
}

TEST(XexLoader, KeysAreTriedInTurnAndAFailureSaysWhetherAKeyWasMissingOrWrong) {
  for (const XexStorage storage : {XexStorage::kNone, XexStorage::kBasic, XexStorage::kLzx}) {
    SCOPED_TRACE(StorageName(storage));
    const XexContainer container = Write(storage, true);
    LoadedXex loaded;
    FillGuest(kSmallImageSize);
    // The wrong key stands first, so success shows that a failed key makes the loader go on to the
    // next one.
    auto result = LoadXexImage(container.bytes, kSmallImage, std::vector{kOtherKey, kTestKey}, loaded);
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_TRUE(GuestEquals(SmallImage()));

    // One refill serves both failing loads below, because neither may write and the check after
    // them covers the two together.
    FillGuest(kSmallImageSize);
    result = LoadXexImage(container.bytes, kSmallImage, std::vector{kOtherKey}, loaded);
    EXPECT_EQ(result.status, XexStatus::kWrongKey);
    EXPECT_NE(result.detail.find("none of the 1 given keys decrypts the image"), std::string::npos) << result.detail;
    // An encrypted container with an empty key list has its own status, so a user can tell a
    // missing key from a wrong one.
    result = LoadXexImage(container.bytes, kSmallImage, {}, loaded);
    EXPECT_EQ(result.status, XexStatus::kNoKey);
    EXPECT_NE(result.detail.find("no key was given"), std::string::npos) << result.detail;
    EXPECT_TRUE(GuestUntouched(kSmallImageSize));
  }
}

TEST(XexLoader, TheKeyFlagIsRegisteredWithTheLoaderAndCarriesKeysInTheirTextForm) {
  const auto flag = rex::cvar::FindFlag("xex_keys");
  ASSERT_TRUE(flag.has_value());
  EXPECT_EQ(flag->category, "Loader");
  EXPECT_EQ(flag->lifecycle, rex::cvar::Lifecycle::kRequiresRestart);

  // With an empty separator, join formats the 16 bytes as two digits each, giving 32 digits per
  // key. One key is in lower case and the other in upper case, with a space after the comma, so
  // the parser meets these variants in one flag value.
  ASSERT_TRUE(rex::cvar::SetFlagByName(
      "xex_keys", fmt::format("{:02x}, {:02X}", fmt::join(kOtherKey, ""), fmt::join(kTestKey, ""))));
  std::vector<AesKey> keys;
  std::string error;
  ASSERT_TRUE(rex::loader::ParseAesKeyList(*rex::cvar::Query<std::string>("xex_keys"), keys, error)) << error;
  // The registry outlives this test, so the flag is emptied as soon as the parsed keys are held in
  // the local vector.
  rex::cvar::SetFlagByName("xex_keys", "");
  const XexContainer container = Write(XexStorage::kLzx, true);
  FillGuest(kSmallImageSize);
  LoadedXex loaded;
  const auto result = LoadXexImage(container.bytes, kSmallImage, keys, loaded);
  ASSERT_TRUE(result.ok()) << result.detail;
  EXPECT_TRUE(GuestEquals(SmallImage()));
}

TEST(XexLoader, GuestRangeThatIsNotCommittedIsReportedNotWritten) {
  XexWriterOptions options;
  options.load_address = 0x60000000;  // heap arena, nothing committed there
  const XexContainer container = WriteXex(SmallImage(), options);
  LoadedXex loaded;
  // The expected address and size match the container on purpose. A difference would be reported
  // as kImageMismatch and the check of the mapping would not be what fails.
  const auto result = LoadXexImage(container.bytes, {0x60000000, kSmallImageSize}, {}, loaded);
  EXPECT_EQ(result.status, XexStatus::kImageRangeNotMapped);
}

TEST(XexLoader, FailureMessageShowsThePathAndTheStatusInHex) {
  // The status appears as eight upper-case hexadecimal digits without a prefix.
  EXPECT_EQ(rex::loader::LoadFailureMessage("game:\\default.xex", XexStatus::kWrongKey),
            "Failed to load XEX (game:\\default.xex): C058000A");
}

// One row of the damage table: how to write the container, how to spoil its bytes in place, and
// the status the loader must then give. The layout tells the damage function where the parts with
// variable positions lie.
struct DamageCase {
  const char* name;
  XexStorage storage;
  bool encrypted;
  std::function<void(std::vector<uint8_t>&, const XexLayout&)> damage;
  XexStatus expected;
};

// Stores the value big-endian at an offset counted from the start of the format info. Offset 4
// holds the encryption kind and offset 6 the storage form. An offset outside the container throws
// through at() instead of writing past the end.
void SetFormatField16(std::vector<uint8_t>& bytes, const XexLayout& layout, size_t offset, uint16_t value) {
  bytes.at(layout.file_format_info + offset) = static_cast<uint8_t>(value >> 8);
  bytes.at(layout.file_format_info + offset + 1) = static_cast<uint8_t>(value);
}

// A directory entry is two 32-bit words, a key and its value, so entries lie 8 bytes apart and
// adding 4 reaches the value. The entry point is the second entry and the stack size the fourth,
// in the order WriteXex emits them. Reordering them there means changing these offsets.
constexpr uint32_t kSecurity = XexLayout::kSecurityInfo;
constexpr uint32_t kFormatEntry = XexLayout::kDirectory;  // {0x3FF, offset}
constexpr uint32_t kEntryPointEntry = XexLayout::kDirectory + 8;
constexpr uint32_t kStackSizeEntry = XexLayout::kDirectory + 24;

TEST(XexLoader, DamagedContainersFailWithTheirOwnStatusAndLeaveGuestMemoryUntouched) {
  using B = std::vector<uint8_t>;
  using L = XexLayout;
  // Offsets 8 and 12 in the format info depend on the storage form. For basic they are the first
  // run's data and zero lengths, for LZX the window size and the first block's size.
  const XexStorage none = XexStorage::kNone, basic = XexStorage::kBasic, lzx = XexStorage::kLzx;
  // Several values are picked to break 32-bit arithmetic or to lie just past a limit. A count of
  // 0x0AAAAAAB page descriptors at 24 bytes each comes to 2^32 + 8, which would shrink to 8 if cut
  // to 32 bits. The small image has 3 pages, written as 0x31, so 0x41 claims one too many. Entry
  // point 0x82030000 is the first address behind the image. Cutting 0x1000 bytes from the
  // encrypted file keeps its data a multiple of 16, so the missing length is the fault and not a
  // broken cipher block.
  const DamageCase cases[] = {
      {"empty file", none, false, [](B& b, const L&) { b.clear(); }, XexStatus::kTruncatedFile},
      {"file ends inside the headers", none, false, [](B& b, const L& l) { b.resize(l.header_size - 1); },
       XexStatus::kTruncatedFile},
      {"other magic", none, false, [](B& b, const L&) { PutBigEndian32(b, 0, 0x58455831); }, XexStatus::kBadMagic},
      {"header size below the main header", none, false, [](B& b, const L&) { PutBigEndian32(b, 8, 0x10); },
       XexStatus::kBadHeader},
      {"directory count overflowing", none, false, [](B& b, const L&) { PutBigEndian32(b, 0x14, 0xFFFFFFFF); },
       XexStatus::kBadHeader},
      {"directory entry pointing outside the file", none, false,
       [](B& b, const L&) { PutBigEndian32(b, kFormatEntry + 4, 0xFFFFFFF0); }, XexStatus::kBadDirectoryEntry},
      {"structure size overflowing", none, false,
       [](B& b, const L& l) { PutBigEndian32(b, l.file_format_info, 0xFFFFFFFC); }, XexStatus::kBadDirectoryEntry},
      {"file format info missing", none, false, [](B& b, const L&) { PutBigEndian32(b, kFormatEntry, 0x4FF); },
       XexStatus::kMissingOptionalHeader},
      {"entry point missing", none, false, [](B& b, const L&) { PutBigEndian32(b, kEntryPointEntry, 0x10000); },
       XexStatus::kMissingOptionalHeader},
      {"security info outside the headers", none, false, [](B& b, const L&) { PutBigEndian32(b, 0x10, 0xFFFFFF00); },
       XexStatus::kBadSecurityInfo},
      {"page descriptor count overflowing", none, false,
       [](B& b, const L&) { PutBigEndian32(b, kSecurity + 0x180, 0x0AAAAAAB); }, XexStatus::kBadSecurityInfo},
      {"pages covering more than the image", none, false,
       [](B& b, const L&) { PutBigEndian32(b, kSecurity + 0x184, 0x41); }, XexStatus::kBadSecurityInfo},
      {"other load address", none, false, [](B& b, const L&) { PutBigEndian32(b, kSecurity + 0x110, 0x82010000); },
       XexStatus::kImageMismatch},
      {"other image size", none, false, [](B& b, const L&) { PutBigEndian32(b, kSecurity + 4, 0x40000); },
       XexStatus::kImageMismatch},
      {"default stack size 0xFFFFFFFF", none, false,
       [](B& b, const L&) { PutBigEndian32(b, kStackSizeEntry + 4, 0xFFFFFFFF); }, XexStatus::kUnfitHeaderValue},
      {"default stack size 0x7FFFFFFF", none, false,
       [](B& b, const L&) { PutBigEndian32(b, kStackSizeEntry + 4, 0x7FFFFFFF); }, XexStatus::kUnfitHeaderValue},
      {"default stack size of the whole stack arena", none, false,
       [](B& b, const L&) { PutBigEndian32(b, kStackSizeEntry + 4, 0x10000000); }, XexStatus::kUnfitHeaderValue},
      {"file larger than any container of the image", none, false,
       [](B& b, const L&) { b.resize(rex::loader::MaxXexFileSize(kSmallImage) + 1); }, XexStatus::kFileTooLarge},
      {"entry point outside the image", none, false,
       [](B& b, const L&) { PutBigEndian32(b, kEntryPointEntry + 4, 0x82030000); }, XexStatus::kBadEntryPoint},
      {"delta patch", none, false, [](B& b, const L& l) { SetFormatField16(b, l, 6, 3); },
       XexStatus::kUnsupportedFormat},
      {"unknown encryption", none, false, [](B& b, const L& l) { SetFormatField16(b, l, 4, 2); },
       XexStatus::kUnsupportedFormat},
      {"plain image cut short", none, false, [](B& b, const L&) { b.resize(b.size() - 100); },
       XexStatus::kCorruptImageData},
      {"encrypted plain image cut short", none, true, [](B& b, const L&) { b.resize(b.size() - 0x1000); },
       XexStatus::kCorruptImageData},
      {"no PE headers", none, false, [](B& b, const L& l) { b.at(l.header_size) = 'N'; }, XexStatus::kBadPeImage},
      {"basic run past the end of the file", basic, false,
       [](B& b, const L& l) { PutBigEndian32(b, l.file_format_info + 8, 0xFFFFFFFF); }, XexStatus::kCorruptImageData},
      {"basic runs past the end of the image", basic, false,
       [](B& b, const L& l) { PutBigEndian32(b, l.file_format_info + 12, 0xFFFFFF00); }, XexStatus::kCorruptImageData},
      {"LZX window out of range", lzx, false,
       [](B& b, const L& l) { PutBigEndian32(b, l.file_format_info + 8, 0x400000); }, XexStatus::kUnsupportedFormat},
      {"LZX first block size overflowing", lzx, false,
       [](B& b, const L& l) { PutBigEndian32(b, l.file_format_info + 12, 0xFFFFFFFF); }, XexStatus::kCorruptImageData},
      {"LZX blocks cut short", lzx, false, [](B& b, const L&) { b.resize(b.size() - 100); },
       XexStatus::kCorruptImageData},
      {"LZX chunk byte flipped in a later block", lzx, false, [](B& b, const L&) { b[b.size() - 1000] ^= 0x40; },
       XexStatus::kCorruptLzx},
      {"LZX chunk byte flipped in an encrypted file", lzx, true, [](B& b, const L&) { b[b.size() - 1000] ^= 0x40; },
       XexStatus::kCorruptLzx},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    XexContainer container = Write(c.storage, c.encrypted);
    // Damage comes after writing, so block hashes and encryption still belong to the undamaged
    // bytes. That is how a flipped byte in an LZX chunk gets noticed.
    c.damage(container.bytes, container.layout);
    FillGuest(kSmallImageSize);
    LoadedXex loaded;
    // The right key is supplied for plain containers as well, so no row can fail merely for want
    // of a key.
    const auto result = LoadXexImage(container.bytes, kSmallImage, std::vector{kTestKey}, loaded);
    EXPECT_EQ(result.status, c.expected) << result.detail;
    EXPECT_FALSE(result.detail.empty());
    // A failed load must not leave part of an image behind, even when the fault lies near the end
    // of the file as in the cut or flipped LZX rows.
    EXPECT_TRUE(GuestUntouched(kSmallImageSize));
  }
}

TEST(XexLoader, LzxStreamTheDecoderRejectsIsCorruptEvenWithValidBlockHashes) {
  XexWriterOptions options;
  options.storage = XexStorage::kLzx;
  // The writer puts the bad block type in before it computes the hashes. They match, the hash
  // check passes, and the decoder is left as the one to refuse the data.
  options.invalid_lzx_block_type = true;
  const XexContainer container = WriteXex(SmallImage(), options);
  FillGuest(kSmallImageSize);
  LoadedXex loaded;
  const auto result = LoadXexImage(container.bytes, kSmallImage, {}, loaded);
  EXPECT_EQ(result.status, XexStatus::kCorruptLzx);
  EXPECT_NE(result.detail.find("the LZX decoder rejects the image data"), std::string::npos) << result.detail;
  EXPECT_TRUE(GuestUntouched(kSmallImageSize));
}

}  // namespace
