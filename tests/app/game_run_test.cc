// The whole program: the launcher's Play launches the test game, whose entry
// point the runtime binds to the game layer's C runtime start-up; the game's
// main function starts every system and runs its frame loop until the window
// closes. The log shows the start-up, the scene flow entering its start-up
// states, and no error. The FPS corner counts the game's frames, not the
// window's repaints.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/scene/flow/services/random_bits.h"
#include "rex/logging/log.h"
#include "rex/logging/log_sinks.h"
#include "rex/ui/windowed_app_context.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/overlays.h"
#include "src/main/qvr1_app.h"
#include "tests/app/launcher_play.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

constexpr int kFrames = 120;
// UI steps allowed for the launch and the game's frames.
constexpr int kStepLimit = 20000;

// Every message with its level, while the object lives.
class LevelLog {
 public:
  LevelLog() : sink_(std::make_shared<Sink>()) { rex::log::AddSink(sink_); }
  ~LevelLog() { rex::log::RemoveSink(sink_); }
  LevelLog(const LevelLog&) = delete;
  LevelLog& operator=(const LevelLog&) = delete;

  bool Contains(const std::string& text) const {
    for (const auto& [level, message] : sink_->entries()) {
      if (message == text) return true;
    }
    return false;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& [level, message] : sink_->entries()) {
      if (level >= spdlog::level::err) errors.push_back(message);
    }
    return errors;
  }

 private:
  class Sink : public spdlog::sinks::base_sink<std::mutex> {
   public:
    std::vector<std::pair<spdlog::level::level_enum, std::string>> entries() {
      std::lock_guard lock(mutex_);
      return entries_;
    }

   protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
      entries_.emplace_back(message.level, std::string(message.payload.data(), message.payload.size()));
    }
    void flush_() override {}

   private:
    std::vector<std::pair<spdlog::level::level_enum, std::string>> entries_;
  };
  std::shared_ptr<Sink> sink_;
};

// The random generator's seeds after kFrames frames and later: the frame loop
// advances it by 32 steps a frame, so a seed in this set means kFrames frames ran.
std::unordered_set<uint32_t> SeedsFromFrame(int first_frame, int frame_count) {
  std::unordered_set<uint32_t> seeds;
  uint32_t seed = kRandomSeedStart;
  for (int step = 0; step < 32 * (first_frame + frame_count); ++step) {
    seed = (seed << 1) | (((seed >> 31) ^ (seed >> 4)) & 1);
    if ((step + 1) % 32 == 0 && (step + 1) / 32 >= first_frame) seeds.insert(seed);
  }
  return seeds;
}

void RemoveUserSettings() {
  const std::filesystem::path settings = qvr1::settings::UserSettingsPath();
  std::filesystem::remove(settings);
  std::filesystem::remove(settings.string() + ".bak");
}

// Steps the UI loop until the game has run kFrames frames (or kStepLimit steps went by); false if it did not.
bool StepUntilTheGameRanItsFrames(Qvr1App& app) {
  const std::unordered_set<uint32_t> done = SeedsFromFrame(kFrames, kStepLimit);
  for (int steps = 0; steps < kStepLimit && !done.contains(*gRandomSeed); ++steps) app.StepFrame();
  return done.contains(*gRandomSeed);
}

// The frame loop never ends by itself; closing ends the title, and the guest
// main thread leaves at its next present.
TEST(GameRunTest, PlayStartsTheGameWhoseFrameLoopRunsUntilTheWindowCloses) {
  qvr1::testing::ScopedTempDir temp;
  const std::filesystem::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  LevelLog log;
  FLAGS_qvr1_skip_launcher_storage_() = false;
  {
    rex::ui::WindowedAppContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    ASSERT_TRUE(app->OnInitialize());
    qvr1::testing::PressPlay();
    EXPECT_TRUE(StepUntilTheGameRanItsFrames(*app)) << "the game ran fewer than " << kFrames << " frames";
    app->OnDestroy();
  }
  RemoveUserSettings();
  EXPECT_TRUE(log.Contains("C runtime start-up: global initialisers, then the game's main function"));
  EXPECT_TRUE(log.Contains("game start-up complete; entering the frame loop"));
  for (const char* state : {"FlowStateIdle", "FlowBootWait", "FlowScreenJWait"}) {
    EXPECT_TRUE(log.Contains(std::string("scene flow: ") + state)) << state;
  }
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// The corner showed ImGui's rate of drawn frames: the window's repaints, paced
// to 60 a second (here to a cap of 240) whatever the game makes. It counts the
// game's presents: none on the launcher, and in the game no more than the 60
// a second the vertical blank lets through.
TEST(GameRunTest, TheFpsCornerCountsTheGamesFramesNotTheWindowsRepaints) {
  constexpr int kLauncherPaints = 30;
  qvr1::testing::ScopedTempDir temp;
  const std::filesystem::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  FLAGS_qvr1_skip_launcher_storage_() = false;
  FLAGS_qvr1_show_fps_storage_() = true;
  FLAGS_qvr1_frame_cap_storage_() = 240;
  {
    rex::ui::WindowedAppContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    ASSERT_TRUE(app->OnInitialize());
    const DebugOverlayDialog* corner = nullptr;
    for (const rex::ui::ImGuiDialog* dialog : static_cast<rex::ReXApp&>(*app).imgui_drawer()->dialogs()) {
      if (const auto* overlay = dynamic_cast<const DebugOverlayDialog*>(dialog)) corner = overlay;
    }
    ASSERT_NE(corner, nullptr);
    for (int paint = 0; paint < kLauncherPaints; ++paint) app->StepFrame();
    // Each paint runs the corner; the still launcher shows few of them.
    EXPECT_GE(app->presenter()->shown_frames() + app->presenter()->unchanged_paints(), kLauncherPaints);
    EXPECT_LT(app->presenter()->shown_frames(), kLauncherPaints) << "the still launcher is shown again and again";
    EXPECT_EQ(corner->drawn_text(), "0.0 FPS (no game frames)") << "on the launcher, which the window repaints";
    qvr1::testing::PressPlay();
    EXPECT_TRUE(StepUntilTheGameRanItsFrames(*app)) << "the game ran fewer than " << kFrames << " frames";
    app->StepFrame();
    double shown = 0;
    EXPECT_EQ(std::sscanf(corner->drawn_text().c_str(), "%lf FPS", &shown), 1) << corner->drawn_text();
    EXPECT_GT(shown, 0.0) << corner->drawn_text();
    EXPECT_LE(shown, 60.0 * 1.1) << corner->drawn_text() << ": the game makes a frame a vertical blank at most";
    app->OnDestroy();
  }
  RemoveUserSettings();
}

}  // namespace
