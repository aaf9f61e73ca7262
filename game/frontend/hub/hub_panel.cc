/*
 * Draws the description panel and steps its fade, and reads image sizes out of texture packages
 * for the panel, the caption and the sub-screen pictures. HubPanelDraw runs per frame on the
 * panel's work area; HubPanelLeave and HubPanelShow only write that area, so their effect appears
 * at the next draw. Both do nothing while the panel slot is empty.
 */
#include "game/frontend/hub/hub_panel.h"

#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/resources/loaded_file.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kHubPackageTableWord = 20;
constexpr uint32_t kHubImageWidthOffset = 16;

// Whether `bytes` bytes at `offset` from the package start lie inside the file.
bool HubPackageHolds(const FileExtent& file, uint32_t package, uint64_t offset, uint64_t bytes) {
  // The sum is made in 64 bits so that a large offset read from the file cannot wrap around. A
  // package 256 bytes into its file, with offset 20 and 4 bytes, needs a file of at least 280
  // bytes.
  return static_cast<uint64_t>(package - file.start) + offset + bytes <= file.size;
}

}  // namespace

HubPanelWork& HubPanelWorkOf(uint32_t task) { return *rex::GuestPtr<HubPanelWork>(task + kSpriteTaskWorkOffset); }

// Follows two offsets, both relative to the package: the word at +20 leads to a table of 4-byte
// entries, and the image's entry leads to its record. Each range is checked before it is read.
// With the table at 64, image 3 has its entry at 64 + 12 = 76. The outputs stay untouched on
// false.
bool HubPackageImageSize(uint32_t package, int32_t image, int16_t& width, int16_t& height) {
  const FileExtent file = FileExtentAround(package);
  if (file.size == 0 || image < 0 || !HubPackageHolds(file, package, kHubPackageTableWord, 4)) return false;
  const uint64_t slot = rex::Load<uint32_t>(package + kHubPackageTableWord) + 4ull * static_cast<uint32_t>(image);
  if (!HubPackageHolds(file, package, slot, 4)) return false;
  const uint32_t header = rex::Load<uint32_t>(package + static_cast<uint32_t>(slot));
  // The range runs through the height, the two bytes after the width, so one check covers both
  // loads.
  if (!HubPackageHolds(file, package, header, kHubImageWidthOffset + 4)) return false;
  width = rex::Load<int16_t>(package + header + kHubImageWidthOffset);
  height = rex::Load<int16_t>(package + header + kHubImageWidthOffset + 2);
  return true;
}

void HubPanelDraw(uint32_t task) {
  HubPanelWork& panel = HubPanelWorkOf(task);
  const int32_t fade = panel.fade;
  float alpha = 1.0f;
  // Alpha comes from the counter before its step, so a fade-in starts with a frame at alpha 0.
  if (fade > 0) {
    alpha = static_cast<float>(hub::kPanelFadeSteps - fade) * hub::kPanelAlphaStep;
    panel.fade = fade - 1;
  } else if (fade < 0) {
    alpha = static_cast<float>(fade + hub::kPanelFadeSteps) * hub::kPanelAlphaStep;
    if (fade > -hub::kPanelFadeSteps) {
      panel.fade = fade - 1;
    } else {
      // Reached in the frame after the counter got to its lowest value. If next_image is -1 the
      // counter stays there and the swap is repeated each frame until an image is set.
      panel.image = panel.next_image;
      if (panel.image != -1) panel.fade = hub::kPanelFadeSteps;
    }
  }
  const int32_t image = panel.image != -1 ? panel.image.Get() : panel.next_image.Get();
  if (image == -1 || panel.package == 0) return;
  int16_t width = 0, height = 0;
  if (!HubPackageImageSize(panel.package, image, width, height)) {
    static bool logged = false;
    if (!logged) rex::log::Get("frontend").error("menu hub: panel image {} lies outside its package", image);
    logged = true;
    return;
  }
  // The batch below gets only an image index, so the package it counts in has to be made current
  // first.
  TaskSetCurrentData(panel.package, panel.package_param);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{0.0f, 0.0f, 0.0f, alpha};
  PrimBeginKind4(hub::kPanelDrawFlags, colour.address(), image, hub::kPanelStateB, hub::kPanelStateC);
  // Two opposite corners describe the quad. The texture coordinates run from 0 to the image's
  // width and height, not from 0 to 1.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float x = panel.centre.x, y = panel.centre.y;
  rex::GuestLocal<Vec4> position, uv;
  *position = Vec4{x - w * hub::kPanelHalfSize, y - h * hub::kPanelHalfSize, 1.0f, 1.0f};
  *uv = Vec4{0.0f, 0.0f, 1.0f, 0.0f};
  PrimVertexUV(position.address(), uv.address());
  *position = Vec4{x + w * hub::kPanelHalfSize, y + h * hub::kPanelHalfSize, 1.0f, 1.0f};
  *uv = Vec4{w, h, 1.0f, 0.0f};
  PrimVertexUV(position.address(), uv.address());
  PrimFlush();
}

void HubPanelLeave() {
  const uint32_t task = (*HubTasks)[hub::kPanelSlot];
  if (task == 0) return;
  // With -1 to follow, the end of the fade-out leaves no image, and the panel draws nothing until
  // HubPanelShow or HubPanelSet.
  HubPanelWorkOf(task).next_image = -1;
  HubPanelWorkOf(task).fade = -1;
}

void HubPanelShow(int32_t entry) {
  const uint32_t task = (*HubTasks)[hub::kPanelSlot];
  if (task == 0) return;
  // Written straight to image, not to next_image, so the new picture replaces the old one at once
  // and starts from alpha 0.
  HubPanelWorkOf(task).image = entry + hub::kPanelFirstImage;
  HubPanelWorkOf(task).fade = hub::kPanelFadeSteps;
}

REX_FUNC(HubPanelDraw);
