// The OpenGL 3.3 presenter: shows the guest's last presented frame scaled to
// the window (aspect kept, bars around it), draws the ImGui layer on top and
// swaps, paced to the frame cap (to kRateWithoutVsync when there is no cap and
// vsync does not hold the swaps). The guest side hands frames in from any thread,
// only when its picture changed (or for a new presenter), so a frame handed in is
// one to paint.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "rex/ui/frame_image.h"
#include "rex/ui/frame_pacer.h"

namespace rex::ui {

class ImGuiDrawer;
class Window;

class GLPresenter {
 public:
  // The rate of shown frames when no frame cap is set and vsync is off or refused.
  static constexpr int kRateWithoutVsync = 60;

  explicit GLPresenter(Window* window);
  ~GLPresenter();
  GLPresenter(const GLPresenter&) = delete;
  GLPresenter& operator=(const GLPresenter&) = delete;

  // The frame the guest presented; shown from the next Paint on. Any thread.
  void PresentGuestFrame(FrameImage frame);
  // Called (on the guest's thread) when a frame arrives.
  void SetNewFrameListener(std::function<void()> listener);
  // A frame handed in since the last Paint, not shown yet.
  bool HasNewFrame();
  // Hands the frame (moved from) to the presenter of the window that exists, if
  // any, and returns true; without one it returns false and leaves the frame.
  // Any thread. The latest presenter made is the one that receives frames.
  static bool PresentToActive(FrameImage& frame);
  // A number that names the presenter receiving frames (no two presenters share
  // one), or 0 when there is none. Any thread.
  static uint64_t ActivePresenterId();
  // Frames per second at most (0 = no cap), and whether vsync holds the swaps
  // to the display's rate; without either, frames are held to kRateWithoutVsync.
  void SetPacing(int frame_cap, bool vsync_in_force);
  double paced_rate() const { return pacer_.rate(); }

  // Draws one frame (guest image, then the drawer's dialogs when given) and
  // shows it. With capture set, the finished frame is read back into it first.
  void Paint(ImGuiDrawer* drawer, FrameImage* capture = nullptr);

  // The time the last Paint took to draw, in milliseconds.
  double last_frame_ms() const { return last_frame_ms_; }
  // Frames shown so far, and the time from the first to the last (as each was
  // released to the swap), in seconds.
  int64_t shown_frames() const { return shown_frames_; }
  double shown_seconds() const;

 private:
  void UploadPendingFrame();
  void DrawGuestFrame(int drawable_width, int drawable_height);

  Window* window_;
  unsigned program_ = 0;
  unsigned vertex_array_ = 0;
  unsigned texture_ = 0;
  int texture_width_ = 0;
  int texture_height_ = 0;
  std::mutex pending_mutex_;
  FrameImage pending_;
  bool has_pending_ = false;
  std::function<void()> new_frame_listener_;
  const uint64_t id_;
  FramePacer pacer_;
  double last_frame_ms_ = 0;
  int64_t shown_frames_ = 0;
  std::chrono::steady_clock::time_point first_shown_{};
  std::chrono::steady_clock::time_point last_shown_{};
};

}  // namespace rex::ui
