#include "tests/support/screens/screen_j_files.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "tests/support/files/archive_entry.h"
#include "tests/support/files/dds_file.h"

namespace qvr1::testing {
namespace {

constexpr std::array<int32_t, 14> kScreenJIds = {0x20001, 0x20000, 473, 472,  474, 540,  539,
                                                 1102,    1101,    942, 1327, 54,  2042, 1328};

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
void PutHalf(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<uint8_t>(value);
}
void PutFloat(std::vector<uint8_t>& bytes, size_t at, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  PutWord(bytes, at, bits);
}

// Set-up data of version 2.3: the head (72 bytes), the 32-byte level settings,
// two output modes, one category at full volume (every sound's, category 0)
// and every group open for 8 instances; the other tables are empty. (Without
// a category and a group a sound the library starts is never heard.)
std::vector<uint8_t> ScreenJSoundSetup() {
  constexpr size_t kGeneral = 72;
  constexpr size_t kModes = kGeneral + 32;
  constexpr size_t kCategories = kModes + 2 * 32;
  constexpr size_t kGroups = kCategories + 16;
  constexpr uint32_t kGroupCount = 64;
  constexpr uint32_t kGroupLimit = 8;
  constexpr int32_t kModeAngles[2][6] = {{-30, 30, 0, 0, -110, 110}, {-45, 45, 0, 0, -120, 120}};
  std::vector<uint8_t> bytes(kGroups + 16 * kGroupCount, 0);
  bytes[5] = 2;  // version 2.3 after the marker 0 at +4
  bytes[6] = 3;
  PutWord(bytes, 12, kGeneral);
  constexpr size_t kCategoriesTable = 0;
  constexpr size_t kGroupsTable = 3;
  constexpr size_t kOutputModesTable = 4;
  for (size_t table = 0; table < 7; ++table) PutWord(bytes, 16 + 8 * table + 4, kGeneral + 32);
  PutWord(bytes, 16 + 8 * kOutputModesTable, 2);
  PutWord(bytes, 16 + 8 * kOutputModesTable + 4, kModes);
  PutWord(bytes, 16 + 8 * kCategoriesTable, 1);
  PutWord(bytes, 16 + 8 * kCategoriesTable + 4, kCategories);
  PutWord(bytes, kCategories, 0xFFFFFFFF);  // a root category of 0 dB
  PutWord(bytes, 16 + 8 * kGroupsTable, kGroupCount);
  PutWord(bytes, 16 + 8 * kGroupsTable + 4, kGroups);
  for (uint32_t group = 0; group < kGroupCount; ++group) PutWord(bytes, kGroups + 16 * group, kGroupLimit);
  const float levels[5] = {0.0f, -96.0f, -4.5f, -24.0f, 0.25f};
  for (size_t i = 0; i < 5; ++i) PutFloat(bytes, kGeneral + 4 * i, levels[i]);
  for (size_t mode = 0; mode < 2; ++mode) {
    for (size_t a = 0; a < 6; ++a)
      PutWord(bytes, kModes + 32 * mode + 4 * a, static_cast<uint32_t>(kModeAngles[mode][a]));
  }
  return bytes;
}

// A package whose table has the two slots the screen's side bars draw from (textures 0 and 1), both empty.
std::vector<uint8_t> ScreenJPackage() {
  std::vector<uint8_t> bytes(40, 0);
  PutWord(bytes, 16, 2);
  PutWord(bytes, 20, 32);
  return bytes;
}

// A bank of version 2.1 with no sounds, its empty sample area at 2048.
std::vector<uint8_t> ScreenJBank() {
  std::vector<uint8_t> bytes(2048, 0);
  bytes[1] = 2;
  bytes[2] = 1;
  PutWord(bytes, 16, 2048);
  PutWord(bytes, 24, 28);
  return bytes;
}

// A black DDS image of the size, in blocks of 4 x 4 texels (DXT1).
std::vector<uint8_t> BlackImage(ScreenJImageSize size) {
  constexpr uint32_t kFourCc = 0x4;
  constexpr uint32_t kDxt1 = 0x31545844;  // "DXT1" read little-endian
  constexpr size_t kBlockBytes = 8;
  const auto width = static_cast<uint32_t>(size.width);
  const auto height = static_cast<uint32_t>(size.height);
  const size_t blocks = size_t{(width + 3) / 4} * ((height + 3) / 4);
  return Dds(width, height, kFourCc, kDxt1, 0, {}, std::vector<uint8_t>(kBlockBytes * blocks, 0));
}

// A stored sprite sheet without images.
std::vector<uint8_t> ScreenJSheet() {
  std::vector<uint8_t> bytes(64, 0);
  bytes[0] = '#';
  PutWord(bytes, 12, 32);
  PutWord(bytes, 20, 32);
  return bytes;
}

}  // namespace

std::vector<uint8_t> ScreenJImageBlock(std::span<const ScreenJImage> images, const char (&tag)[4]) {
  constexpr size_t kEntryBytes = 48;
  const size_t count = images.size();
  const size_t table = 32;
  const size_t entries = (table + 4 * count + 15) / 16 * 16;
  std::vector<uint8_t> bytes(entries + kEntryBytes * count, 0);
  bytes[0] = '#';
  std::copy_n(tag, 3, bytes.begin() + 1);
  PutWord(bytes, 16, static_cast<uint32_t>(count));
  PutWord(bytes, 20, static_cast<uint32_t>(table));
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = entries + kEntryBytes * i;
    const ScreenJImageSize size = images[i].size;
    PutWord(bytes, table + 4 * i, static_cast<uint32_t>(entry));
    PutWord(bytes, entry + 4, 97);  // a texture entry
    PutHalf(bytes, entry + 8, static_cast<uint16_t>(size.width));
    PutHalf(bytes, entry + 10, static_cast<uint16_t>(size.height));
    PutHalf(bytes, entry + 16, static_cast<uint16_t>(size.width));
    PutHalf(bytes, entry + 18, static_cast<uint16_t>(size.height));
    PutWord(bytes, entry + 20, static_cast<uint32_t>(bytes.size()));
    PutWord(bytes, entry + 24, static_cast<uint32_t>(images[i].dds.size()));
    bytes.insert(bytes.end(), images[i].dds.begin(), images[i].dds.end());
  }
  return bytes;
}

std::vector<uint8_t> ScreenJImageBlock(std::span<const ScreenJImageSize> sizes, const char (&tag)[4]) {
  std::vector<ScreenJImage> images;
  for (const ScreenJImageSize size : sizes) images.push_back({size, BlackImage(size)});
  return ScreenJImageBlock(images, tag);
}

std::span<const int32_t> ScreenJFileIds() { return kScreenJIds; }

std::vector<uint8_t> ScreenJFile(int32_t id) {
  switch (id) {
    case 0x20001:
      return ScreenJSoundSetup();
    case 0x20000:
      return ScreenJPackage();
    case 473:
      return std::vector<uint8_t>(4, 0x30);  // a key map too short to read: the default one
    case 472:
      return ScreenJBank();
    case 539:
    case 1101:
      return ScreenJSheet();
    case 942:
      return ScreenJImageBlock(kScreenJPageImages);
    case 54:
      return ScreenJImageBlock(kScreenJLastPageImage);
    case 540:
    case 1102:
    case 1327:
    case 1328:
      return ScreenJImageBlock(std::span<const ScreenJImageSize>{});
    default:
      return std::vector<uint8_t>(64, 0);  // files 474 and 2042
  }
}

void PlaceScreenJFiles(int32_t slot, std::vector<std::vector<uint8_t>>& entries, bool shared) {
  for (const int32_t id : kScreenJIds) {
    if (id >> 16 != slot) continue;
    const auto written_elsewhere = [id](std::span<const int32_t> ids) {
      return std::ranges::find(ids, id) != ids.end();
    };
    if (!shared && (written_elsewhere(kScreenJSharedFiles) || written_elsewhere(kScreenJPageFiles))) continue;
    PutArchiveEntry(entries, id & 0xFFFF, ScreenJFile(id));
  }
}

}  // namespace qvr1::testing
