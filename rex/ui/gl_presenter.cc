/*
 * Takes guest frames, as pixels or as textures from a context that shares objects with the
 * window's, and shows the latest in the window under the overlay. A frame waits in a single
 * pending slot under pending_mutex_ until Paint takes it, draws it through the filters and swaps.
 * Guest textures go back through Release, with a fence if they were drawn. The static functions
 * reach the live presenter through g_active; where both locks are held, g_active_mutex is taken
 * first. A Paint that would change nothing skips the swap but still waits its turn.
 */
#include "rex/ui/gl_presenter.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
// Keeps the Xlib headers and their macros out of the EGL ones, so it has to be defined before they
// are included.
#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "rex/cvar/runtime_flags.h"
#include "rex/logging/log.h"
#include "rex/ui/imgui_drawer.h"
#include "rex/ui/window.h"

namespace rex::ui {
namespace {

// An EGL context on the presenter's display, sharing the presenter's context,
// current with no surface: it draws into framebuffer objects only.
class SharedEglContext final : public GuestGlContext {
 public:
  SharedEglContext(EGLDisplay display, EGLContext context, std::string description)
      : display_(display), context_(context), description_(std::move(description)) {}
  ~SharedEglContext() override {
    // EGL puts off destroying a context that is still current, so it is unbound first if this
    // thread has it.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  bool MakeCurrent() override {
    // EGL keeps the bound API per thread and starts with OpenGL ES, and this may be another thread
    // than the one that created the context.
    eglBindAPI(EGL_OPENGL_API);
    if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return true;
    log::Core().error("The guest's GL context ({}) could not be made current: EGL error 0x{:04X}", description_,
                      eglGetError());
    return false;
  }
  void* ProcAddress(const char* name) override { return reinterpret_cast<void*>(eglGetProcAddress(name)); }
  const std::string& description() const override { return description_; }
  bool shares_with_presenter() const override { return true; }

 private:
  EGLDisplay display_;
  EGLContext context_;
  std::string description_;
};

// A second SDL context of the window, made with sharing on the UI thread; made
// current on the guest's thread with the window as its drawable, which it never
// draws into.
class SharedSdlContext final : public GuestGlContext {
 public:
  SharedSdlContext(SDL_Window* window, SDL_GLContext context)
      : window_(window), context_(context), description_("SDL context sharing the window's") {}
  ~SharedSdlContext() override {
    // Read before the unbinding, after which the comparison could no longer tell that this thread
    // had the context.
    const bool current_here = SDL_GL_GetCurrentContext() == context_;
    if (current_here) SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    // What SDL keeps for a thread (its current window and context) it frees by
    // itself only for the threads it made: the guest's thread lets go of it here.
    if (current_here) SDL_TLSCleanup();
  }
  bool MakeCurrent() override {
    if (SDL_GL_MakeCurrent(window_, context_) == 0) return true;
    log::Core().error("The guest's GL context ({}) could not be made current: {}", description_, SDL_GetError());
    return false;
  }
  void* ProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }
  const std::string& description() const override { return description_; }
  bool shares_with_presenter() const override { return true; }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
  std::string description_;
};

// Matches whole names: looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the
// first hit is followed by '_' and passed over, the second ends the string and counts. A null
// list, as a failed query gives, has no extensions.
bool ExtensionListed(const char* extensions, const char* name) {
  if (extensions == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name)) {
    if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

// The newest core context EGL gives on the display, sharing share: 4.5, else 3.3.
EGLContext CreateSharingEglContext(EGLDisplay display, EGLConfig config, EGLContext share, int* major, int* minor) {
  eglBindAPI(EGL_OPENGL_API);
  // The version passed back is the one asked for; EGL may give a newer compatible one. If both
  // attempts fail, neither output is written and eglGetError tells of the 3.3 attempt.
  for (auto [want_major, want_minor] : {std::pair{4, 5}, std::pair{3, 3}}) {
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 want_major,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 want_minor,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, config, share, attributes);
    if (context != EGL_NO_CONTEXT) {
      *major = want_major;
      *minor = want_minor;
      return context;
    }
  }
  return EGL_NO_CONTEXT;
}

// The presenter that receives the guest's frames, under its lock, and the last id handed out.
std::mutex g_active_mutex;
// Set as the constructor's last step and cleared as the destructor's first. Callers hold the mutex
// for as long as they use the pointer, so the presenter cannot go away under them.
GLPresenter* g_active = nullptr;
// Incremented before use, so ids start at 1 and ActivePresenterId can return 0 for no presenter.
uint64_t g_last_id = 0;

}  // namespace

bool GLPresenter::PresentTextureToActive(GuestTextureFrame frame) {
  std::lock_guard lock(g_active_mutex);
  if (g_active == nullptr) return false;
  // The new-frame listener runs inside this call with g_active_mutex held, so it must not call a
  // function that locks that mutex again.
  g_active->PresentGuestTexture(std::move(frame));
  return true;
}

// Wakes the listener without a new frame: has_pending_ stays as it is, so the Paint that follows
// may find nothing changed.
bool GLPresenter::RepeatToActive() {
  std::lock_guard lock(g_active_mutex);
  if (g_active == nullptr) return false;
  std::function<void()> listener;
  {
    std::lock_guard pending(g_active->pending_mutex_);
    // Copied so that it runs without pending_mutex_, which a listener calling HasNewFrame would
    // lock again.
    listener = g_active->new_frame_listener_;
  }
  if (listener) listener();
  return true;
}

std::unique_ptr<GuestGlContext> GLPresenter::CreateSharedGuestGlContext(std::string* error) {
  std::lock_guard lock(g_active_mutex);
  if (g_active == nullptr) {
    *error = "no window presents frames, so no context can share its objects";
    return nullptr;
  }
  return g_active->MakeSharedContext(error);
}

// With EGL a context is made on each request. Otherwise there is just the spare SDL context that
// FindSharing made ahead, because SDL shares with the context current on the calling thread.
std::unique_ptr<GuestGlContext> GLPresenter::MakeSharedContext(std::string* error) {
  if (egl_context_ != nullptr) {
    EGLDisplay display = egl_display_;
    if (!ExtensionListed(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
      *error = "the window's EGL display lacks EGL_KHR_surfaceless_context";
      return nullptr;
    }
    int major = 0;
    int minor = 0;
    EGLContext context = CreateSharingEglContext(display, egl_config_, egl_context_, &major, &minor);
    if (context == EGL_NO_CONTEXT) {
      *error =
          fmt::format("EGL made no OpenGL 3.3 core context sharing the window's (EGL error 0x{:04X})", eglGetError());
      return nullptr;
    }
    return std::make_unique<SharedEglContext>(
        display, context, fmt::format("EGL OpenGL {}.{} core sharing the window's, surfaceless", major, minor));
  }
  if (spare_shared_context_ == nullptr) {
    *error = spare_context_error_;
    return nullptr;
  }
  auto context = std::make_unique<SharedSdlContext>(window_->sdl_window(), spare_shared_context_);
  // The new object owns the context now; clearing the pointer keeps the destructor from deleting
  // it too and makes the next request fail with the message below.
  spare_shared_context_ = nullptr;
  spare_context_error_ = "the window's one shared SDL context was handed out already";
  return context;
}

bool GLPresenter::PresentToActive(FrameImage& frame) {
  std::lock_guard lock(g_active_mutex);
  if (g_active == nullptr) return false;
  // Moved from only here, so when the function returns false the caller still has its pixels.
  g_active->PresentGuestFrame(std::move(frame));
  return true;
}

uint64_t GLPresenter::ActivePresenterId() {
  std::lock_guard lock(g_active_mutex);
  return g_active ? g_active->id_ : 0;
}

GLPresenter::GLPresenter(Window* window)
    : window_(window), id_([] {
        std::lock_guard lock(g_active_mutex);
        return ++g_last_id;
      }()) {
  // The filters, the texture and FindSharing below all need the window's context current.
  window_->MakeCurrent();
  FollowFrameFilterFlags();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  FindSharing();
  std::lock_guard lock(g_active_mutex);
  // Last, since other threads can present frames from here on and need the finished object.
  g_active = this;
}

void GLPresenter::FindSharing() {
  EGLContext context = eglGetCurrentContext();
  if (context != EGL_NO_CONTEXT) {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLint config_id = 0;
    EGLint found = 0;
    EGLConfig config = nullptr;
    // The context tells only its config's id. Choosing by EGL_CONFIG_ID ignores the other
    // attributes and matches at most one config, so a count of 1 means the very config the window
    // uses.
    if (eglQueryContext(display, context, EGL_CONFIG_ID, &config_id)) {
      const EGLint attributes[] = {EGL_CONFIG_ID, config_id, EGL_NONE};
      eglChooseConfig(display, attributes, &config, 1, &found);
    }
    if (found == 1) {
      egl_display_ = display;
      egl_context_ = context;
      egl_config_ = config;
      return;
    }
    log::Core().warn("The window's EGL context has no config to share with (EGL error 0x{:04X})", eglGetError());
  }
  // Shares with the context current now, which is the window's; set back to 0 so that contexts
  // made later do not share by accident.
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  spare_shared_context_ = SDL_GL_CreateContext(window_->sdl_window());
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  if (spare_shared_context_ == nullptr) {
    spare_context_error_ = fmt::format("SDL made no second context sharing the window's: {}", SDL_GetError());
  }
  // Creating a context with SDL also makes it current, so the window's has to be restored.
  window_->MakeCurrent();
}

GLPresenter::~GLPresenter() {
  {
    std::lock_guard lock(g_active_mutex);
    // Waits for a static call in progress to finish; later ones find no presenter, so no new frame
    // arrives that way during the teardown.
    if (g_active == this) g_active = nullptr;
  }
  window_->MakeCurrent();
  // Frames still held go back: the one drawn once its draws are done, the rest never drawn.
  {
    std::lock_guard lock(pending_mutex_);
    if (pending_texture_) undrawn_.push_back(std::move(*pending_texture_));
    pending_texture_.reset();
  }
  ReleaseUndrawnFrames();
  // The fence is made after the last draw that read the texture, so the guest can wait on it
  // before reusing the texture.
  if (shown_guest_texture_) Release(*shown_guest_texture_, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  if (spare_shared_context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(spare_shared_context_));
    window_->MakeCurrent();
  }
  // Deletes GL objects, so it is done here while the window's context is current.
  filters_.reset();
  glDeleteTextures(1, &texture_);
}

void GLPresenter::PresentGuestFrame(FrameImage frame) {
  std::function<void()> listener;
  {
    std::lock_guard lock(pending_mutex_);
    // A frame that was never drawn is replaced, not queued. Its texture is handed back by a later
    // Paint, so no release callback runs here under the lock.
    if (pending_texture_) undrawn_.push_back(std::move(*pending_texture_));
    pending_texture_.reset();
    pending_ = std::move(frame);
    has_pending_ = true;
    listener = new_frame_listener_;
  }
  if (listener) listener();
}

void GLPresenter::PresentGuestTexture(GuestTextureFrame frame) {
  std::function<void()> listener;
  {
    std::lock_guard lock(pending_mutex_);
    if (pending_texture_) undrawn_.push_back(std::move(*pending_texture_));
    pending_texture_ = std::move(frame);
    // TakePendingFrame looks at the texture first, so older pixels would never be shown; this
    // frees them.
    pending_ = FrameImage{};
    has_pending_ = true;
    listener = new_frame_listener_;
  }
  if (listener) listener();
}

void GLPresenter::Release(GuestTextureFrame& frame, void* done_fence) {
  if (done_fence) glFlush();  // the fence must reach the GPU for the guest's wait on it to end
  if (frame.released) {
    // With a receiver the fence is passed on and not deleted here; a null fence means the
    // presenter never drew the frame.
    frame.released->Released(done_fence);
  } else if (done_fence) {
    glDeleteSync(static_cast<GLsync>(done_fence));
  }
}

void GLPresenter::ReleaseUndrawnFrames() {
  {
    std::lock_guard lock(pending_mutex_);
    // The swap keeps the lock short and lets the callbacks run outside it. releasing_ is empty on
    // entry, so undrawn_ starts afresh and both vectors keep their capacity.
    releasing_.swap(undrawn_);
  }
  for (GuestTextureFrame& frame : releasing_) Release(frame, nullptr);
  releasing_.clear();
}

void GLPresenter::SetNewFrameListener(std::function<void()> listener) {
  std::lock_guard lock(pending_mutex_);
  // A present that copied the old listener just before may still be calling it after this returns.
  new_frame_listener_ = std::move(listener);
}

bool GLPresenter::HasNewFrame() {
  std::lock_guard lock(pending_mutex_);
  return has_pending_;
}

// Makes the pending frame the shown one and returns the guest texture it displaces, which the
// caller must release. `taken` says whether the picture changed; nothing is returned either when
// the displaced picture was the presenter's own texture.
std::optional<GuestTextureFrame> GLPresenter::TakePendingFrame(bool* taken) {
  *taken = false;
  std::lock_guard lock(pending_mutex_);
  if (!has_pending_) return std::nullopt;
  // Cleared before the checks, so a refused frame is not tried again and the previous picture
  // stays.
  has_pending_ = false;
  if (pending_texture_) {
    GuestTextureFrame frame = std::move(*pending_texture_);
    pending_texture_.reset();
    if (frame.texture == 0 || frame.width <= 0 || frame.height <= 0) {
      log::Core().error("Presenter: dropped a guest texture frame {} of {}x{}", frame.texture, frame.width,
                        frame.height);
      // Goes back with the next Paint, as this one has already released its undrawn frames.
      undrawn_.push_back(std::move(frame));
      return std::nullopt;
    }
    // Makes the GPU, not this thread, wait for the guest's rendering, so the draws issued
    // afterwards read a finished picture.
    if (frame.ready_fence) glWaitSync(static_cast<GLsync>(frame.ready_fence), 0, GL_TIMEOUT_IGNORED);
    *taken = true;
    shown_texture_ = frame.texture;
    shown_width_ = frame.width;
    shown_height_ = frame.height;
    std::optional<GuestTextureFrame> replaced = std::move(shown_guest_texture_);
    shown_guest_texture_ = std::move(frame);
    return replaced;
  }
  // The upload reads 4 bytes per pixel, 3,686,400 for 1280x720, so a shorter buffer would be read
  // past its end. The cast makes the product a size_t before it can overflow an int.
  if (pending_.width <= 0 || pending_.height <= 0 ||
      pending_.rgba.size() != static_cast<size_t>(pending_.width) * pending_.height * 4) {
    log::Core().error("Presenter: dropped a guest frame of {}x{} with {} bytes", pending_.width, pending_.height,
                      pending_.rgba.size());
    return std::nullopt;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The same size reuses the texture's storage; a new size, or the first frame, allocates it.
  if (pending_.width == texture_width_ && pending_.height == texture_height_) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pending_.width, pending_.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    pending_.rgba.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pending_.width, pending_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pending_.rgba.data());
  }
  texture_width_ = pending_.width;
  texture_height_ = pending_.height;
  *taken = true;
  shown_texture_ = texture_;
  shown_width_ = texture_width_;
  shown_height_ = texture_height_;
  std::optional<GuestTextureFrame> replaced = std::move(shown_guest_texture_);
  // A moved-from optional still holds a value, so without the reset the same frame would be
  // released a second time.
  shown_guest_texture_.reset();
  return replaced;
}

// Rebuilds the filters when a flag has changed since they were made, and on the first call, from
// the constructor. True tells Paint to redraw even without a new frame.
bool GLPresenter::FollowFrameFilterFlags() {
  const FrameFilterFlags flags{FLAGS_swap_post_effect_storage_(), FLAGS_present_effect_storage_(),
                               FLAGS_present_cas_additional_sharpness_storage_()};
  if (filters_ && flags == filter_flags_) return false;
  filter_flags_ = flags;
  filters_ = std::make_unique<GlFrameFilters>(FrameFilterSettingsFromFlags());
  return true;
}

void GLPresenter::DrawGuestFrame(int drawable_width, int drawable_height) {
  // Before the first frame the width is 0: the window stays black and the division below is
  // avoided.
  if (shown_width_ == 0) return;
  // The largest rectangle of the frame's aspect that fits, centred.
  double scale = std::min(static_cast<double>(drawable_width) / shown_width_,
                          static_cast<double>(drawable_height) / shown_height_);
  // A 1280x720 frame in a 1920x1200 drawable: the smaller of 1.5 and 1.67 gives 1920x1080, with 60
  // rows left black above and below.
  int width = static_cast<int>(shown_width_ * scale);
  int height = static_cast<int>(shown_height_ * scale);
  // Guest textures are drawn through the filters' own sampler, so their sampling state stays the guest's.
  filters_->Draw(shown_texture_, shown_width_, shown_height_, 0,
                 {(drawable_width - width) / 2, (drawable_height - height) / 2, width, height});
  // The filters leave the viewport at the picture's rectangle; the overlay covers the whole
  // drawable.
  glViewport(0, 0, drawable_width, drawable_height);
}

// A cap decides the rate; without one, vsync paces the swaps and pacer_ gets 0. Paints that skip
// the swap then have nothing to block on, so vsync_stand_in_ paces them at the display's refresh
// rate, or at kRateWithoutVsync when SDL does not know it.
void GLPresenter::SetPacing(int frame_cap, bool vsync_in_force) {
  pacer_.SetRate(frame_cap > 0 ? frame_cap : (vsync_in_force ? 0 : kRateWithoutVsync));
  if (pacer_.rate() > 0) return;
  SDL_DisplayMode mode{};
  const bool known = SDL_GetWindowDisplayMode(window_->sdl_window(), &mode) == 0 && mode.refresh_rate > 0;
  vsync_stand_in_.SetRate(known ? mode.refresh_rate : kRateWithoutVsync);
}

// Runs from the first shown frame to the last, so n frames span n - 1 intervals.
double GLPresenter::shown_seconds() const { return std::chrono::duration<double>(last_shown_ - first_shown_).count(); }

double GLPresenter::shown_per_second() const { return shown_rate_.Rate(std::chrono::steady_clock::now()); }

void GLPresenter::WaitForUnshownTurn() {
  if (pacer_.rate() > 0) {
    pacer_.WaitForNextFrame();
  } else {
    vsync_stand_in_.WaitForNextFrame();
  }
}

bool GLPresenter::Paint(ImGuiDrawer* drawer, FrameImage* capture) {
  auto start = std::chrono::steady_clock::now();
  window_->MakeCurrent();
  ReleaseUndrawnFrames();
  bool new_frame = false;
  std::optional<GuestTextureFrame> replaced = TakePendingFrame(&new_frame);
  ShownLayout layout;
  window_->GetDrawableSize(&layout.width, &layout.height);
  if (drawer) layout.overlay = drawer->RunFrame();
  // Called ahead of the condition, where an earlier operand could short-circuit and leave the
  // filters out of date.
  const bool new_filters = FollowFrameFilterFlags();
  // A capture draws in any case, because the back buffer is undefined after a swap. Returning
  // early cannot lose `replaced`: it holds a frame only when new_frame is true.
  if (!capture && !new_frame && !new_filters && !window_damaged_ && layout == shown_layout_) {
    ++unchanged_paints_;
    WaitForUnshownTurn();
    return false;
  }
  shown_layout_ = layout;
  window_damaged_ = false;
  const int width = layout.width;
  const int height = layout.height;
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  DrawGuestFrame(width, height);
  // The replaced frame's last draw was in an earlier Paint; a fence made now follows it.
  if (replaced) Release(*replaced, glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  if (drawer) drawer->Render();
  // Reads the back buffer after the overlay is drawn and before the swap makes its content
  // undefined.
  if (capture) {
    capture->width = width;
    capture->height = height;
    capture->rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, capture->rgba.data());
    // GL reads rows from the bottom; the image keeps them from the top.
    size_t row = static_cast<size_t>(width) * 4;
    // Stops at the middle: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
      std::swap_ranges(capture->rgba.begin() + y * row, capture->rgba.begin() + (y + 1) * row,
                       capture->rgba.begin() + (height - 1 - y) * row);
    }
  }
  // Taken before the pacing wait and the swap, so it measures the work of the paint alone.
  last_frame_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  pacer_.WaitForNextFrame();
  // Stamped between the wait and the swap, so time spent blocking in the swap counts towards the
  // next frame's interval.
  last_shown_ = std::chrono::steady_clock::now();
  last_shown_guest_frames_ = GuestFramesPresented();
  if (shown_frames_++ == 0) {
    first_shown_ = last_shown_;
    first_shown_guest_frames_ = last_shown_guest_frames_;
  }
  shown_rate_.Note(last_shown_);
  SDL_GL_SwapWindow(window_->sdl_window());
  return true;
}

}  // namespace rex::ui
