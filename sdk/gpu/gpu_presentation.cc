/*
 * Creates the single graphics device with its back buffer and vertical-blank source, presents its
 * frames and takes it all down again. A map guarded by one lock says which device exists: creation
 * adds the entry only once the back buffer is in place, and release removes it before anything is
 * freed. Presents and queries hold the lock just long enough to look up an entry, so the wait for
 * a blank and the back end's work run without it.
 */
#include "sdk/gpu/gpu_presentation.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "rex/kernel/thread.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/runtime/runtime.h"
#include "rex/ui/guest_frame_rate.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/gpu/gpu_vblank.h"

namespace sdk::gpu {
namespace {

// Without a runtime or a kernel state the answer is false, so a present then returns to its caller
// as usual.
bool TitleIsEnding() {
  const rex::Runtime* runtime = rex::Runtime::instance();
  return runtime != nullptr && runtime->kernel_state() != nullptr && runtime->kernel_state()->is_terminating_title();
}

struct Presentation {
  std::unique_ptr<GpuVblank> vblank;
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
  GpuInstallChosenBackend();
  const uint32_t device = GpuCreateDevice();
  if (device == 0) return kGpuInvalidCall;
  const uint32_t back_buffer = GpuCreatePhysicalResource(width, height, format, 0, 0);
  // A width or height of 0 or above 8192, such as 8193x720, ends up here, because
  // GpuCreatePhysicalResource returns 0 for it. The device is destroyed before the back end is
  // removed, the same order as in GpuDeviceRelease.
  if (back_buffer == 0) {
    log.error("a graphics device is refused: no back buffer of {}x{}", width, height);
    GpuDestroyDevice(device);
    GpuInstallBackend(nullptr);
    return kGpuInvalidCall;
  }
  // The reference the surface was created with now belongs to the device record; GpuDeviceRelease
  // drops it.
  DeviceRecord(device).back_buffer = back_buffer;
  {
    std::lock_guard guard(PresentationLock());
    Presentations()[device].vblank = std::make_unique<GpuVblank>(device);
  }
  rex::Store<uint32_t>(out_device, device);
  return 0;
}

// The caller must drop the added reference with GpuRelease. The device keeps its own, so a surface
// still held by a caller outlives the device.
uint32_t GpuDeviceSetupHelper(uint32_t device) {
  const uint32_t back_buffer = DeviceRecord(device).back_buffer;
  if (back_buffer != 0) GpuAddRef(back_buffer);
  return back_buffer;
}

void GpuPresent(uint32_t device) {
  GpuDevice& d = DeviceRecord(device);
  GpuBackend& backend = GpuActiveBackend();
  backend.FinishFrame(device);
  GpuVblank* vblank = nullptr;
  {
    std::lock_guard guard(PresentationLock());
    auto found = Presentations().find(device);
    // The pointer is used after the lock is dropped, so the device must not be released during a
    // present. Waiting with the lock held would keep GpuStopVerticalBlanks out until the blank
    // came.
    if (found != Presentations().end()) vblank = found->second.vblank.get();
  }
  // The presentation interval is one: the picture changes on the next vertical blank.
  if (vblank != nullptr) vblank->WaitForNext();
  d.presents += 1;
  rex::ui::NoteGuestFramePresented();
  // Recorded before EndFrameRecord, so the present counts as the last command of the frame being
  // shown and not as the first of the next.
  RecordCommand(device, {.kind = GpuCommand::Kind::kPresent});
  backend.ShowFrame(device);
  EndFrameRecord(device);
  // The game's frame loop never ends by itself: a title being ended leaves at
  // its next present, a point where the frame is complete and no lock is held.
  if (TitleIsEnding()) rex::kernel::ExitCurrentThread(0);
}

// The entries stay in the map after the stop, so a new device is still refused until
// GpuDeviceRelease has run.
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
  // Destroyed outside the lock, and before the back buffer and the device, because the vertical
  // blank was built on this device's handle.
  vblank.reset();
  // The record must be read before GpuDestroyDevice takes it away.
  GpuRelease(DeviceRecord(device).back_buffer);
  GpuDestroyDevice(device);
  GpuInstallBackend(nullptr);
  return 0;
}

rex::ui::FrameImage GpuLastPresentedFrame(uint32_t device) {
  {
    std::lock_guard guard(PresentationLock());
    // A device that was released or never created gives an empty image without the back end being
    // asked.
    if (!Presentations().contains(device)) return {};
  }
  return GpuActiveBackend().LastFrame(device);
}

std::vector<GpuCommand> GpuLastPresentedCommands(uint32_t device) {
  {
    std::lock_guard guard(PresentationLock());
    if (!Presentations().contains(device)) return {};
  }
  return PresentedFrameCommands(device);
}

}  // namespace sdk::gpu
