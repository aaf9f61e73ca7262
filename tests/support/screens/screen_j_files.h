// Screen J's files as small synthetic data, written on the host (big-endian,
// as the game reads them) for its tests, its fuzz target and the test game
// data: the sound library's set-up, a resource package of empty slots, a sound bank
// with no sounds and its empty key map, image data blocks (resource packages
// of texture entries over DDS images) and stored sprite sheets without images.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qvr1::testing {

struct ScreenJImageSize {
  int16_t width;
  int16_t height;
};

// An image of a data block: its size and its DDS file.
struct ScreenJImage {
  ScreenJImageSize size;
  std::vector<uint8_t> dds;
};

// A data block of images: a stored resource package whose entry table names
// one texture entry per image, tagged `tag`.
std::vector<uint8_t> ScreenJImageBlock(std::span<const ScreenJImage> images, const char (&tag)[4] = "RPK");
// The same over a black DDS image of each size.
std::vector<uint8_t> ScreenJImageBlock(std::span<const ScreenJImageSize> sizes, const char (&tag)[4] = "RPK");
// The sizes of the images that the pages draw: file 942's images 0 to 2 and file 54's image 0.
inline constexpr ScreenJImageSize kScreenJPageImages[] = {{320, 200}, {256, 128}, {400, 240}};
inline constexpr ScreenJImageSize kScreenJLastPageImage[] = {{640, 480}};

// The bytes of screen J's file `id` (archive slot in the high 16 bits).
std::vector<uint8_t> ScreenJFile(int32_t id);
// The ids of every file screen J loads, in its queue order.
std::span<const int32_t> ScreenJFileIds();
// The files screen J loads for the whole game that other screens read too: the caption band's sheet and picture, the
// skill table and the dialog's first texture set (the test game data's shared_screen_files.h writes those).
inline constexpr int32_t kScreenJSharedFiles[] = {539, 540, 2042, 1328};
// The files of the pages' images, which the test game data holds as pictures drawn by code (screen_j_pictures.h).
inline constexpr int32_t kScreenJPageFiles[] = {942, 54};

// Puts screen J's files of archive slot `slot` at their entries, growing `entries` as far as they need; without
// `shared`, all but kScreenJSharedFiles and kScreenJPageFiles, which the test game data's other writers write.
void PlaceScreenJFiles(int32_t slot, std::vector<std::vector<uint8_t>>& entries, bool shared = true);

}  // namespace qvr1::testing
