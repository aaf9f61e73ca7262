#include "sdk/gpu/gpu_presentation.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <utility>

#include "rex/kernel/thread.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/runtime/runtime.h"
#include "rex/ui/gl_presenter.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/gpu/gpu_vblank.h"

namespace sdk::gpu {
namespace {

bool TitleIsEnding() {
  const rex::Runtime* runtime = rex::Runtime::instance();
  return runtime != nullptr && runtime->kernel_state() != nullptr && runtime->kernel_state()->is_terminating_title();
}

struct Presentation {
  std::unique_ptr<GpuVblank> vblank;
  rex::ui::FrameImage last_frame;
  std::vector<GpuCommand> last_commands;
  // The back buffer's bytes when a window's presenter last took a frame, and that presenter.
  std::vector<uint8_t> shown_pixels;
  uint64_t shown_to = 0;
};

// The lock and the devices live until the process ends: a title's threads may
// still present while the process exits, and must not meet destroyed records.
std::mutex& PresentationLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
// The devices made by GpuDeviceInitHelper (at most one).
std::map<uint32_t, Presentation>& Presentations() {
  static auto* presentations = new std::map<uint32_t, Presentation>;
  return *presentations;
}

// Keeps what the last present showed (the frame only when no window took it) for inspection.
void KeepPresented(uint32_t device, rex::ui::FrameImage frame, std::vector<GpuCommand> commands) {
  std::lock_guard guard(PresentationLock());
  auto found = Presentations().find(device);
  if (found == Presentations().end()) return;
  found->second.last_frame = std::move(frame);
  found->second.last_commands = std::move(commands);
}

std::span<const uint8_t> SurfaceBytes(uint32_t surface) {
  const auto* s = rex::GuestPtr<GpuSurface>(surface);
  return {rex::GuestPtr<uint8_t>(s->header.data), static_cast<size_t>(s->pitch) * s->height};
}

// The window's presenter already shows what the back buffer holds: an unchanged
// picture is not converted and handed over again.
bool AlreadyShown(uint32_t device, uint32_t back_buffer) {
  if (back_buffer == 0) return false;
  const std::span<const uint8_t> pixels = SurfaceBytes(back_buffer);
  std::lock_guard guard(PresentationLock());
  auto found = Presentations().find(device);
  return found != Presentations().end() && found->second.shown_to != 0 &&
         found->second.shown_to == rex::ui::GLPresenter::ActivePresenterId() &&
         std::equal(pixels.begin(), pixels.end(), found->second.shown_pixels.begin(), found->second.shown_pixels.end());
}

void NoteShown(uint32_t device, uint32_t back_buffer, uint64_t presenter) {
  if (back_buffer == 0) return;
  const std::span<const uint8_t> pixels = SurfaceBytes(back_buffer);
  std::lock_guard guard(PresentationLock());
  auto found = Presentations().find(device);
  if (found == Presentations().end()) return;
  found->second.shown_pixels.assign(pixels.begin(), pixels.end());
  found->second.shown_to = presenter;
}

// The back buffer's 32-bit pixels (A, R, G, B in memory; alpha ignored) as an RGBA image.
rex::ui::FrameImage ReadBackBuffer(uint32_t surface) {
  rex::ui::FrameImage image;
  if (surface == 0) return image;
  const auto* s = rex::GuestPtr<GpuSurface>(surface);
  image.width = static_cast<int>(uint32_t{s->width});
  image.height = static_cast<int>(uint32_t{s->height});
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  const auto* pixels = rex::GuestPtr<uint8_t>(s->header.data);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * s->pitch;
    uint8_t* out = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
    for (int x = 0; x < image.width; ++x, row += 4, out += 4) {
      out[0] = row[1];
      out[1] = row[2];
      out[2] = row[3];
      out[3] = 0xFF;
    }
  }
  return image;
}

}  // namespace

int32_t GpuDeviceInitHelper(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t present_params, uint32_t out_device) {
  auto log = rex::log::Get("gpu");
  {
    std::lock_guard guard(PresentationLock());
    if (!Presentations().empty()) {
      log.error("a graphics device is refused: one exists already");
      return kGpuInvalidCall;
    }
  }
  const auto& params = *rex::GuestPtr<PresentParams>(present_params);
  const uint32_t width = params.back_buffer_width;
  const uint32_t height = params.back_buffer_height;
  const uint32_t format = params.back_buffer_format;
  const uint32_t device = GpuCreateDevice();
  if (device == 0) return kGpuInvalidCall;
  const uint32_t back_buffer = GpuCreatePhysicalResource(width, height, format, 0, 0);
  if (back_buffer == 0) {
    log.error("a graphics device is refused: no back buffer of {}x{}", width, height);
    GpuDestroyDevice(device);
    return kGpuInvalidCall;
  }
  DeviceRecord(device).back_buffer = back_buffer;
  {
    std::lock_guard guard(PresentationLock());
    Presentations()[device].vblank = std::make_unique<GpuVblank>(device);
  }
  rex::Store<uint32_t>(out_device, device);
  return 0;
}

uint32_t GpuDeviceSetupHelper(uint32_t device) {
  const uint32_t back_buffer = DeviceRecord(device).back_buffer;
  if (back_buffer != 0) GpuAddRef(back_buffer);
  return back_buffer;
}

void GpuPresent(uint32_t device) {
  GpuDevice& d = DeviceRecord(device);
  const bool already_shown = AlreadyShown(device, d.back_buffer);
  rex::ui::FrameImage frame = already_shown ? rex::ui::FrameImage{} : ReadBackBuffer(d.back_buffer);
  GpuVblank* vblank = nullptr;
  {
    std::lock_guard guard(PresentationLock());
    auto found = Presentations().find(device);
    if (found != Presentations().end()) vblank = found->second.vblank.get();
  }
  // The presentation interval is one: the picture changes on the next vertical blank.
  if (vblank != nullptr) vblank->WaitForNext();
  d.presents += 1;
  RecordCommand(device, {.kind = GpuCommand::Kind::kPresent});
  bool shown = already_shown;
  if (!already_shown) {
    const uint64_t presenter = rex::ui::GLPresenter::ActivePresenterId();
    shown = rex::ui::GLPresenter::PresentToActive(frame);
    if (shown) NoteShown(device, d.back_buffer, presenter);
  }
  KeepPresented(device, shown ? rex::ui::FrameImage{} : std::move(frame), GpuTakeFrameCommands(device));
  // The game's frame loop never ends by itself: a title being ended leaves at
  // its next present, a point where the frame is complete and no lock is held.
  if (TitleIsEnding()) rex::kernel::ExitCurrentThread(0);
}

void GpuStopVerticalBlanks() {
  std::lock_guard guard(PresentationLock());
  for (auto& [device, presentation] : Presentations()) {
    if (presentation.vblank) presentation.vblank->Stop();
  }
}

uint32_t GpuDeviceRelease(uint32_t device) {
  std::unique_ptr<GpuVblank> vblank;
  {
    std::lock_guard guard(PresentationLock());
    auto found = Presentations().find(device);
    if (found != Presentations().end()) {
      vblank = std::move(found->second.vblank);
      Presentations().erase(found);
    }
  }
  vblank.reset();
  GpuRelease(DeviceRecord(device).back_buffer);
  GpuDestroyDevice(device);
  return 0;
}

rex::ui::FrameImage GpuLastPresentedFrame(uint32_t device) {
  std::lock_guard guard(PresentationLock());
  auto found = Presentations().find(device);
  return found == Presentations().end() ? rex::ui::FrameImage{} : found->second.last_frame;
}

std::vector<GpuCommand> GpuLastPresentedCommands(uint32_t device) {
  std::lock_guard guard(PresentationLock());
  auto found = Presentations().find(device);
  return found == Presentations().end() ? std::vector<GpuCommand>{} : found->second.last_commands;
}

}  // namespace sdk::gpu
