// The frame textures and their hand-over: a present draws the back buffer
// through the gamma ramp into one of three textures in turn (more, up to
// eight, while the presenter still holds them), fences it and hands it to the
// presenter, which gives it back with a fence of its own. A frame that repeats
// the frames before (gl_frame_repeats.cc) hands nothing over while the
// presenter shows the last frame's picture under the same gamma. No frame is drawn
// into a texture the presenter holds: when it holds every one, the frame waits
// a while for one to come back and is left out when none does.
#include <chrono>
#include <memory>
#include <utility>

#include "rex/cvar/runtime_flags.h"
#include "rex/ui/gl_presenter.h"
#include "sdk/gpu/gl/gl_backend_internal.h"
#include "sdk/gpu/gl/gl_frame_handover.h"
#include "sdk/gpu/gpu_device_internal.h"

namespace sdk::gpu {
namespace {

// Frame textures: three in turn, more while the presenter holds them (a stalled paint).
constexpr uint32_t kFrameRing = 3;
constexpr uint32_t kMostFrameTextures = 8;
// How long a frame waits for the presenter to give a frame texture back when
// it holds every one (three frames at 60 a second); the frame is not presented
// when none comes back, so that a stalled presenter cannot stop the game.
constexpr std::chrono::milliseconds kFrameReturnWait{50};

}  // namespace

class GlBackend::FrameTextureReturn final : public rex::ui::GuestFrameReturn {
 public:
  FrameTextureReturn(std::shared_ptr<FrameReturns> returns, uint32_t index)
      : returns_(std::move(returns)), index_(index) {}
  void Released(void* done) override {
    FrameReturns& r = *returns_;
    std::lock_guard guard(r.lock);
    const auto fence = static_cast<GLsync>(done);
    if (r.backend_gone) {
      if (fence != nullptr) r.delete_sync(fence);
      return;
    }
    if (r.released[index_] != nullptr) r.delete_sync(r.released[index_]);
    r.released[index_] = fence;
    r.held[index_] = false;
    r.returned.notify_all();
  }

 private:
  std::shared_ptr<FrameReturns> returns_;
  uint32_t index_;
};

void GlBackend::FinishFrame(uint32_t device) {
  {
    Timed timed(stats_);
    const GpuDevice& d = DeviceRecord(device);
    unshown_frame_.reset();
    repeated_frame_ = FrameRepeated();
    // A repeat leaves the frame's surfaces as the last frame left them; the
    // presenter already shows its picture unless the gamma changed since.
    shown_again_ = repeated_frame_ && shown_to_ != 0 && shown_to_ == rex::ui::GLPresenter::ActivePresenterId() &&
                   gamma_applied_ == uint32_t{d.gamma_applied} &&
                   display_gamma_ == static_cast<float>(FLAGS_gamma_override_storage_());
    if (!repeated_frame_) CarryOutHeld();
    DeleteReleased();
    GlTexture* back_buffer = resources_->SurfaceTexture(d.back_buffer);
    NoteRead(back_buffer);
    const std::optional<uint32_t> next = back_buffer != nullptr && !shown_again_ ? NextFrameTexture() : std::nullopt;
    if (next) {
      resources_->ResolveSamples(*back_buffer);
      DrawFrameTexture(d, *back_buffer, frames_[*next]);
      last_frame_ = next;
      unshown_frame_ = next;
    }
    EndFrameCalls(repeated_frame_);
    driver_->FrameEnded();
  }
  EndFrameFigures();
}

void GlBackend::DrawFrameTexture(const GpuDevice& d, const GlTexture& back_buffer, FrameTexture& frame) {
  const int width = static_cast<int>(back_buffer.host_width());
  const int height = static_cast<int>(back_buffer.host_height());
  if (frame.texture == 0 || frame.width != width || frame.height != height) {
    if (frame.texture == 0) gl_.GenTextures(1, &frame.texture);
    if (frame.framebuffer == 0) gl_.GenFramebuffers(1, &frame.framebuffer);
    state_->BindTexture(0, frame.texture);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    state_->BindFramebuffer(frame.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.texture, 0);
    const auto index = static_cast<size_t>(&frame - frames_.data());
    gl_.Label(GL_TEXTURE, frame.texture, "frame texture {} ({}x{})", index, width, height);
    gl_.Label(GL_FRAMEBUFFER, frame.framebuffer, "frame texture {}", index);
    frame.width = width;
    frame.height = height;
  }
  UploadGammaRamp(d);
  state_->SetBlend({});
  GlDepthStencilState ds;
  ds.depth_write = false;
  state_->SetDepthStencil(ds);
  GlRasterState raster;
  raster.front_face = state_->raster().front_face;
  raster.viewport = {0, 0, width, height};
  state_->SetRaster(raster);
  state_->BindFramebuffer(frame.framebuffer);
  state_->UseProgram(programs_->present());
  state_->BindTexture(0, back_buffer.name);
  state_->BindSampler(0, 0);
  state_->BindVertexArray(empty_vertex_array_);
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  if (frame.ready != nullptr) gl_.DeleteSync(frame.ready);
  frame.ready = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  gl_.Flush();
}

std::optional<uint32_t> GlBackend::NextFrameTexture() {
  GLsync fence = nullptr;
  uint32_t next = 0;
  {
    std::unique_lock guard(returns_->lock);
    FrameReturns& r = *returns_;
    // The textures in turn from the one after the last frame's.
    const auto free_texture = [&]() -> std::optional<uint32_t> {
      const uint32_t count = static_cast<uint32_t>(frames_.size());
      const uint32_t first = last_frame_ ? (*last_frame_ + 1) % count : 0;
      for (uint32_t k = 0; k < count; ++k) {
        if (!r.held[(first + k) % count]) return (first + k) % count;
      }
      return std::nullopt;
    };
    std::optional<uint32_t> free = frames_.size() >= kFrameRing ? free_texture() : std::nullopt;
    if (!free && frames_.size() < kMostFrameTextures) {
      free = static_cast<uint32_t>(frames_.size());
      frames_.push_back({.returned_to = std::make_shared<FrameTextureReturn>(returns_, *free)});
      r.held.push_back(false);
      r.released.push_back(nullptr);
    }
    if (!free && !r.returned.wait_for(guard, kFrameReturnWait, [&] { return (free = free_texture()).has_value(); })) {
      guard.unlock();
      // A stalled presenter, not a fault of the game: a warning, once.
      problems_.Warn(
          "the presenter held every frame texture for {} ms: a frame is left out rather than drawn over one the "
          "window may show",
          kFrameReturnWait.count());
      return std::nullopt;
    }
    next = *free;
    fence = std::exchange(r.released[next], nullptr);
  }
  // The presenter's last read of the texture comes before this frame's draw.
  if (fence != nullptr) {
    gl_.WaitSync(fence, 0, GL_TIMEOUT_IGNORED);
    gl_.DeleteSync(fence);
  }
  return next;
}

bool GlBackend::ShowFrame(uint32_t) {
  if (shown_again_) return rex::ui::GLPresenter::RepeatToActive();
  if (!unshown_frame_) return false;
  const uint32_t index = *std::exchange(unshown_frame_, std::nullopt);
  FrameTexture& frame = frames_[index];
  const bool as_texture = context_->shares_with_presenter();
  if (as_texture) {
    std::lock_guard guard(returns_->lock);
    returns_->held[index] = true;
  }
  rex::ui::GuestTextureFrame presented{.texture = frame.texture,
                                       .ready_fence = frame.ready,
                                       .width = frame.width,
                                       .height = frame.height,
                                       .released = frame.returned_to};
  const uint64_t presenter = rex::ui::GLPresenter::ActivePresenterId();
  const bool shown = HandOverFrame(*context_, std::move(presented), [this] { return LastFrame(0); });
  shown_to_ = shown ? presenter : 0;
  if (as_texture && !shown) {
    std::lock_guard guard(returns_->lock);
    returns_->held[index] = false;
  }
  return shown;
}

rex::ui::FrameImage GlBackend::LastFrame(uint32_t) {
  if (!last_frame_) return {};
  const FrameTexture& frame = frames_[*last_frame_];
  return ImageOf({.name = frame.texture,
                  .width = static_cast<uint32_t>(frame.width),
                  .height = static_cast<uint32_t>(frame.height)});
}

}  // namespace sdk::gpu
