/*
 * Saves RGBA pixels through stb_image_write.
 */
#include "rex/ui/frame_image.h"

#include <stb_image_write.h>

#include "rex/logging/log.h"

namespace rex::ui {

bool WritePng(const FrameImage& image, const std::string& path) {
  // The last argument is the row stride in bytes: 640 pixels give 2560, with no padding.
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    log::Core().error("Failed to write the image {}", path);
    return false;
  }
  return true;
}

}  // namespace rex::ui
