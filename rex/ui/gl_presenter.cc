#include "rex/ui/gl_presenter.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "rex/logging/log.h"
#include "rex/ui/imgui_drawer.h"
#include "rex/ui/window.h"

namespace rex::ui {
namespace {

// A quad covering the target rectangle, made in the vertex shader from the vertex index.
constexpr const char* kVertexShader = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  uv = vec2(corner.x, 1.0 - corner.y);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 uv;
out vec4 color;
uniform sampler2D frame;
void main() { color = texture(frame, uv); })";

GLuint CompileShader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char message[512] = {};
    glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
    log::Core().error("Presenter shader failed to compile: {}", message);
  }
  return shader;
}

// The presenter that receives the guest's frames, under its lock, and the last id handed out.
std::mutex g_active_mutex;
GLPresenter* g_active = nullptr;
uint64_t g_last_id = 0;

}  // namespace

bool GLPresenter::PresentToActive(FrameImage& frame) {
  std::lock_guard lock(g_active_mutex);
  if (g_active == nullptr) return false;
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
  window_->MakeCurrent();
  GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  glGenVertexArrays(1, &vertex_array_);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  std::lock_guard lock(g_active_mutex);
  g_active = this;
}

GLPresenter::~GLPresenter() {
  {
    std::lock_guard lock(g_active_mutex);
    if (g_active == this) g_active = nullptr;
  }
  window_->MakeCurrent();
  glDeleteTextures(1, &texture_);
  glDeleteVertexArrays(1, &vertex_array_);
  glDeleteProgram(program_);
}

void GLPresenter::PresentGuestFrame(FrameImage frame) {
  std::function<void()> listener;
  {
    std::lock_guard lock(pending_mutex_);
    pending_ = std::move(frame);
    has_pending_ = true;
    listener = new_frame_listener_;
  }
  if (listener) listener();
}

void GLPresenter::SetNewFrameListener(std::function<void()> listener) {
  std::lock_guard lock(pending_mutex_);
  new_frame_listener_ = std::move(listener);
}

bool GLPresenter::HasNewFrame() {
  std::lock_guard lock(pending_mutex_);
  return has_pending_;
}

void GLPresenter::UploadPendingFrame() {
  std::lock_guard lock(pending_mutex_);
  if (!has_pending_) return;
  has_pending_ = false;
  if (pending_.width <= 0 || pending_.height <= 0 ||
      pending_.rgba.size() != static_cast<size_t>(pending_.width) * pending_.height * 4) {
    log::Core().error("Presenter: dropped a guest frame of {}x{} with {} bytes", pending_.width, pending_.height,
                      pending_.rgba.size());
    return;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (pending_.width == texture_width_ && pending_.height == texture_height_) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pending_.width, pending_.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    pending_.rgba.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pending_.width, pending_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pending_.rgba.data());
  }
  texture_width_ = pending_.width;
  texture_height_ = pending_.height;
}

void GLPresenter::DrawGuestFrame(int drawable_width, int drawable_height) {
  if (texture_width_ == 0) return;
  // The largest rectangle of the frame's aspect that fits, centred.
  double scale = std::min(static_cast<double>(drawable_width) / texture_width_,
                          static_cast<double>(drawable_height) / texture_height_);
  int width = static_cast<int>(texture_width_ * scale);
  int height = static_cast<int>(texture_height_ * scale);
  glViewport((drawable_width - width) / 2, (drawable_height - height) / 2, width, height);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(glGetUniformLocation(program_, "frame"), 0);
  glBindVertexArray(vertex_array_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glViewport(0, 0, drawable_width, drawable_height);
}

void GLPresenter::SetPacing(int frame_cap, bool vsync_in_force) {
  pacer_.SetRate(frame_cap > 0 ? frame_cap : (vsync_in_force ? 0 : kRateWithoutVsync));
}

double GLPresenter::shown_seconds() const { return std::chrono::duration<double>(last_shown_ - first_shown_).count(); }

void GLPresenter::Paint(ImGuiDrawer* drawer, FrameImage* capture) {
  auto start = std::chrono::steady_clock::now();
  window_->MakeCurrent();
  int width = 0;
  int height = 0;
  window_->GetDrawableSize(&width, &height);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  UploadPendingFrame();
  DrawGuestFrame(width, height);
  if (drawer) drawer->Draw();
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
    for (int y = 0; y < height / 2; ++y) {
      std::swap_ranges(capture->rgba.begin() + y * row, capture->rgba.begin() + (y + 1) * row,
                       capture->rgba.begin() + (height - 1 - y) * row);
    }
  }
  last_frame_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  pacer_.WaitForNextFrame();
  last_shown_ = std::chrono::steady_clock::now();
  if (shown_frames_++ == 0) first_shown_ = last_shown_;
  SDL_GL_SwapWindow(window_->sdl_window());
}

}  // namespace rex::ui
