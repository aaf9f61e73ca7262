/*
 * Fills two start-up records in guest memory that the caller provides. Each builder clears its
 * record first and then writes the fields that start with a value, so a named field it does not
 * mention is zero. DrawConfigBuild depends only on the size passed in, while StartViewParamsBuild
 * reads the frame settings and needs them filled beforehand.
 */
#include "game/framework/startup_records.h"

#include "game/core/math/guest_float.h"
#include "game/framework/constants.h"
#include "game/render/view/display_config.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_params.h"
#include "rex/memory/guest_access.h"

namespace {

// Fields of the draw configuration that DisplayConfig leaves unnamed.
constexpr uint32_t kConfigScratchSize = 16;
// Byte offsets whose spacing matches the stores in DrawConfigBuild: 16-bit values at 20 and 22,
// 32-bit values at 24 and 28, single bytes at 32 and 33.
constexpr uint32_t kConfigCountA = 20;
constexpr uint32_t kConfigCountB = 22;
constexpr uint32_t kConfigCountC = 24;
constexpr uint32_t kConfigCountD = 28;
constexpr uint32_t kConfigSwitchA = 32;
constexpr uint32_t kConfigSwitchB = 33;

constexpr int16_t kVirtualHeight = 448;
constexpr int16_t kPartQueueCapacity = 128;

}  // namespace

uint16_t VirtualWidthFor(int32_t width, int32_t height) {
  // Both sizes become floats before the division: 1280 by 720 gives about 1.7778, where integers
  // would give 1. A zero height gives infinity, which with a positive K5 saturates to 0x7FFFFFFF
  // and leaves 0xFFFF in the low 16 bits.
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  return static_cast<uint16_t>(qvr1::gf::ToInt32Saturating(aspect * kVirtualWidthK5));
}

void DrawConfigBuild(uint32_t address, int32_t width, int32_t height) {
  DisplayConfig& config = *rex::GuestPtr<DisplayConfig>(address);
  config = {};
  config.mode = 2;
  config.size_from_screen = 0;
  config.settings.reduced_height = 0;
  config.settings.colour_format = 0;
  config.settings.depth_format = 1;
  config.settings.use_virtual_size = 1;
  config.settings.width = static_cast<int16_t>(width);
  config.settings.height = static_cast<int16_t>(height);
  // The virtual height is fixed at 448, so the virtual width alone carries the display's aspect
  // ratio.
  config.settings.virtual_width = static_cast<int16_t>(VirtualWidthFor(width, height));
  config.settings.virtual_height = kVirtualHeight;
  config.part_queue_capacity = kPartQueueCapacity;
  // These fields have no member names and are written by offset, after the clearing assignment so
  // that it cannot overwrite them.
  rex::Store<uint32_t>(address + kConfigScratchSize, 0x80000);
  rex::Store<uint16_t>(address + kConfigCountA, 128);
  rex::Store<uint16_t>(address + kConfigCountB, 64);
  rex::Store<uint32_t>(address + kConfigCountC, 128);
  rex::Store<uint32_t>(address + kConfigCountD, 128);
  rex::Store<uint8_t>(address + kConfigSwitchA, 1);
  rex::Store<uint8_t>(address + kConfigSwitchB, 0);
  config.flag_a = 1;
  config.flag_b = 0;
  config.format = 0;
  config.width = static_cast<int16_t>(width);
  config.height = static_cast<int16_t>(height);
}

void StartViewParamsBuild(uint32_t address) {
  ViewParams& view = *rex::GuestPtr<ViewParams>(address);
  view = {};
  view.inputs[0] = kStartViewOffsetL1;
  view.inputs[1] = kStartViewOffsetL1;
  view.inputs[2] = kStartViewOffsetL2;
  view.inputs[3] = kStartViewOffsetL3;
  view.extent_x = *gFrameExtentX;
  view.extent_y = *gFrameExtentY;
  view.inputs_b[0] = kStartViewOffsetL4;
  view.inputs_b[1] = kStartViewOffsetL4;
  view.near_distance = 1.0f;
  view.far_distance = kStartViewFarL5;
  view.far_depth = 1.0f;
  view.near_depth = kStartViewNearDepthL6;
  // The same K2 / (K1 x size) rule as most records in ScreenViewParamsWrite; the display sizes
  // must not be zero.
  view.cull_scale_x = kViewScaleK2 / (kViewScaleK1 * *gFrameDisplayWidth);
  view.cull_scale_y = kViewScaleK2 / (kViewScaleK1 * *gFrameDisplayHeight);
  view.radius_factor = 0.0f;
  view.projection_scale = kViewScaleK2;
}
