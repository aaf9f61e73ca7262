// The presenter's hand-over of guest textures, with the window's context on EGL
// (the preferred way) and on GLX (the fallback): a texture made in the guest's
// context, which shares the window's, shows in the captured frame (the right
// way up), the frame drawn stays on screen until a later one replaces it, and
// every frame comes back on the presenter's thread, with a fence that signals
// when it was drawn and without one when it was replaced unseen; and a paint
// shows a frame only when the window's picture changes.
#include "rex/ui/gl_presenter.h"

#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "rex/ui/imgui_dialog.h"
#include "rex/ui/imgui_drawer.h"
#include "rex/ui/window.h"
#include "rex/ui/windowed_app_context.h"

namespace rex::ui {
namespace {

using Rgb = std::array<int, 3>;

// One thread standing in for the guest's: the shared context is made and
// current there, and each Run executes on it and returns when done.
class GuestThread {
 public:
  GuestThread() : thread_([this] { Loop(); }) {}
  ~GuestThread() {
    Run([this] { context_.reset(); });
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Run(std::function<void()> task) {
    std::unique_lock lock(mutex_);
    tasks_.push_back(std::move(task));
    wake_.notify_all();
    wake_.wait(lock, [&] { return tasks_.empty() && !busy_; });
  }
  std::unique_ptr<GuestGlContext> context_;

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [&] { return ending_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      busy_ = true;
      lock.unlock();
      task();
      lock.lock();
      busy_ = false;
      wake_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool ending_ = false;
  std::thread thread_;
};

constexpr int kWidth = 64;
constexpr int kHeight = 36;

// A texture of the guest's context, its top half one colour and its bottom half
// another, rows from the top as every guest image keeps them.
GLuint MakeTexture(Rgb top, Rgb bottom) {
  std::vector<uint8_t> rgba(kWidth * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    const Rgb& c = y < kHeight / 2 ? top : bottom;
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &rgba[(y * kWidth + x) * 4];
      p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// The parameter: whether SDL makes the window's context through EGL.
class GLPresenterTextureTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context_.ok()) << context_.error();
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, GetParam() ? "1" : "0", SDL_HINT_OVERRIDE);
    std::string error;
    window_ = Window::Create("presenter test", 320, 180, false, &error);
    ASSERT_TRUE(window_) << error;
    presenter_ = std::make_unique<GLPresenter>(window_.get());
    guest_.Run([&] {
      guest_.context_ = GLPresenter::CreateSharedGuestGlContext(&error);
      if (guest_.context_) guest_.context_->MakeCurrent();
    });
    ASSERT_TRUE(guest_.context_) << error;
  }
  void TearDown() override {
    presenter_.reset();
    guest_.Run([&] { guest_.context_.reset(); });
    SDL_ResetHint(SDL_HINT_VIDEO_X11_FORCE_EGL);
  }

  // Hands a new two-colour texture to the presenter from the guest's thread.
  GLuint Present(Rgb top, Rgb bottom) {
    GLuint texture = 0;
    guest_.Run([&] {
      texture = MakeTexture(top, bottom);
      GuestTextureFrame frame;
      frame.texture = texture;
      frame.ready_fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      glFlush();
      frame.width = kWidth;
      frame.height = kHeight;
      frame.released = std::make_shared<NotedReturn>(*this, texture);
      EXPECT_TRUE(GLPresenter::PresentTextureToActive(std::move(frame)));
    });
    return texture;
  }

  // The captured window's colours at its top and bottom quarter.
  std::array<Rgb, 2> Paint() {
    FrameImage shot;
    presenter_->Paint(nullptr, &shot);
    auto at = [&](int y) {
      const uint8_t* p = shot.Pixel(shot.width / 2, y);
      return Rgb{p[0], p[1], p[2]};
    };
    return {at(shot.height / 4), at(shot.height * 3 / 4)};
  }

  // Whether the guest's context sees the fence signalled within a second.
  bool GuestSeesSignalled(void* fence) {
    GLenum result = GL_WAIT_FAILED;
    guest_.Run([&] {
      result = glClientWaitSync(static_cast<GLsync>(fence), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
      glDeleteSync(static_cast<GLsync>(fence));
    });
    return result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED;
  }

  struct Released {
    GLuint texture;
    void* fence;
  };
  // Notes the frame of a texture given back, on the presenter's thread.
  class NotedReturn final : public GuestFrameReturn {
   public:
    NotedReturn(GLPresenterTextureTest& test, GLuint texture) : test_(test), texture_(texture) {}
    void Released(void* fence) override {
      EXPECT_EQ(std::this_thread::get_id(), test_.ui_thread_);
      test_.released_.push_back({texture_, fence});
    }

   private:
    GLPresenterTextureTest& test_;
    GLuint texture_;
  };
  WindowedAppContext context_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GLPresenter> presenter_;
  GuestThread guest_;
  const std::thread::id ui_thread_ = std::this_thread::get_id();
  std::vector<Released> released_;
};

const Rgb kRed{255, 0, 0}, kYellow{255, 255, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

TEST_P(GLPresenterTextureTest, TheSharedContextIsMadeTheWayTheWindowsIs) {
  EXPECT_TRUE(guest_.context_->shares_with_presenter());
  EXPECT_EQ(guest_.context_->description().rfind(GetParam() ? "EGL" : "SDL", 0), 0u) << guest_.context_->description();
  guest_.Run([&] { EXPECT_NE(guest_.context_->ProcAddress("glFenceSync"), nullptr); });
}

TEST_P(GLPresenterTextureTest, FramesShowAndComeBackOnceReplaced) {
  const GLuint first = Present(kRed, kYellow);
  EXPECT_TRUE(presenter_->HasNewFrame());
  EXPECT_EQ(Paint(), (std::array<Rgb, 2>{kRed, kYellow}));
  // Painted again without a new frame, the frame drawn stays; nothing came back yet.
  EXPECT_FALSE(presenter_->HasNewFrame());
  EXPECT_EQ(Paint(), (std::array<Rgb, 2>{kRed, kYellow}));
  EXPECT_TRUE(released_.empty());

  const GLuint unseen = Present(kGreen, kGreen);
  const GLuint third = Present(kBlue, kWhite);
  EXPECT_EQ(Paint(), (std::array<Rgb, 2>{kBlue, kWhite}));
  ASSERT_EQ(released_.size(), 2u);
  EXPECT_EQ(released_[0].texture, unseen);
  EXPECT_EQ(released_[0].fence, nullptr);
  EXPECT_EQ(released_[1].texture, first);
  ASSERT_NE(released_[1].fence, nullptr);
  EXPECT_TRUE(GuestSeesSignalled(released_[1].fence));

  // A CPU image replaces the texture frame, which comes back with its fence.
  FrameImage image{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 4, 255)};
  presenter_->PresentGuestFrame(image);
  EXPECT_EQ(Paint(), (std::array<Rgb, 2>{kWhite, kWhite}));
  ASSERT_EQ(released_.size(), 3u);
  EXPECT_EQ(released_[2].texture, third);
  EXPECT_TRUE(GuestSeesSignalled(released_[2].fence));
}

TEST_P(GLPresenterTextureTest, AnEndingPresenterReturnsItsFramesAndTakesNoMore) {
  const GLuint shown = Present(kRed, kRed);
  Paint();
  const GLuint pending = Present(kBlue, kBlue);
  presenter_.reset();
  ASSERT_EQ(released_.size(), 2u);
  EXPECT_EQ(released_[0].texture, pending);
  EXPECT_EQ(released_[0].fence, nullptr);
  EXPECT_EQ(released_[1].texture, shown);
  EXPECT_TRUE(GuestSeesSignalled(released_[1].fence));
  guest_.Run([] { EXPECT_FALSE(GLPresenter::PresentTextureToActive(GuestTextureFrame{})); });
  std::string error;
  EXPECT_EQ(GLPresenter::CreateSharedGuestGlContext(&error), nullptr);
  EXPECT_FALSE(error.empty());
}

// A dialog showing one line of text.
class TextDialog : public ImGuiDialog {
 public:
  using ImGuiDialog::ImGuiDialog;
  std::string text = "first";

 protected:
  void OnDraw(ImGuiIO&) override {
    ImGui::SetNextWindowPos(ImVec2(4, 4));
    ImGui::Begin("text");
    ImGui::TextUnformatted(text.c_str());
    ImGui::End();
  }
};

TEST_P(GLPresenterTextureTest, APaintShowsAFrameOnlyWhenThePictureChanged) {
  ImGuiDrawer drawer(window_.get());
  TextDialog dialog(&drawer);
  // ImGui sizes a new window in its first frame and draws it from the second.
  presenter_->Paint(&drawer);
  presenter_->Paint(&drawer);
  const int64_t shown_before = presenter_->shown_frames();
  int frames_heard = 0;
  presenter_->SetNewFrameListener([&] { ++frames_heard; });
  // Each step: what changes before the paint, and whether the paint shows a frame.
  const struct {
    const char* what;
    std::function<void()> change;
    bool shown;
  } steps[] = {
      {"a new guest frame", [&] { Present(kRed, kYellow); }, true},
      {"nothing", [] {}, false},
      {"nothing again", [] {}, false},
      {"a repeat of the guest frame", [] { EXPECT_TRUE(GLPresenter::RepeatToActive()); }, false},
      {"the dialog's text", [&] { dialog.text = "second"; }, true},
      {"the dialog drawing the same", [] {}, false},
      {"a CPU image handed in",
       [&] {
         presenter_->PresentGuestFrame({kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 4, 255)});
       },
       true},
      {"the window's picture lost", [&] { presenter_->RedrawWindow(); }, true},
      {"nothing after it", [] {}, false},
  };
  int64_t shown = shown_before;
  int64_t unchanged = presenter_->unchanged_paints();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(presenter_->Paint(&drawer), step.shown);
    shown += step.shown ? 1 : 0;
    unchanged += step.shown ? 0 : 1;
    EXPECT_EQ(presenter_->shown_frames(), shown);
    EXPECT_EQ(presenter_->unchanged_paints(), unchanged);
  }
  EXPECT_EQ(frames_heard, 3) << "the two frames handed in and the repeat";
  // A paint that reads the frame back draws it whatever changed, the dialog over the guest's image.
  FrameImage shot;
  EXPECT_TRUE(presenter_->Paint(&drawer, &shot));
  const uint8_t* bottom = shot.Pixel(shot.width / 2, shot.height * 3 / 4);
  EXPECT_EQ((Rgb{bottom[0], bottom[1], bottom[2]}), kWhite);
}

INSTANTIATE_TEST_SUITE_P(WindowContext, GLPresenterTextureTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Egl" : "Glx"; });

}  // namespace
}  // namespace rex::ui
