/*
 * Turns a display configuration record into the draw state globals. DrawConfigInit sets the time
 * scale and passes the record to DrawConfigSet, which copies its settings into the default render
 * settings, sizes the part queues and applies the defaults. Only then can a size be taken from the
 * screen, because RenderSettingsApply has just written that size. Pitch, scaled height and buffer
 * size follow from the final width, height, flags and format.
 */
#include "game/render/view/display_config.h"

#include "game/core/constants.h"
#include "game/core/math/guest_float.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/render/view/part_queues.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(int8_t, gDisplayMode);
REX_GLOBAL(uint8_t, gDisplaySizeFromScreen);
REX_GLOBAL(uint8_t, gDisplayFlagA);
REX_GLOBAL(uint8_t, gDisplayFlagB);
REX_GLOBAL(rex::be<int32_t>, gDisplayWidth);
REX_GLOBAL(rex::be<int32_t>, gDisplayHeightScaled);
REX_GLOBAL(rex::be<int32_t>, gDisplayPitch);
REX_GLOBAL(rex::be<int32_t>, gDisplayHeight);
REX_GLOBAL(rex::be<uint32_t>, gDisplayPixelCount);
REX_GLOBAL(rex::be<uint32_t>, gDisplayBufferSize);
REX_GLOBAL(uint8_t, gDisplayFormat);
REX_GLOBAL(uint8_t, gDisplayBytesPerPixel);
REX_GLOBAL(DisplayWordPair, gDisplayCounters);
REX_GLOBAL(DisplayScalePair, gDisplayScale);
REX_GLOBAL(rex::be<uint32_t>, gDisplayFrameValue);
REX_GLOBAL(rex::be<float>, gDisplayTimeScale);

namespace {

// Lines from which modes 2 and 3 count as a full-height display.
constexpr int32_t kFullHeightLines = 448;
// Must stay a power of two: DrawConfigSet negates it to get the rounding mask.
constexpr int32_t kPitchAlignment = 64;

// Sizes both part queues from the first positive capacity; later calls leave them alone.
void SizePartQueues(int32_t capacity) {
  // The first word stands for both, since the loop below writes the two together. A zero or
  // negative capacity leaves them unset, so a later record can still size the queues.
  if (gPartQueueCapacity->capacity[0] != kPartQueueUnset || capacity <= 0) return;
  const uint32_t table_size = static_cast<uint32_t>(capacity) * kPartQueueEntrySize;
  for (int i = 0; i < 2; ++i) {
    gPartQueueCapacity->capacity[i] = capacity;
    PartQueue& queue = gPartQueues->queue[i];
    queue.count = 0;
    queue.entries = sdk::crt::malloc(table_size);
    if (queue.entries == 0) {
      rex::log::Cpu().error("DrawConfigSet: no memory for the {}-byte table of part queue {}", table_size, i);
    }
  }
}

// The target words of the default settings keep their values.
void CopySettingsHead(RenderSettings& to, const RenderSettingsHead& from) {
  to.reduced_height = from.reduced_height;
  to.colour_format = from.colour_format;
  to.depth_format = from.depth_format;
  to.use_virtual_size = from.use_virtual_size;
  to.width = from.width;
  to.height = from.height;
  to.virtual_width = from.virtual_width;
  to.virtual_height = from.virtual_height;
}

// Width and height from the current screen, and the display flags of the mode.
void TakeSizeFromScreen(DisplayConfig& config) {
  config.format = config.settings.colour_format;
  config.width = static_cast<int16_t>(*gScreenWidthCurrent);
  config.height = static_cast<int16_t>(*gScreenHeightCurrent);
  if (config.mode != 2 && config.mode != 3) {
    config.flag_a = 0;
    config.flag_b = 0;
    return;
  }
  // The line count is the record's target height, not the screen height just stored in
  // config.height. With option 0, 480 lines give flags 1 and 0, and 240 lines give 0 and 1. A
  // non-zero option sets both at either height, which makes DrawConfigSet scale the height.
  const int32_t lines = config.settings.height;
  const uint8_t option = config.settings.reduced_height;
  config.flag_a = lines >= kFullHeightLines ? 1 : option;
  config.flag_b = option != 0 || lines < kFullHeightLines ? 1 : 0;
}

int32_t ScaledHeight(int32_t height, bool reduced) {
  const double lines = reduced ? static_cast<double>(static_cast<float>(height) * qvr1::core::kDisplayHeightScale)
                               : static_cast<double>(height);
  return static_cast<int32_t>(static_cast<uint32_t>(qvr1::gf::ToInt64Saturating(lines)));
}

// Pixel count, buffer size and bytes per pixel from the pitch, height and format.
void SizeFrameBuffer(int32_t pitch, int32_t height, uint8_t format) {
  // A pitch of 640 and 480 lines give 307200 pixels: 1228800 bytes in formats 0 and 1, 614400 in
  // formats 2 and 10. Other formats keep the pixel count as the buffer size and leave the previous
  // bytes per pixel in place.
  const uint32_t pixels = static_cast<uint32_t>(pitch) * static_cast<uint32_t>(height);
  *gDisplayPixelCount = pixels;
  *gDisplayBufferSize = pixels;
  if (format < 2) {
    *gDisplayBufferSize = pixels * 4;
    *gDisplayBytesPerPixel = 4;
  } else if (format == 2 || format == 10) {
    *gDisplayBufferSize = pixels * 2;
    *gDisplayBytesPerPixel = 2;
  }
}

}  // namespace

void DrawConfigSet(uint32_t record) {
  DisplayConfig& config = *rex::GuestPtr<DisplayConfig>(record);
  CopySettingsHead(*gDefaultRenderSettings, config.settings);
  SizePartQueues(config.part_queue_capacity);
  RenderSettingsApply(0);

  *gDisplayMode = config.mode;
  *gDisplaySizeFromScreen = config.size_from_screen;
  // May replace the record's width, height, format and flags, so they are read only after this
  // step.
  if (config.size_from_screen == 1) TakeSizeFromScreen(config);
  *gDisplayFlagA = config.flag_a;
  *gDisplayFlagB = config.flag_b;

  const int32_t width = config.width;
  const int32_t height = config.height;
  // Rounds up to a multiple of 64: 640 stays 640, 650 becomes 704. The buffer size below includes
  // this padding.
  const int32_t pitch = (width + kPitchAlignment - 1) & -kPitchAlignment;
  *gDisplayWidth = width;
  *gDisplayHeightScaled = ScaledHeight(height, config.flag_a != 0 && config.flag_b != 0);
  *gDisplayPitch = pitch;
  gDisplayCounters->word[0] = 0;
  gDisplayCounters->word[1] = 0;
  *gDisplayHeight = height;
  *gDisplayFormat = config.format;
  SizeFrameBuffer(pitch, height, config.format);

  RenderSetPlatformPair(0, 0);

  const float scale = *gDisplayMode == 3 ? qvr1::core::kDisplayMode3Scale : 1.0f;
  gDisplayScale->scale[0] = scale;
  gDisplayScale->scale[1] = scale;
  *gDisplayFrameValue = 0;
}
REX_FUNC(DrawConfigSet);

void DrawConfigInit(uint32_t record) {
  *gDisplayTimeScale = 1.0f;
  DrawConfigSet(record);
}
REX_FUNC(DrawConfigInit);
