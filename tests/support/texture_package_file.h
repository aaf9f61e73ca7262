// A resource package as an archive holds it ("#RPK", its table of entry
// offsets from the file's start) with one texture, index 0: a white 1 x 1 DDS
// image, which the texture loader reads.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

std::vector<uint8_t> OneTexturePackageFile();

}  // namespace qvr1::testing
