// The OpenGL 3.3 presenter: shows the guest's last presented frame scaled to
// the window (aspect kept, bars around it) through the frame filters the
// display settings choose (post anti-aliasing, upscaler; gl_frame_filters.h),
// draws the ImGui layer on top and swaps, paced to the frame cap (to
// kRateWithoutVsync when there is no cap and vsync does not hold the swaps). The
// guest side hands frames in from any thread, either as a CPU image (the null
// GPU back end) or as a texture of a context that shares objects with the
// presenter's (the GL back end); a frame handed in is one to paint. A paint
// that would show what the window shows already (no new frame, the same ImGui
// layer, window size and filters, and no part of the window lost) draws and
// swaps nothing: it only waits its turn of the pacing, so that a still screen
// costs neither the drawing nor the copy to the display.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rex/ui/frame_image.h"
#include "rex/ui/frame_pacer.h"
#include "rex/ui/gl_frame_filters.h"
#include "rex/ui/guest_frame_rate.h"
#include "rex/ui/guest_gl_context.h"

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
  // The texture frame the guest presented; see PresentTextureToActive. Any thread.
  void PresentGuestTexture(GuestTextureFrame frame);
  // Called (on the guest's thread) when a frame arrives, a repeat of the last one (RepeatToActive) too.
  void SetNewFrameListener(std::function<void()> listener);
  // A frame handed in since the last Paint, not shown yet.
  bool HasNewFrame();
  // Hands the frame (moved from) to the presenter of the window that exists, if
  // any, and returns true; without one it returns false and leaves the frame.
  // Any thread. The latest presenter made is the one that receives frames.
  static bool PresentToActive(FrameImage& frame);
  // Hands a texture frame to the presenter of the window that exists and returns
  // true; without one it returns false, and the frame stays the caller's (its
  // released is not called). Any thread. The presenter waits on the frame's
  // ready_fence on the GPU before its first draw of it, and keeps drawing it
  // until a later frame has been drawn in its place; then it calls released with
  // a fence made after its last draw of it. A frame replaced before it was drawn
  // is released with a null fence. The presenter never deletes ready_fence.
  static bool PresentTextureToActive(GuestTextureFrame frame);
  // Tells the presenter of the window that exists that the guest presented a
  // frame whose picture is the one it handed over last: nothing is drawn again,
  // and the frame listener hears of the frame as of any other. False without a
  // presenter. Any thread.
  static bool RepeatToActive();
  // A context for the guest's thread that shares objects (textures, fences) with
  // the active presenter's. Preferred: with SDL on EGL, an EGL context on the
  // presenter's display made current with no surface; else a second SDL context
  // of the window made with sharing (one per presenter), which draws into
  // framebuffer objects only. Null with the reason in error when there is no
  // presenter or neither can be made. Any thread; the context must be gone
  // before the window is.
  static std::unique_ptr<GuestGlContext> CreateSharedGuestGlContext(std::string* error);
  // A number that names the presenter receiving frames (no two presenters share
  // one), or 0 when there is none. Any thread.
  static uint64_t ActivePresenterId();
  // Frames per second at most (0 = no cap), and whether vsync holds the swaps
  // to the display's rate; without either, frames are held to kRateWithoutVsync.
  void SetPacing(int frame_cap, bool vsync_in_force);
  double paced_rate() const { return pacer_.rate(); }

  // Runs the drawer's frame (when given) and, when the window would show
  // something new, draws the guest image with the drawer's dialogs over it and
  // shows it; otherwise waits for the pacing's next turn. With capture set the
  // frame is always drawn, and read back into it before it is shown. True when
  // a frame was shown.
  bool Paint(ImGuiDrawer* drawer, FrameImage* capture = nullptr);
  // The window's picture was lost or changed outside the presenter (exposed,
  // resized, shown again): the next Paint draws the whole frame.
  void RedrawWindow() { window_damaged_ = true; }

  // The time the last shown frame took to draw, in milliseconds.
  double last_frame_ms() const { return last_frame_ms_; }
  // Frames shown so far, and the time from the first to the last (as each was
  // released to the swap), in seconds.
  int64_t shown_frames() const { return shown_frames_; }
  double shown_seconds() const;
  // The game's frames presented (guest_frame_rate.h) from the first shown frame to the last.
  uint64_t guest_frames_while_shown() const { return last_shown_guest_frames_ - first_shown_guest_frames_; }
  // Paints that showed nothing new, so far.
  int64_t unchanged_paints() const { return unchanged_paints_; }
  // The frames shown in the last second.
  double shown_per_second() const;

 private:
  // Takes the frame handed in since the last Paint (if any) as the one drawn:
  // a CPU image is uploaded into the presenter's own texture, a texture frame is
  // waited on. Returns the frame drawn until now when it was a texture frame
  // that this one replaces, to be released after this Paint's draw.
  // True in *taken when a frame was taken.
  std::optional<GuestTextureFrame> TakePendingFrame(bool* taken);
  void DrawGuestFrame(int drawable_width, int drawable_height);
  // Makes the frame filters anew when the display flags that choose them
  // changed (the launcher's Play applies its settings while the window stays);
  // true when it did.
  bool FollowFrameFilterFlags();
  // Waits for the pacing's next turn of a paint that shows nothing: the frame
  // cap's, else the display's rate where vsync would have held the swap.
  void WaitForUnshownTurn();
  // Releases the frames replaced before they were drawn (UI thread).
  void ReleaseUndrawnFrames();
  // Hands a frame back with the fence (null for a frame never drawn).
  void Release(GuestTextureFrame& frame, void* done_fence);
  // Notes how the window's context (current) can be shared (constructor).
  void FindSharing();
  std::unique_ptr<GuestGlContext> MakeSharedContext(std::string* error);

  Window* window_;
  std::unique_ptr<GlFrameFilters> filters_;
  struct FrameFilterFlags {
    std::string post_effect, upscaler;
    double cas_sharpness = 0;
    bool operator==(const FrameFilterFlags&) const = default;
  };
  FrameFilterFlags filter_flags_;
  unsigned texture_ = 0;
  int texture_width_ = 0;
  int texture_height_ = 0;
  // The texture drawn, with its size: texture_ or the shown guest frame's.
  unsigned shown_texture_ = 0;
  int shown_width_ = 0;
  int shown_height_ = 0;
  std::optional<GuestTextureFrame> shown_guest_texture_;
  // How the window's context can be shared: its EGL display, context and config
  // when SDL runs on EGL (all null otherwise), or a spare SDL context made with
  // sharing, handed out once.
  void* egl_display_ = nullptr;
  void* egl_context_ = nullptr;
  void* egl_config_ = nullptr;
  void* spare_shared_context_ = nullptr;
  std::string spare_context_error_;
  std::mutex pending_mutex_;
  FrameImage pending_;
  std::optional<GuestTextureFrame> pending_texture_;
  // The frames replaced before they were drawn, handed in on the guest's thread,
  // and those being released (UI thread): both keep their room, so that a
  // frame handed in over an undrawn one takes no heap block.
  std::vector<GuestTextureFrame> undrawn_, releasing_;
  bool has_pending_ = false;
  std::function<void()> new_frame_listener_;
  const uint64_t id_;
  FramePacer pacer_;
  // Paces the paints that show nothing while vsync holds the swaps (pacer_ has no rate then).
  FramePacer vsync_stand_in_;
  // What the window shows: the drawable's size and the ImGui layer's digest
  // (with no drawer, 0); and whether it must be drawn whole whatever they are.
  struct ShownLayout {
    int width = 0, height = 0;
    uint64_t overlay = 0;
    bool operator==(const ShownLayout&) const = default;
  };
  ShownLayout shown_layout_;
  bool window_damaged_ = true;
  FrameRateMeter shown_rate_;
  int64_t unchanged_paints_ = 0;
  double last_frame_ms_ = 0;
  int64_t shown_frames_ = 0;
  std::chrono::steady_clock::time_point first_shown_{};
  std::chrono::steady_clock::time_point last_shown_{};
  uint64_t first_shown_guest_frames_ = 0;
  uint64_t last_shown_guest_frames_ = 0;
};

}  // namespace rex::ui
