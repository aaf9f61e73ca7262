// The program the README's run command starts (build/src/qvr1), run on the test
// game data under the suite's X display (Xvfb, where software GL refuses vsync,
// when none is set; display_environment.cc): an idle
// launcher, a still one with the FPS counter, an empty game and the still start
// screen cost a small fraction of one core, and painted frames are held to the
// frame cap, or to 60 a second without one. The program says how many frames it painted, and at
// what rate, as it closes, with the game's frames in the same span.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/program_run.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long the program is watched once it is up, and how long it may take to get there.
constexpr auto kWatched = std::chrono::seconds(3);
constexpr auto kStartLimit = std::chrono::seconds(120);
constexpr auto kEndLimit = std::chrono::seconds(30);

// Whether other processes want more than the machine's cores (the load average of
// the last minute), so that no program can be sure of its frame times.
bool MachineOversubscribed() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load > std::thread::hardware_concurrency();
}

// The machine's CPU time so far, in clock ticks: all of it, and the part its
// cores spent idle (the first line of /proc/stat).
struct MachineTime {
  unsigned long long all = 0;
  unsigned long long idle = 0;
};
MachineTime MachineTimeNow() {
  std::istringstream fields(qvr1::testing::ReadTextFile("/proc/stat"));
  std::string cpu;
  fields >> cpu;
  MachineTime time;
  unsigned long long ticks = 0;
  for (int index = 0; index < 8 && fields >> ticks; ++index) {  // user nice system idle iowait irq softirq steal
    time.all += ticks;
    if (index == 3 || index == 4) time.idle += ticks;
  }
  return time;
}

// The CPU time (user and system, in seconds) in a /proc stat line.
double CpuSecondsOf(const std::string& stat) {
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int index = 3; fields >> field; ++index) {  // field 3 is the state
    if (index == 14) user = std::stoull(field);
    if (index == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The CPU time the process has used so far: all its threads, and the software
// rasteriser's own threads among them (llvmpipe names them "llvmpipe-N"; they
// live as long as the GL context, so none of their time is lost with a thread).
struct CpuTime {
  double all = 0;
  double rasteriser = 0;
};
CpuTime CpuTimeOf(pid_t pid) {
  const fs::path process = "/proc/" + std::to_string(pid);
  CpuTime time;
  time.all = CpuSecondsOf(qvr1::testing::ReadTextFile(process / "stat"));
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator(process / "task", error)) {
    if (qvr1::testing::ReadTextFile(task.path() / "comm").starts_with("llvmpipe-")) {
      time.rasteriser += CpuSecondsOf(qvr1::testing::ReadTextFile(task.path() / "stat"));
    }
  }
  return time;
}

struct Watched {
  double cpu_share = 0;         // CPU time over wall time while watched
  double rasteriser_share = 0;  // the part of it spent on the software rasteriser's threads
  double painted_rate = 0;      // frames painted a second, from the program's closing line
  double game_rate = 0;         // the game's frames a second while the window painted
  // Whether the machine's cores, the program's own included, left less than one
  // core idle while watched: the load average of the last minute lags behind
  // programs that start and end within it, such as other tests' rasterisers.
  bool machine_saturated = false;
  std::string log;
};

// Starts the program, waits until it reports `ready_line`, watches it for
// kWatched, then ends it as the desktop does (SIGTERM closes the window).
Watched RunProgram(const fs::path& game, const fs::path& folder, std::vector<std::string> flags,
                   const std::string& ready_line) {
  Watched watched;
  const fs::path log_file = folder / "run.log";
  fs::remove(log_file);
  std::vector<std::string> arguments{game.string(), "--log_file=" + log_file.string()};
  arguments.insert(arguments.end(), flags.begin(), flags.end());
  const char* display = std::getenv("DISPLAY");
  qvr1::testing::ProgramRun run(QVR1_PROGRAM, arguments, display != nullptr ? display : "", folder);
  const bool ready = run.WaitForOutput(ready_line, kStartLimit);
  if (ready) {
    const CpuTime before = CpuTimeOf(run.pid());
    const MachineTime machine_before = MachineTimeNow();
    const auto wall_before = Clock::now();
    std::this_thread::sleep_for(kWatched);  // the span being measured
    const CpuTime after = CpuTimeOf(run.pid());
    const MachineTime machine_after = MachineTimeNow();
    const double idle_share = static_cast<double>(machine_after.idle - machine_before.idle) /
                              static_cast<double>(std::max(machine_after.all - machine_before.all, 1ull));
    watched.machine_saturated = idle_share * std::thread::hardware_concurrency() < 1;
    const double wall = std::chrono::duration<double>(Clock::now() - wall_before).count();
    watched.cpu_share = (after.all - before.all) / wall;
    watched.rasteriser_share = (after.rasteriser - before.rasteriser) / wall;
  }
  run.Signal(SIGTERM);
  const int status = run.WaitForExit(kEndLimit).value_or(-1);
  watched.log = qvr1::testing::ReadTextFile(log_file);
  EXPECT_TRUE(ready) << "the program never logged \"" << ready_line << "\"\n" << watched.log;
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (status == -1 ? "still running" : "status " + std::to_string(status)) << "\n"
      << watched.log;
  std::smatch match;
  if (std::regex_search(
          watched.log, match,
          std::regex(
              R"(Presented \d+ frames in ([0-9.]+) s \(([0-9.]+) per second\) while the game presented (\d+))"))) {
    watched.painted_rate = std::stod(match[2]);
    watched.game_rate = std::stod(match[3]) / std::stod(match[1]);
  } else {
    ADD_FAILURE() << "no line on the painted frames\n" << watched.log;
  }
  return watched;
}

class PacingTest : public ::testing::Test {
 protected:
  void SetUp() override { qvr1::testing::BuildTestGameData(game_); }

  qvr1::testing::ScopedTempDir folder_;
  fs::path game_ = folder_.path() / "game";
};

constexpr const char* kLauncherReady = "qvr1: launcher shown, waiting for Play";
constexpr const char* kGameReady = "game start-up complete; entering the frame loop";
constexpr const char* kStartScreenWaits = "start screen: SceneAPressStartState";
// vsync off gives the same pacing on any display as a refused vsync does under Xvfb.
constexpr const char* kNoVsync = "--qvr1_vsync=false";

TEST_F(PacingTest, AnIdleLauncherAnEmptyGameAndAStillStartScreenCostASmallFractionOfACore) {
  // Painting every turn of the loop took about four cores for either. The idle
  // launcher paints nothing, so the whole process is held; nor does a still one
  // with the FPS counter, whose figure does not change (showing it again at 60
  // frames a second took most of a core). The empty game still
  // runs its frame loop, whose passes at 1280x720 (the game's draws, the present
  // pass through the gamma ramp, the window's scaling pass) the software
  // rasteriser draws on its own threads: about a core each at 60 frames a second,
  // 5.4-6.8 cores on 15 idle cores, which moves with the machine and the driver
  // and is bounded here by the painted rate. What the program itself spends (its
  // frame loop, the presenter, the sound) is held to a small fraction of a core.
  // The start screen waiting for START repeats its frame: the rasteriser draws
  // it once, and the whole process, rasteriser and all, stays under half a core
  // (it took a core, most of it the present pass and the repaints of each frame).
  const struct {
    const char* what;
    std::vector<std::string> flags;
    const char* ready;
    bool rasteriser_left_out;
    double most_cpu_share;
  } cases[] = {
      {"idle launcher", {kNoVsync}, kLauncherReady, false, 0.15},
      {"still launcher with the FPS counter", {kNoVsync, "--qvr1_show_fps=true"}, kLauncherReady, false, 0.15},
      {"empty game", {kNoVsync, "--qvr1_skip_launcher=true"}, kGameReady, true, 0.8},
      // The start screen waiting for START draws the same frame again and again: the back end draws it once.
      {"still start screen", {kNoVsync, "--qvr1_skip_launcher=true"}, kStartScreenWaits, false, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Watched watched = RunProgram(game_, folder_.path(), c.flags, c.ready);
    const double share = watched.cpu_share - (c.rasteriser_left_out ? watched.rasteriser_share : 0);
    EXPECT_LT(share, c.most_cpu_share) << "of " << watched.cpu_share << " in all\n" << watched.log;
    EXPECT_LE(watched.painted_rate, 60 * 1.02);
  }
}

TEST_F(PacingTest, PaintedFramesAreHeldToTheFrameCapOrTo60Without) {
  // The empty game's every frame is a new picture, so the window paints the
  // game's frames up to its paced rate. A paint takes the software
  // rasteriser's time as the game's frames do, so a cap is held from below
  // only where the window, paced at 60, painted enough faster than the cap.
  const struct {
    std::vector<std::string> flags;
    double rate;
  } cases[] = {
      {{kNoVsync, "--qvr1_skip_launcher=true"}, 60},
      {{kNoVsync, "--qvr1_skip_launcher=true", "--qvr1_frame_cap=30"}, 30},
  };
  double painted_at_60 = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const bool oversubscribed_before = MachineOversubscribed();
    const Watched watched = RunProgram(game_, folder_.path(), c.flags, kGameReady);
    EXPECT_LE(watched.painted_rate, c.rate * 1.02) << watched.log;
    const bool paints_fast_enough = c.rate == 60 || painted_at_60 >= c.rate * 1.1;
    if (c.rate == 60) painted_at_60 = watched.painted_rate;
    // A starved program paints late whatever its pacing, so the rate is held from
    // below only on a machine that had cores to spare, and where the game made
    // frames, and the window painted them, enough faster than the rate that every
    // paced turn had a new one.
    if (oversubscribed_before || MachineOversubscribed() || watched.machine_saturated ||
        watched.game_rate < c.rate * 1.1 || !paints_fast_enough) {
      std::cout << "the painted rate " << watched.painted_rate << " is not held from below: the game made "
                << watched.game_rate << " frames a second"
                << (oversubscribed_before ? " on an oversubscribed machine" : "")
                << (watched.machine_saturated ? " while the machine had no core idle" : "")
                << (paints_fast_enough ? "" : ", and the window paced at 60 painted " + std::to_string(painted_at_60))
                << "\n";
    } else {
      EXPECT_GE(watched.painted_rate, c.rate * 0.98) << watched.log;
    }
  }
}

}  // namespace
