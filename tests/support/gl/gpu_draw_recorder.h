// A back end that hands every call on to another and keeps, for each draw of
// user vertices, the device record as it was at the draw and the vertices'
// bytes: the read-back tests give a numpy model of the device exactly the
// inputs the device drew with, however many draws one game function makes.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rex/memory/guest_access.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_device_internal.h"

namespace qvr1::testing {

struct RecordedGpuDraw {
  sdk::gpu::GpuDevice device;
  uint32_t primitive;
  uint32_t stride;
  std::vector<uint8_t> vertices;  // big-endian, as in guest memory
};

class GpuDrawRecorder final : public sdk::gpu::GpuBackend {
 public:
  explicit GpuDrawRecorder(std::unique_ptr<sdk::gpu::GpuBackend> inner) : inner_(std::move(inner)) {}

  // The draws since the last call.
  std::vector<RecordedGpuDraw> TakeDraws() { return std::exchange(draws_, {}); }
  // Called after each draw of user vertices has been handed on, with the device
  // (a test reads back what the draw sampled and wrote); none when empty.
  void SetAfterDraw(std::function<void(uint32_t device)> after_draw) { after_draw_ = std::move(after_draw); }

  const std::string& name() const override { return inner_->name(); }
  void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) override {
    RecordedGpuDraw& draw = draws_.emplace_back();
    std::memcpy(static_cast<void*>(&draw.device), &sdk::gpu::DeviceRecord(device), sizeof(draw.device));
    draw.primitive = primitive;
    draw.stride = stride;
    const auto* bytes = rex::GuestPtr<uint8_t>(data);
    draw.vertices.assign(bytes, bytes + size_t{count} * stride);
    inner_->DrawVertices(device, primitive, count, data, stride);
    if (after_draw_) after_draw_(device);
  }
  void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) override {
    inner_->DrawIndexed(device, primitive, start, base, count);
  }
  void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override {
    inner_->Clear(device, flags, colour, depth, stencil);
  }
  void Resolve(uint32_t device, uint32_t flags, const sdk::gpu::GpuResolveRegion& region, uint32_t texture) override {
    inner_->Resolve(device, flags, region, texture);
  }
  void ClearColourTarget(uint32_t device, uint32_t colour) override { inner_->ClearColourTarget(device, colour); }
  void ProgramLinked(uint32_t vertex_shader) override { inner_->ProgramLinked(vertex_shader); }
  void ObjectReleased(uint32_t object) override { inner_->ObjectReleased(object); }
  void FrameSurfaceMarked(uint32_t surface) override { inner_->FrameSurfaceMarked(surface); }
  void FinishFrame(uint32_t device) override { inner_->FinishFrame(device); }
  bool ShowFrame(uint32_t device) override { return inner_->ShowFrame(device); }
  rex::ui::FrameImage LastFrame(uint32_t device) override { return inner_->LastFrame(device); }
  rex::ui::FrameImage ReadBack(uint32_t object) override { return inner_->ReadBack(object); }
  sdk::gpu::GpuBackendFrameStats LastFrameStats() const override { return inner_->LastFrameStats(); }

 private:
  std::unique_ptr<sdk::gpu::GpuBackend> inner_;
  std::vector<RecordedGpuDraw> draws_;
  std::function<void(uint32_t device)> after_draw_;
};

}  // namespace qvr1::testing
