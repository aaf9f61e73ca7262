/*
 * Builds the words of a table that pairs relocators with tags, and relocatable files that carry
 * the same tags. Both sides take their tags from shared constants, so a file's tag can be matched
 * to the relocator stored beside it. The package builder starts from an empty tagged file, writes
 * its words into it and then appends the image.
 */
#include "tests/support/run_once_image_table.h"

#include <algorithm>

#include "tests/support/dds_file.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kRunOnceTable = 0x82370000;
constexpr uint32_t kRunOnceEntryBytes = 8;
// The count word follows room for 32 entries, at 0x82370100, though fewer relocators are listed
// below.
constexpr uint32_t kRunOnceCountWord = kRunOnceTable + 32 * kRunOnceEntryBytes;
constexpr uint32_t kUncounted = 0xFFFFFFFF;
constexpr uint8_t kStoredMarker = '#';
// A package's header words and the words of an entry its table names.
constexpr uint32_t kPackageCount = 16;
constexpr uint32_t kPackageTable = 20;
constexpr uint32_t kPackageEntryImage = 20;
constexpr uint32_t kPackageEntrySize = 24;

struct TaggedRelocator {
  uint32_t entry;
  std::string_view tag;
};
constexpr TaggedRelocator kRelocators[] = {
    {0x82200000, kModelFileTag},    {0x82200010, kModelDataTag},    {0x82200020, kModelDataMeshTag},
    {0x82200030, kEntryRecordsTag}, {0x82200040, kEntryFieldsTag},  {0x82200050, kEntryOffsetsTag},
    {0x82200060, kCameraDataTag},   {0x82200070, kResourcePackTag}, {0x82200080, kShapeDataTag},
};

// The tag's letters in the high bytes of a word, the terminating zero low.
uint32_t TagWord(std::string_view tag) {
  uint32_t word = 0;
  // "MDF" gives 0x4D444600; the cast to uint8_t keeps a negative char from sign-extending over the
  // other letters.
  for (size_t i = 0; i < 3; ++i) word |= static_cast<uint32_t>(static_cast<uint8_t>(tag[i])) << (24 - 8 * i);
  return word;
}

}  // namespace

// Does not grow the vector: the four bytes from `at` must already exist.
void PutFileWord(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

std::vector<ImageWord> RunOnceImageWords() {
  std::vector<ImageWord> words;
  uint32_t entry = kRunOnceTable;
  for (const TaggedRelocator& relocator : kRelocators) {
    words.push_back({entry, relocator.entry});
    words.push_back({entry + 4, TagWord(relocator.tag)});
    entry += kRunOnceEntryBytes;
  }
  words.push_back({kRunOnceCountWord, kUncounted});
  return words;
}

std::vector<uint8_t> EmptyRelocatableFile(std::string_view tag, size_t size) {
  std::vector<uint8_t> bytes(std::max<size_t>(size, 32), 0);
  bytes[0] = kStoredMarker;
  std::copy_n(tag.begin(), 3, bytes.begin() + 1);
  return bytes;
}

// The table at 32 holds the offset of the entry at 48, whose two words land at 68 and 72, clear of
// the image at 80.
std::vector<uint8_t> OneTexturePackageFile() {
  constexpr uint32_t kTable = 32;
  constexpr uint32_t kEntry = 48;
  constexpr uint32_t kImage = 80;
  const std::vector<uint8_t> image = Dds(1, 1, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {255, 255, 255, 255});
  std::vector<uint8_t> bytes = EmptyRelocatableFile(kResourcePackTag, kImage);
  PutFileWord(bytes, kPackageCount, 1);
  PutFileWord(bytes, kPackageTable, kTable);
  PutFileWord(bytes, kTable, kEntry);
  PutFileWord(bytes, kEntry + kPackageEntryImage, kImage);
  PutFileWord(bytes, kEntry + kPackageEntrySize, static_cast<uint32_t>(image.size()));
  // The file is exactly 80 bytes long here, so appending puts the image at the offset stored
  // above.
  bytes.insert(bytes.end(), image.begin(), image.end());
  return bytes;
}

}  // namespace qvr1::testing
