// The OpenGL 3.3 presenter: shows the guest's last presented frame scaled to
// the window (aspect kept, bars around it), draws the ImGui layer on top and
// swaps, holding to the frame cap. The guest side hands frames in from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "rex/ui/frame_image.h"

namespace rex::ui {

class ImGuiDrawer;
class Window;


class GLPresenter {
 public:
  explicit GLPresenter(Window* window);
  ~GLPresenter();
  GLPresenter(const GLPresenter&) = delete;
  GLPresenter& operator=(const GLPresenter&) = delete;

  // The frame the guest presented; shown from the next Paint on. Any thread.
  void PresentGuestFrame(FrameImage frame);
  // Hands the frame (moved from) to the presenter of the window that exists, if
  // any, and returns true; without one it returns false and leaves the frame.
  // Any thread. The latest presenter made is the one that receives frames.
  static bool PresentToActive(FrameImage& frame);
  // Frames per second at most; 0 leaves the rate to vsync and the loop.
  void SetFrameCap(int frames_per_second) { frame_cap_ = frames_per_second; }

  // Draws one frame (guest image, then the drawer's dialogs when given) and
  // shows it. With capture set, the finished frame is read back into it first.
  void Paint(ImGuiDrawer* drawer, FrameImage* capture = nullptr);

  // The time the last Paint took to draw, in milliseconds.
  double last_frame_ms() const { return last_frame_ms_; }

 private:
  void UploadPendingFrame();
  void DrawGuestFrame(int drawable_width, int drawable_height);
  void WaitForFrameCap();

  Window* window_;
  unsigned program_ = 0;
  unsigned vertex_array_ = 0;
  unsigned texture_ = 0;
  int texture_width_ = 0;
  int texture_height_ = 0;
  std::mutex pending_mutex_;
  FrameImage pending_;
  bool has_pending_ = false;
  int frame_cap_ = 0;
  std::chrono::steady_clock::time_point last_present_{};
  double last_frame_ms_ = 0;
};

}  // namespace rex::ui
