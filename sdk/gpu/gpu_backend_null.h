// The null back end (see gpu_backend.h): the device's CPU work on guest pixel memory.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/gpu/gpu_backend.h"

namespace sdk::gpu {

// Four floats r, g, b, a (a guest address) as one A8R8G8B8 word.
uint32_t PackClearColour(uint32_t colour);

class NullBackend final : public GpuBackend {
 public:
  NullBackend();
  ~NullBackend() override;
  const std::string& name() const override { return name_; }
  void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) override;
  void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) override;
  void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override;
  void Resolve(uint32_t device, uint32_t flags, const GpuResolveRegion& region, uint32_t texture) override;
  void ClearColourTarget(uint32_t device, uint32_t colour) override;
  void ProgramLinked(uint32_t vertex_shader) override;
  void ObjectReleased(uint32_t object) override;
  // Guest pixel memory has the record's samples only.
  void FrameSurfaceMarked(uint32_t) override {}
  void FinishFrame(uint32_t device) override;
  bool ShowFrame(uint32_t device) override;
  rex::ui::FrameImage LastFrame(uint32_t device) override;
  rex::ui::FrameImage ReadBack(uint32_t object) override;
  GpuBackendFrameStats LastFrameStats() const override { return {}; }

 private:
  struct Shown {
    rex::ui::FrameImage frame;  // the last finished frame, until a presenter takes it
    // The back buffer's bytes when a window's presenter last took a frame, and that presenter.
    std::vector<uint8_t> pixels;
    uint64_t presenter = 0;
    bool unchanged = false;  // the finished frame is the one the presenter shows
  };
  const std::string name_;
  std::mutex lock_;
  std::map<uint32_t, Shown> shown_;
};

}  // namespace sdk::gpu
