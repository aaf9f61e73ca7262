// The run-once table as the test image holds it: each relocator at its fixed
// entry under a three-letter tag of the test data's choosing, and the table's
// count word still uncounted. A relocatable file of the test game data
// carries one of these tags after its '#' marker.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/script_image_tables.h"

namespace qvr1::testing {

inline constexpr std::string_view kModelFileTag = "MDF";
inline constexpr std::string_view kModelDataTag = "MDD";
inline constexpr std::string_view kModelDataMeshTag = "MDM";
inline constexpr std::string_view kEntryRecordsTag = "ENR";
inline constexpr std::string_view kEntryFieldsTag = "ENF";
inline constexpr std::string_view kEntryOffsetsTag = "ENT";
inline constexpr std::string_view kCameraDataTag = "CAM";
inline constexpr std::string_view kResourcePackTag = "RPK";
inline constexpr std::string_view kShapeDataTag = "SHP";

std::vector<ImageWord> RunOnceImageWords();

// A relocatable file with the tag and an empty entry table: `size` zero bytes
// (at least the 32 of the header) after the marker and the tag.
std::vector<uint8_t> EmptyRelocatableFile(std::string_view tag, size_t size = 32);

// Stores a big-endian word at `at`, as relocatable files hold their words.
void PutFileWord(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value);

// A resource package whose one texture (index 0) is a white 1 x 1 DDS image.
std::vector<uint8_t> OneTexturePackageFile();

}  // namespace qvr1::testing
