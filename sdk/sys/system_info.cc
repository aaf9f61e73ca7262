/*
 * Turns the runtime's language and display flags into the values guest code expects, replacing
 * unusable settings with defaults.
 */
#include "sdk/sys/system_info.h"

#include <cstdio>
#include <cstring>

#include "rex/cpu/registration.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace sdk::sys {
namespace {
constexpr uint32_t kEnglish = 1;
constexpr uint32_t kLastLanguage = 12;
constexpr uint32_t kHighDefinitionLines = 720;
}  // namespace

uint32_t SysGetLanguage() {
  const uint32_t language = FLAGS_user_language_storage_();
  // Both ends of the range are valid; 0 and 13 each give 1.
  return language >= kEnglish && language <= kLastLanguage ? language : kEnglish;
}

VideoModeInfo VideoModeFromResolution(const std::string& resolution) {
  unsigned width = 0;
  unsigned height = 0;
  char rest = 0;
  // Exactly two conversions must succeed. The extra %c catches trailing text: "1280x720p" yields
  // three and is refused, as "1280" is with one.
  if (std::sscanf(resolution.c_str(), "%ux%u%c", &width, &height, &rest) != 2 || width == 0 || height == 0) {
    rex::log::Get("sys").warn("the resolution \"{}\" is no WIDTHxHEIGHT size; the video mode is 1280x720", resolution);
    width = 1280;
    height = 720;
  }
  // Cross-multiplying avoids fractions, and 64 bits avoid overflow. 1920x1080 compares 5760 with
  // 4320 and is wide; 640x480 compares 1920 with 1920 and is not.
  return {width, height, uint64_t{width} * 3 > uint64_t{height} * 4, height >= kHighDefinitionLines};
}

void XGetVideoMode(uint32_t record) {
  const VideoModeInfo mode = VideoModeFromResolution(FLAGS_resolution_storage_());
  VideoModeRecord& r = *rex::GuestPtr<VideoModeRecord>(record);
  // Clears the words not set below, such as interlaced, whatever the guest's record held before.
  r = VideoModeRecord{};
  r.display_width = mode.width;
  r.display_height = mode.height;
  r.widescreen = mode.widescreen ? 1 : 0;
  r.high_definition = mode.high_definition ? 1 : 0;
  r.refresh_rate = static_cast<float>(FLAGS_video_mode_refresh_rate_storage_());
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysGetLanguage);
REX_FUNC(XGetVideoMode);
