// The whole program: the launcher's Play launches the test game, whose entry
// point the runtime binds to the game layer's C runtime start-up; the game's
// main function starts every system and runs its frame loop until the window
// closes. The log shows the start-up, the scene flow entering its start-up
// states, and no error.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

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
#include "src/main/qvr1_app.h"
#include "tests/app/launcher_play.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/scoped_temp_dir.h"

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
    const std::unordered_set<uint32_t> done = SeedsFromFrame(kFrames, kStepLimit);
    int steps = 0;
    while (steps < kStepLimit && !done.contains(*gRandomSeed)) {
      app->StepFrame();
      ++steps;
    }
    EXPECT_TRUE(done.contains(*gRandomSeed)) << "the game ran fewer than " << kFrames << " frames";
    app->OnDestroy();
  }
  const std::filesystem::path settings = qvr1::settings::UserSettingsPath();
  std::filesystem::remove(settings);
  std::filesystem::remove(settings.string() + ".bak");
  EXPECT_TRUE(log.Contains("C runtime start-up: global initialisers, then the game's main function"));
  EXPECT_TRUE(log.Contains("game start-up complete; entering the frame loop"));
  for (const char* state : {"FlowStateIdle", "FlowBootWait", "FlowScreenJWait"}) {
    EXPECT_TRUE(log.Contains(std::string("scene flow: ") + state)) << state;
  }
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

}  // namespace
