#include "tests/support/texture_package_file.h"

#include <algorithm>

#include "tests/game/render/relocatable_files.h"
#include "tests/support/dds_file.h"

namespace qvr1::testing {

std::vector<uint8_t> OneTexturePackageFile() {
  constexpr uint32_t kCount = 16;  // the header's entry count and table offset
  constexpr uint32_t kTableOffset = 20;
  constexpr uint32_t kTable = 32;
  constexpr uint32_t kEntry = 48;  // an entry's image offset at +20 and size at +24
  constexpr uint32_t kImage = 80;
  const std::vector<uint8_t> image = Dds(1, 1, 0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {255, 255, 255, 255});
  FileBytes file(kImage + static_cast<uint32_t>(image.size()), "RPK");
  file.Word(kCount, 1).Word(kTableOffset, kTable).Word(kTable, kEntry);
  file.Word(kEntry + 20, kImage).Word(kEntry + 24, static_cast<uint32_t>(image.size()));
  std::vector<uint8_t> bytes = file.bytes();
  std::copy(image.begin(), image.end(), bytes.begin() + kImage);
  return bytes;
}

}  // namespace qvr1::testing
