// The whole program on the test game data draws its picture in the window, read
// back through the presenter: while the boot state waits, the loading indicator's
// grid of lines and its green bar stand where the indicator puts them; in the
// demo battle, both fighters' particle auras show in their colours.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <array>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/battle/aura/aura_records.h"
#include "game/battle/aura/constants.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/transition/constants.h"
#include "rex/logging/log.h"
#include "rex/logging/log_sinks.h"
#include "rex/ui/frame_image.h"
#include "rex/ui/windowed_app_context.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/qvr1_app.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// UI steps allowed (each paints one paced frame): the demo battle's fight begins
// about 35 s into the run.
constexpr int kStepLimit = 6000;
// The battle frames read after the fight begins.
constexpr int kBattleFramesRead = 120;

// Whether a message was logged, while the object lives.
class LogWatch {
 public:
  LogWatch() : sink_(std::make_shared<Sink>()) { rex::log::AddSink(sink_); }
  ~LogWatch() { rex::log::RemoveSink(sink_); }
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;
  bool Contains(const std::string& text) const { return sink_->Contains(text); }

 private:
  class Sink : public spdlog::sinks::base_sink<std::mutex> {
   public:
    bool Contains(const std::string& text) {
      std::lock_guard lock(mutex_);
      for (const std::string& message : messages_) {
        if (message == text) return true;
      }
      return false;
    }

   protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
      messages_.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override {}

   private:
    std::vector<std::string> messages_;
  };
  std::shared_ptr<Sink> sink_;
};

using Rgb = std::array<int, 3>;

Rgb At(const rex::ui::FrameImage& shot, int x, int y) {
  const uint8_t* p = shot.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Where a point of the game's 2D screen (after the indicator's centring offset)
// lands in the captured window: the 2D screen covers the picture, which the
// presenter scales to the window.
struct ScreenMapping {
  float offset_x, scale_x, scale_y, width, height;
  int window_width, window_height;
  int X(float x) const { return static_cast<int>(std::floor((x * scale_x + offset_x) / width * window_width)); }
  int Y(float y) const { return static_cast<int>(std::floor(y * scale_y / height * window_height)); }
};

// The loading indicator's grid lines (ff3f593f) and its bar (ff007f00), each
// probed inside what it covers, and a point of the grid's box between lines,
// where neither draws.
void ExpectLoadingIndicator(const rex::ui::FrameImage& shot, const ScreenMapping& m) {
  const Rgb grid{0x3F, 0x59, 0x3F};
  const Rgb bar{0x00, 0x7F, 0x00};
  namespace l = loading;
  const int row = m.Y(l::kGridRowBase);                           // the middle row line
  const int column = m.X(l::kCentreX + 3 * l::kGridSpacing);      // a column line right of the bar
  const int between = m.X(l::kCentreX + 3.5f * l::kGridSpacing);  // between two columns
  const int bar_x = m.X((l::kBarLeft + l::kBarRight) / 2);
  const int bar_y = m.Y((l::kGridTop + l::kGridRowBase) / 2 + l::kGridSpacing / 2);
  EXPECT_EQ(At(shot, column, m.Y(l::kGridRowBase - l::kGridSpacing / 2)), grid) << "a column line";
  EXPECT_EQ(At(shot, between, row), grid) << "the middle row line";
  EXPECT_EQ(At(shot, bar_x, bar_y), bar) << "the bar";
  EXPECT_NE(At(shot, between, m.Y(l::kGridRowBase - l::kGridSpacing / 2)), grid) << "inside a cell of the grid";
}

// Pixels of the window whose colour is a particle colour's hue (the auras blend
// additively over a dark picture, so a pixel is the colour times some alpha).
int AuraPixels(const rex::ui::FrameImage& shot, uint32_t variant, int left, int right) {
  const float* c = kParticleColours[variant];
  int count = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = left; x < right; ++x) {
      const Rgb p = At(shot, x, y);
      const int brightest = std::max({p[0], p[1], p[2]});
      if (brightest < 32) continue;
      const float k = static_cast<float>(brightest) / 255.0f / std::max({c[0], c[1], c[2]});
      bool match = true;
      for (int i = 0; i < 3; ++i) match = match && std::abs(p[i] - c[i] * k * 255.0f) <= 12.0f;
      count += match ? 1 : 0;
    }
  }
  return count;
}

// Holds the guest's thread in its present of the boot frame (the first frame
// the boot state drew) until the UI thread has read that frame back.
class BootFrameHold {
 public:
  // On the guest's thread, as a frame reaches the presenter.
  void OnFrame() {
    std::unique_lock lock(mutex_);
    if (released_ || gGameState->boot_frames == 0) return;
    held_ = true;
    changed_.wait(lock, [&] { return released_; });
  }
  bool held() {
    std::lock_guard lock(mutex_);
    return held_ && !released_;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool released_ = false;
};

TEST(ProgramPictureTest, TheLoadingIndicatorAndBothAurasOfTheDemoBattleShowInTheWindow) {
  qvr1::testing::ScopedTempDir temp;
  const std::filesystem::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  LogWatch log;
  FLAGS_qvr1_skip_launcher_storage_() = false;
  bool boot_read = false;
  int battle_frames = 0;
  std::array<int, 2> aura_frames{};
  {
    rex::ui::WindowedAppContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    ASSERT_TRUE(app->OnInitialize());
    BootFrameHold hold;
    app->presenter()->SetNewFrameListener([&] {
      context.Wake();
      hold.OnFrame();
    });
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);  // Play
    rex::ui::FrameImage shot;
    for (int step = 0; step < kStepLimit && battle_frames < kBattleFramesRead; ++step) {
      if (hold.held()) {
        app->StepFrame(&shot);
        const ScreenTransform& screen = SystemWorkAt(SystemWorkBlock()).screen;
        ASSERT_EQ(shot.width, 1280);
        ASSERT_EQ(shot.height, 720);
        const ScreenMapping mapping{(*gFrameWidth - loading::kLayoutWidth) * loading::kHalf,
                                    screen.scale_x,
                                    screen.scale_y,
                                    *gFrameWidth,
                                    *gFrameHeight,
                                    shot.width,
                                    shot.height};
        ExpectLoadingIndicator(shot, mapping);
        rex::ui::WritePng(shot, QVR1_TEST_OUTPUT_DIR "/boot_frame.png");
        boot_read = true;
        hold.Release();
        continue;
      }
      const bool fighting = log.Contains("battle: round phase fight");
      app->StepFrame(fighting ? &shot : nullptr);
      if (!fighting) continue;
      ++battle_frames;
      for (int player = 0; player < 2; ++player) {
        const ScenePlayerRecord& record = gScenePlayers->players[player];
        if (record.particle_task == 0u) continue;
        const uint32_t variant = ParticleAuraWorkOf(record.particle_task).variant;
        const int half = shot.width / 2;
        if (AuraPixels(shot, variant, player == 0 ? 0 : half, player == 0 ? half : shot.width) >= 4) {
          ++aura_frames[player];
        }
      }
    }
    if (battle_frames > 0) rex::ui::WritePng(shot, QVR1_TEST_OUTPUT_DIR "/battle_frame.png");
    hold.Release();
    app->OnDestroy();
  }
  const std::filesystem::path settings = qvr1::settings::UserSettingsPath();
  std::filesystem::remove(settings);
  std::filesystem::remove(settings.string() + ".bak");
  EXPECT_TRUE(boot_read) << "no boot frame reached the window";
  EXPECT_EQ(battle_frames, kBattleFramesRead) << "the demo battle's fight did not begin";
  EXPECT_GT(aura_frames[0], kBattleFramesRead / 4) << "frames showing the first fighter's aura";
  EXPECT_GT(aura_frames[1], kBattleFramesRead / 4) << "frames showing the second fighter's aura";
}

}  // namespace
