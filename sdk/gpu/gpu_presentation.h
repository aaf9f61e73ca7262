// The device's life and its presentation: creation from the presentation
// parameters (one device at a time, as on the console), its back buffer, the
// present that hands the back buffer to the window's presenter on the next
// 60 Hz vertical blank, the wait for idle and the release. Without a window
// (tests, headless runs) the presented frame is kept for inspection instead.
#pragma once

#include <cstdint>
#include <vector>

#include "rex/base/byte_order.h"
#include "rex/ui/frame_image.h"
#include "sdk/gpu/gpu_device.h"

namespace sdk::gpu {

// The presentation parameters of a device.
struct PresentParams {
  rex::be<uint32_t> back_buffer_width;
  rex::be<uint32_t> back_buffer_height;
  rex::be<uint32_t> back_buffer_format;
  rex::be<uint32_t> zero_a[7];  // count, multisample type and quality, swap effect, window, windowed, auto depth
  rex::be<uint32_t> depth_stencil_format;  // +40
  rex::be<uint32_t> flags;
  rex::be<uint32_t> refresh_rate;
  rex::be<uint32_t> presentation_interval;  // +52
  rex::be<uint32_t> zero_b[5];
  rex::be<uint32_t> primary_ring_size;  // +76
  rex::be<uint32_t> primary_ring_address;
  rex::be<uint32_t> secondary_ring_size;
  rex::be<uint32_t> secondary_ring_address;
  rex::be<uint32_t> ring_segments;  // +92
  rex::be<uint32_t> scaler_source[4];
  rex::be<uint32_t> scaler_output_width;  // +112
  rex::be<uint32_t> scaler_output_height;
  rex::be<uint32_t> scaler_filter;
};
REX_CHECK_OFFSET(PresentParams, depth_stencil_format, 40);
REX_CHECK_OFFSET(PresentParams, presentation_interval, 52);
REX_CHECK_OFFSET(PresentParams, primary_ring_size, 76);
REX_CHECK_OFFSET(PresentParams, ring_segments, 92);
REX_CHECK_OFFSET(PresentParams, scaler_output_width, 112);
REX_CHECK_SIZE(PresentParams, 124);

// The result of a refused device creation.
inline constexpr int32_t kGpuInvalidCall = static_cast<int32_t>(0x8876086Cu);

// Creates the device and its back buffer from the presentation parameters
// (a PresentParams: its back-buffer width, height and format) into
// *out_device; negative when a device already exists, the size is not usable
// or there is no memory.
int32_t GpuDeviceInitHelper(uint32_t adapter, uint32_t device_type, uint32_t focus_window, uint32_t behaviour,
                            uint32_t present_params, uint32_t out_device);
// The back-buffer surface with one reference added for the caller.
uint32_t GpuDeviceSetupHelper(uint32_t device);
// Shows the back buffer: waits for the next vertical blank, then hands the
// picture to the window's presenter (or keeps it when there is no window) and
// starts the next frame's command record.
void GpuPresent(uint32_t device);
// Returns when the GPU has finished every command given so far.
void GpuBlockUntilIdle(uint32_t device);
// Stops the vertical blank, drops the device's back-buffer reference and frees the device.
uint32_t GpuDeviceRelease(uint32_t device);
// Ends every device's vertical blank (its guest callbacks and waits) as the
// runtime goes: a title that ended inside its frame loop never released its device.
void GpuStopVerticalBlanks();

// What the last present showed, for inspection: the picture (only while no
// window takes the frames) and the presented frame's commands.
rex::ui::FrameImage GpuLastPresentedFrame(uint32_t device);
std::vector<GpuCommand> GpuLastPresentedCommands(uint32_t device);

}  // namespace sdk::gpu
