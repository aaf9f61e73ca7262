// The null back end with the time of its clears and resolves added up: the
// stand-in device's fills and copies of whole targets in guest memory, work
// that a GPU does, which a bench of the game's frame gives apart from the
// game's own.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "sdk/gpu/gpu_backend_null.h"

namespace qvr1::bench {

class TimedNullDevice final : public sdk::gpu::GpuBackend {
 public:
  using Clock = std::chrono::steady_clock;

  // The time the clears and resolves took so far.
  Clock::duration copies() const { return copies_; }

  const std::string& name() const override { return inner_.name(); }
  void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) override {
    inner_.DrawVertices(device, primitive, count, data, stride);
  }
  void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) override {
    inner_.DrawIndexed(device, primitive, start, base, count);
  }
  void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override {
    Timed([&] { inner_.Clear(device, flags, colour, depth, stencil); });
  }
  void Resolve(uint32_t device, uint32_t flags, const sdk::gpu::GpuResolveRegion& region, uint32_t texture) override {
    Timed([&] { inner_.Resolve(device, flags, region, texture); });
  }
  void ClearColourTarget(uint32_t device, uint32_t colour) override {
    Timed([&] { inner_.ClearColourTarget(device, colour); });
  }
  void ProgramLinked(uint32_t vertex_shader) override { inner_.ProgramLinked(vertex_shader); }
  void ObjectReleased(uint32_t object) override { inner_.ObjectReleased(object); }
  void FrameSurfaceMarked(uint32_t surface) override { inner_.FrameSurfaceMarked(surface); }
  void FinishFrame(uint32_t device) override { inner_.FinishFrame(device); }
  bool ShowFrame(uint32_t device) override { return inner_.ShowFrame(device); }
  rex::ui::FrameImage LastFrame(uint32_t device) override { return inner_.LastFrame(device); }
  rex::ui::FrameImage ReadBack(uint32_t object) override { return inner_.ReadBack(object); }
  sdk::gpu::GpuBackendFrameStats LastFrameStats() const override { return inner_.LastFrameStats(); }

 private:
  template <typename Call>
  void Timed(Call call) {
    const Clock::time_point start = Clock::now();
    call();
    copies_ += Clock::now() - start;
  }

  sdk::gpu::NullBackend inner_;
  Clock::duration copies_{};
};

// The iterations of a manual-time benchmark: each runs `frame` and counts its
// time without the device's clears and resolves.
template <typename Frame>
void TimeWithoutDeviceCopies(benchmark::State& state, const TimedNullDevice& device, Frame frame) {
  for (auto _ : state) {
    const TimedNullDevice::Clock::duration copies = device.copies();
    const TimedNullDevice::Clock::time_point start = TimedNullDevice::Clock::now();
    frame();
    const auto own = TimedNullDevice::Clock::now() - start - (device.copies() - copies);
    state.SetIterationTime(std::chrono::duration<double>(own).count());
  }
}

}  // namespace qvr1::bench
