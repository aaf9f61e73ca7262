// The GL context the guest's thread draws with, and the hand-over of its finished
// frames to the presenter as textures the two contexts share.
//
// The guest's main thread issues every GPU call, so the GPU back end keeps one of
// these current on it. With a window, the context shares objects with the
// presenter's (the UI thread's), and a presented frame travels as a texture name
// and a fence, never through the CPU. Without a window (tests, headless runs) the
// context stands alone on EGL's surfaceless platform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rex::ui {

class GuestGlContext {
 public:
  virtual ~GuestGlContext() = default;

  // Makes the context current on the calling thread; false (with the reason
  // logged) when the driver refuses.
  virtual bool MakeCurrent() = 0;
  // The address of a GL entry point, or null when the driver has none.
  virtual void* ProcAddress(const char* name) = 0;
  // How the context was made, for the log ("EGL surfaceless", ...).
  virtual const std::string& description() const = 0;
  // Whether its textures can be handed to the active presenter.
  virtual bool shares_with_presenter() const = 0;
};

// Whom the presenter gives a guest texture frame back to, on the presenter's thread.
class GuestFrameReturn {
 public:
  virtual ~GuestFrameReturn() = default;
  // The presenter no longer reads the frame's texture: done_fence (a GLsync of
  // its own context) signals when its last read is done; null when the frame
  // was never drawn.
  virtual void Released(void* done_fence) = 0;
};

// A frame the guest finished in a texture of its context. The presenter waits on
// ready_fence (a GLsync) before drawing it, and tells released once it no longer
// reads the texture. released is shared, so that it may outlive the one who
// handed the frame in, and so that a hand-over copies a pointer where a callable
// of its own would take a heap block each frame.
struct GuestTextureFrame {
  uint32_t texture = 0;
  void* ready_fence = nullptr;
  int width = 0;
  int height = 0;
  std::shared_ptr<GuestFrameReturn> released;
};

// An EGL context on the surfaceless platform, OpenGL 4.5 core where the driver
// offers it and 3.3 core otherwise; null with the reason in error when EGL or
// the platform is missing.
std::unique_ptr<GuestGlContext> CreateHeadlessGuestGlContext(std::string* error);

}  // namespace rex::ui
