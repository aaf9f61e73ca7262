// The game as a player meets it, on the test game data, each run under an Xvfb
// server of its own:
// - the program (build/src/qvr1) started as the README's run command starts it,
//   with the launcher skipped, once drawing through OpenGL (llvmpipe, as on a
//   machine without a GPU driver) and once with the null back end (the game's
//   own work, nothing rasterised), its peer: the time from its start to the
//   start screen waiting for START, the memory it holds there and in the demo
//   battle's fight (resident, and the most it held), and the demo battle's
//   load time, from the battle's screen starting to its first round phase.
//   Each run is checked before its figures are printed: it reaches each line
//   in order, logs no error and ends with 0 when asked to;
// - the game's own work per fight frame with the null back end, in this
//   process: until the demo battle's 60th fight frame every frame waits for
//   the work it started on the game's other threads and plays its sound as the
//   game's time (as the GL frame bench does), so that the frame comes out the
//   same in every run, and that frame's draws (the device's record of them)
//   must have the digest they were verified with; then the guest thread's processor time of 600 fight
//   frames, from one present to the next, against the 16.7 ms of a 60 Hz
//   frame, with the null back end's clears and resolves (its copies of whole
//   targets in memory, a GPU's work) and its present (the back buffer compared
//   and converted) given apart.
// The program ends with 1 when a run or the check fails, or when the
// in-process run logged an error (bench/error_lines.h).
//
// Measured on a 15-core machine at a load of 70-100, llvmpipe on 3 threads:
// the start screen 13.6 s after the start through OpenGL and 3.0 s with the
// null back end, the demo battle loaded in 1.23 s and 0.28 s, 314 and 232 MiB
// at the start screen, 359 and 240 MiB in the fight; a fight frame on the null
// back end a median of 4.57 ms of the guest thread's processor time, of which
// 2.63 ms (a mean) the back end's clears and resolves and 0.25 ms its
// present, the game's own 1.87 ms (11 % of a 60 Hz frame).
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/digest_check.h"
#include "bench/error_lines.h"
#include "bench/frame_digest.h"
#include "bench/timed_null_device.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/guest_runtime.h"
#include "rex/ui/message_box.h"
#include "rex/ui/windowed_app_context.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/qvr1_app.h"
#include "tests/app/background_work.h"
#include "tests/app/game_time_audio.h"
#include "tests/app/program_run.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/host/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = sdk::gpu;
using Clock = std::chrono::steady_clock;

constexpr const char* kStartScreenLine = "start screen: SceneAPressStartState";
constexpr const char* kBattleStartLine = "screen: BattleStart";
constexpr const char* kRoundPhaseLine = "battle: round phase ";
constexpr const char* kFightLine = "battle: round phase fight";
constexpr auto kStartLimit = std::chrono::seconds(600);
constexpr auto kEndLimit = std::chrono::seconds(60);
// How long the fight runs before its memory is read.
constexpr auto kFightSettle = std::chrono::seconds(2);
constexpr int kCheckedFightFrame = 60;
constexpr int kTimedFrames = 600;
constexpr int kStepLimit = 20000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr std::chrono::milliseconds kBackgroundWorkLimit{10000};
// The digest of the draws of the demo battle's checked fight frame.
constexpr uint64_t kFightFrameDigest = 0x805C0BE19163E3F7ull;

[[noreturn]] void Die(const std::string& why) {
  std::fflush(stdout);
  std::fprintf(stderr, "game run bench: %s\n", why.c_str());
  std::exit(1);
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The value below which `share` of the values lie (0.5: the median).
double Percentile(std::vector<double> values, double share) {
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}
double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (const double value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

// A field of /proc/<pid>/status in MiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
double StatusMiB(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with(field + ":")) continue;
    std::istringstream words(line.substr(field.size() + 1));
    double kib = 0;
    words >> kib;
    return kib / 1024.0;
  }
  return -1;
}

struct PlayerRun {
  double start_screen_s = 0;  // from the start to the start screen
  double battle_load_s = 0;   // from the battle's screen starting to its first round phase
  double start_screen_mib = 0, fight_mib = 0, peak_mib = 0;
};

// Starts the program on the game data under its own Xvfb server and follows it
// to the demo battle's fight; ends the bench when a line does not come, an
// error is logged or the program does not end cleanly.
PlayerRun RunAsAPlayer(const fs::path& game, const fs::path& folder, bool null_back_end) {
  const char* what = null_back_end ? "the null back end's run" : "the OpenGL run";
  qvr1::testing::XvfbDisplay display(qvr1::testing::XvfbDisplay::Use::kPrivateServer);
  if (!display.ok()) Die(display.error());
  // Each run keeps its user data in a folder of its own, left with the bench's.
  const fs::path home = folder / (null_back_end ? "home_null" : "home_opengl");
  fs::create_directories(home);
  std::vector<std::string> environment = {"SDL_AUDIODRIVER=dummy", "LIBGL_ALWAYS_SOFTWARE=1", "HOME=" + home.string()};
  if (null_back_end) environment.push_back("QVR1_NULL_GPU_BACKEND=1");
  const fs::path log_file = folder / (null_back_end ? "null.log" : "opengl.log");
  PlayerRun figures;
  const Clock::time_point start = Clock::now();
  qvr1::testing::ProgramRun run(QVR1_PROGRAM,
                                {game.string(), "--qvr1_skip_launcher=true", "--log_file=" + log_file.string()},
                                display.display(), folder, environment);
  const auto wait_for = [&](size_t from, const char* line) {
    const std::optional<size_t> at = run.WaitForOutputAfter(from, line, kStartLimit);
    if (!at) Die(fmt::format("{}: \"{}\" did not come\n{}", what, line, run.output()));
    return *at;
  };
  size_t at = wait_for(0, kStartScreenLine);
  figures.start_screen_s = Seconds(Clock::now() - start);
  figures.start_screen_mib = StatusMiB(run.pid(), "VmRSS");
  at = wait_for(at, kBattleStartLine);
  const Clock::time_point battle = Clock::now();
  wait_for(at, kRoundPhaseLine);
  figures.battle_load_s = Seconds(Clock::now() - battle);
  wait_for(at, kFightLine);
  std::this_thread::sleep_for(kFightSettle);  // the fight under way, its memory in use
  figures.fight_mib = StatusMiB(run.pid(), "VmRSS");
  figures.peak_mib = StatusMiB(run.pid(), "VmHWM");
  run.Signal(SIGTERM);
  const std::optional<int> status = run.WaitForExit(kEndLimit);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    Die(fmt::format("{} did not end cleanly\n{}", what, run.output()));
  }
  const std::string log = qvr1::testing::ReadTextFile(log_file);
  if (log.find("] [error] ") != std::string::npos || log.find("] [critical] ") != std::string::npos) {
    Die(fmt::format("{} logged errors\n{}", what, log));
  }
  return figures;
}

// The guest thread's processor time so far.
Clock::duration ThreadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

enum class Phase { kWaiting, kTiming, kDone };

struct FrameFigures {
  std::vector<double> frame_ms, copies_ms, present_ms;
};

std::atomic<Phase> g_phase{Phase::kWaiting};
std::atomic<bool> g_check_failed{false};
std::atomic<uint64_t> g_fight_frame_digest{0};  // the checked frame's, once it came
FrameFigures g_frames;                          // written on the guest's thread until g_phase is kDone
const qvr1::testing::LogCapture* g_log = nullptr;
qvr1::bench::ErrorLines* g_errors = nullptr;
qvr1::testing::GameTimeAudio* g_audio = nullptr;

// The null back end, its clears and resolves timed, and each frame's time from
// one present to the next taken on the guest's thread.
class FrameTimingNull final : public gpu::GpuBackend {
 public:
  const std::string& name() const override { return device_.name(); }
  void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) override {
    device_.DrawVertices(device, primitive, count, data, stride);
  }
  void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) override {
    device_.DrawIndexed(device, primitive, start, base, count);
  }
  void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override {
    device_.Clear(device, flags, colour, depth, stencil);
  }
  void Resolve(uint32_t device, uint32_t flags, const gpu::GpuResolveRegion& region, uint32_t texture) override {
    device_.Resolve(device, flags, region, texture);
  }
  void ClearColourTarget(uint32_t device, uint32_t colour) override { device_.ClearColourTarget(device, colour); }
  void ProgramLinked(uint32_t vertex_shader) override { device_.ProgramLinked(vertex_shader); }
  void ObjectReleased(uint32_t object) override { device_.ObjectReleased(object); }
  void FrameSurfaceMarked(uint32_t surface) override { device_.FrameSurfaceMarked(surface); }
  void FinishHeldWork(uint32_t object) override { device_.FinishHeldWork(object); }
  void FinishFrame(uint32_t device) override {
    const Clock::duration before = ThreadCpuTime();
    device_.FinishFrame(device);
    present_ += ThreadCpuTime() - before;
    if (g_phase == Phase::kWaiting) Settle(device);
  }
  bool ShowFrame(uint32_t device) override {
    const Clock::duration before = ThreadCpuTime();
    const bool shown = device_.ShowFrame(device);
    const Clock::duration now = ThreadCpuTime();
    present_ += now - before;
    if (g_phase == Phase::kTiming && timing_) {
      const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
      g_frames.frame_ms.push_back(ms(now - frame_start_));
      g_frames.copies_ms.push_back(ms(device_.copies() - copies_start_));
      g_frames.present_ms.push_back(ms(present_ - present_start_));
      if (g_frames.frame_ms.size() == kTimedFrames) g_phase = Phase::kDone;
    }
    timing_ = g_phase == Phase::kTiming;
    frame_start_ = ThreadCpuTime();
    copies_start_ = device_.copies();
    present_start_ = present_;
    return shown;
  }
  rex::ui::FrameImage LastFrame(uint32_t device) override { return device_.LastFrame(device); }
  rex::ui::FrameImage ReadBack(uint32_t object) override { return device_.ReadBack(object); }
  gpu::GpuBackendFrameStats LastFrameStats() const override { return device_.LastFrameStats(); }

 private:
  // At the end of a frame before the timing: waits for the work the frame started on other threads; at the checked
  // fight frame checks the back buffer's digest and the set-up's error lines, and the timing starts.
  void Settle(uint32_t device) {
    std::string running = qvr1::testing::WaitForBackgroundWork(kBackgroundWorkLimit);
    if (running.empty()) running = g_audio->PlayFrame(kBackgroundWorkLimit);
    if (!running.empty()) {
      std::fprintf(stderr, "%s was still under way %lld ms after a frame ended\n", running.c_str(),
                   static_cast<long long>(kBackgroundWorkLimit.count()));
      Fail();
      return;
    }
    if (fight_frames_ == 0 && !g_log->Contains(kFightLine)) return;
    if (++fight_frames_ < kCheckedFightFrame) return;
    const std::vector<gpu::GpuCommand> commands = gpu::GpuFrameCommands(device);
    if (std::ranges::none_of(commands, [](const gpu::GpuCommand& c) {
          return c.kind == gpu::GpuCommand::Kind::kDraw || c.kind == gpu::GpuCommand::Kind::kDrawIndexed;
        })) {
      std::fprintf(stderr, "the checked fight frame drew nothing\n");
      Fail();
      return;
    }
    qvr1::bench::Digest digest;
    qvr1::bench::FrameObjects objects;
    qvr1::bench::AddFrameCommands(digest, objects, commands);
    g_fight_frame_digest = digest.value();
    if (digest.value() != kFightFrameDigest || g_errors->Report("the set-up", "nothing is timed")) {
      Fail();
      return;
    }
    g_frames.frame_ms.reserve(kTimedFrames);
    g_frames.copies_ms.reserve(kTimedFrames);
    g_frames.present_ms.reserve(kTimedFrames);
    g_audio->Release();
    g_phase = Phase::kTiming;
  }
  static void Fail() {
    g_check_failed = true;
    g_phase = Phase::kDone;
  }

  qvr1::bench::TimedNullDevice device_;
  int fight_frames_ = 0;
  bool timing_ = false;
  Clock::duration frame_start_{}, copies_start_{}, present_{}, present_start_{};
};

// Runs the program in this process to the demo battle's fight and times its frames; false when it could not.
bool TimeFightFrames(const fs::path& game, const fs::path& folder) {
  qvr1::testing::XvfbDisplay display(qvr1::testing::XvfbDisplay::Use::kPrivateServer);
  if (!display.ok()) Die(display.error());
  setenv("DISPLAY", display.display().c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  FLAGS_log_file_storage_() = (folder / "in_process.log").string();
  FLAGS_qvr1_skip_launcher_storage_() = true;
  rex::ui::SetMessageBoxHandler([](const std::string& title, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  });
  gpu::GpuSetBackendFactory([] { return std::make_unique<FrameTimingNull>(); });
  qvr1::testing::LogCapture log;
  g_log = &log;
  qvr1::testing::GameTimeAudio audio;
  g_audio = &audio;
  bool ended_cleanly = false;
  {
    rex::ui::WindowedAppContext context;
    if (!context.ok()) Die(context.error());
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({game.string()});
    if (!app->OnInitialize()) Die("the program did not start");
    for (int step = 0; step < kStepLimit && g_phase != Phase::kDone; ++step) app->StepFrame();
    const Phase reached = g_phase.exchange(Phase::kDone);
    const bool timed_logged =
        !g_check_failed && g_errors->Report("the timed frames", "their times are not what they say");
    app->OnDestroy();
    const fs::path settings = qvr1::settings::UserSettingsPath();
    fs::remove(settings);
    fs::remove(settings.string() + ".bak");
    ended_cleanly = !g_check_failed && !timed_logged && reached == Phase::kDone &&
                    g_frames.frame_ms.size() == kTimedFrames &&
                    !g_errors->Report("the program's end", "its run did not end cleanly");
  }
  gpu::GpuSetBackendFactory({});
  // Ends the bench when the checked frame drew other than it was verified to.
  if (g_fight_frame_digest != 0) {
    qvr1::bench::CheckDigest("game run bench", "the checked fight frame's draws", g_fight_frame_digest,
                             kFightFrameDigest);
  }
  return ended_cleanly;
}

void PrintPlayerRun(const char* what, const PlayerRun& run) {
  std::printf(
      "%s: the start screen %.2f s after the start; the demo battle loaded in %.2f s; memory %.0f MiB at the start "
      "screen, %.0f MiB in the fight (at most %.0f MiB)\n",
      what, run.start_screen_s, run.battle_load_s, run.start_screen_mib, run.fight_mib, run.peak_mib);
}

}  // namespace

int main() {
  rex::InitializeGuestRuntime();
  qvr1::bench::ErrorLines errors;
  g_errors = &errors;
  qvr1::testing::ScopedTempDir temp;
  const fs::path game = temp.path() / "game";
  qvr1::testing::BuildTestGameData(game);
  const PlayerRun null = RunAsAPlayer(game, temp.path(), true);
  const PlayerRun opengl = RunAsAPlayer(game, temp.path(), false);
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::printf("llvmpipe threads: %s; %u cores\n", threads != nullptr ? threads : "one a core",
              std::thread::hardware_concurrency());
  PrintPlayerRun("as a player meets it, through OpenGL", opengl);
  PrintPlayerRun("its peer, the null back end", null);
  std::printf("  OpenGL / null back end: start %.2fx, battle load %.2fx\n", opengl.start_screen_s / null.start_screen_s,
              opengl.battle_load_s / null.battle_load_s);
  std::fflush(stdout);
  if (!TimeFightFrames(game, temp.path())) Die("the fight's frames were not timed");
  const FrameFigures& f = g_frames;
  std::vector<double> own(f.frame_ms.size());
  for (size_t i = 0; i < own.size(); ++i) own[i] = f.frame_ms[i] - f.copies_ms[i] - f.present_ms[i];
  std::printf(
      "a fight frame with the null back end, the guest thread's processor time over %zu frames: median %.2f ms "
      "(%.1f %% of a 60 Hz frame), 99th %.2f ms; of it a mean %.2f ms the back end's clears and resolves and %.2f ms "
      "its present; the game's own: median %.2f ms (%.1f %%), 99th %.2f ms\n",
      f.frame_ms.size(), Percentile(f.frame_ms, 0.5), Percentile(f.frame_ms, 0.5) / kFrameBudgetMs * 100.0,
      Percentile(f.frame_ms, 0.99), Mean(f.copies_ms), Mean(f.present_ms), Percentile(own, 0.5),
      Percentile(own, 0.5) / kFrameBudgetMs * 100.0, Percentile(own, 0.99));
  return 0;
}
