// The GL back end on the test game data's demo battle, in the whole program
// under an Xvfb server of its own, on llvmpipe. Until the fight's 60th frame
// every frame waits for the work it started on the game's other threads
// (tests/app/background_work.h) and plays its sound as the game's time
// (tests/app/game_time_audio.h: 800 samples a frame, each stream's end seen
// before the frame goes on), so that the files load, the streams start and
// end and the random numbers step in the same frames in every run; that frame's
// picture is read back and compared with the bench's reference picture of it
// (bench/picture_check.h), and then the frames that follow are measured with
// no wait:
// - the start screen's menu before the battle: each frame's time, the bench's
//   own wait after it left out, paced at 60 frames a second as a player's is;
//   every tenth of its frames is profiled instead, as the fight's are below;
// - the whole frame: for 600 frames of the fight, the guest thread's time from
//   the end of one present to the next frame's end, its present pass included,
//   with its GPU work done (glFinish), against the 16.7 ms of a 60 Hz frame;
//   and the CPU time every thread spent over those frames, by kind (the game's
//   thread with the back end's calls, llvmpipe's threads, the window's thread
//   that paints and swaps, the X server that takes each swap's copy, the rest:
//   bench/thread_times.h), which on one pinned core is the frame's time;
// - where a frame's time goes: for 120 frames every call of the back end is
//   bracketed by glFinish and its time (its GPU work on llvmpipe and its own
//   issuing) added to its kind (each draw by its pixel program, the clears,
//   the resolves, the present pass); the rest of the frame is what runs
//   between the calls; `--calls` also lists the first profiled frame's calls
//   (of the fight and of the menu) in order with their targets, states and
//   times;
// - the back end's CPU cost: 600 frames of the fight are recorded (the device
//   record at each call of the back end, and the GL work it made of it: every
//   draw with its state and a user-vertex draw's vertices, every clear, texel
//   copy, blit and flush); at the end of each, the frame's calls (its draws of
//   both kinds, clears, resolves and present) are issued again through the
//   back end and its GL work through a plain GL loop that sets every state at
//   every call with the vertices in host order ready, the same programs,
//   textures, constants and static buffers, the two in turns which goes
//   first; the issuing thread's CPU time of the two is compared (goal: at most
//   1.3x) as the ratio of the sums, and as the median and spread (10th to
//   90th percentile) of the frames' paired ratios;
// - the heap allocations of the guest thread in the timed frames, counted by
//   the program's own operator new, and those made inside the back end's calls.
// The figures are printed with the load average before and after; the program
// ends with 0 whatever they are, and with 1 when the run could not measure
// them, when the checked picture differs from its reference, or when the
// program logged an error (bench/error_lines.h): the set-up's fail it before
// the timing, the timed frames' after it, before any figure is printed.
//
// llvmpipe draws with as many threads as it would on a player's machine (one a
// core) unless LP_NUM_THREADS is set. The launcher's settings are its defaults
// (2x multisampling on); `--no-msaa` turns the multisampling off, `--frames N`
// times N frames, profiles N / 5 and records N. bench/compare_gl_frame.sh runs
// two builds' benches against each other.
//
// Measured with bench/compare_gl_frame.sh against the build before the back end
// stopped writing depth in every program (a heavily loaded machine, load
// 60-80 on 15 cores, 60 frames each), one llvmpipe thread with the process
// pinned to one core: at the defaults a median frame of 692 ms against 808 ms,
// its CPU time 473 ms against 532 ms (llvmpipe's thread 409 ms against 454 ms,
// the X server 25 ms, the window's thread 10 ms, the game's thread 7 ms of which
// the back end's calls 5.4 ms, the other threads 23 ms); MSAA off 338 ms
// against 484 ms, CPU 241 ms against 402 ms. Waiting on each call (MSAA off,
// one thread) the stage's six lit draws took 141 ms, the depth effect 64 ms,
// the filtered copy 31 ms, the present pass 24 ms, the background quad 24 ms,
// the fighters' 36 meshes 21 ms. Issuing, the whole frame (13 user-vertex
// draws, 78 indexed, 4 clears, 7 resolves, the present; 103 GL calls): back
// end 4.64 ms against the plain loop's 4.29 ms, ratio of the sums 1.08, paired
// median 1.11 (10th-90th percentile 0.92-1.24).
// The heap allocations (a loaded machine, load 40, cores 8-14 pinned): 2.5 a
// frame, none of them the back end's own. Those made inside its calls (0.4 a
// frame) are the driver's: llvmpipe compiles a shader variant with LLVM, which
// allocates through operator new, at the first draw with a state it has not
// seen (here one draw of an effect batch, 221 blocks in one frame of 600), so
// the figure moves from run to run with the frames that first draw something.
// The rest is the game's: its sounds' voices made, routed and ended (2.0 a
// frame), a program linked at its first bind, the guest heap's bookkeeping.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench/decode_turns.h"
#include "bench/error_lines.h"
#include "bench/picture_check.h"
#include "bench/plain_gl_loop.h"
#include "bench/thread_times.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/guest_runtime.h"
#include "rex/logging/log.h"
#include "rex/ui/gl_presenter.h"
#include "rex/ui/message_box.h"
#include "rex/ui/windowed_app_context.h"
#include "sdk/gpu/gl/gl_backend.h"
#include "sdk/gpu/gpu_backend.h"
#include "sdk/gpu/gpu_device.h"
#include "sdk/gpu/gpu_device_internal.h"
#include "sdk/gpu/gpu_program_library.h"
#include "sdk/gpu/gpu_texture.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/qvr1_app.h"
#include "tests/app/background_work.h"
#include "tests/app/game_time_audio.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"
#include "tests/support/host/xvfb_display.h"

namespace {

namespace gpu = sdk::gpu;

// The frames of each measurement; `--frames N` times N, profiles N / 5 and records N.
int g_timed_frames = 600;
int g_profiled_frames = 120;
int g_recorded_frames = 600;
constexpr int kStepLimit = 20000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kCheckedFightFrame = 60;
constexpr const char* kFightLine = "battle: round phase fight";
// The start screen's menu, from its "press start" state until it hands over to the demo battle.
constexpr const char* kMenuLine = "start screen: SceneAPressStartState";
constexpr const char* kMenuEndLine = "scene flow: FlowSceneScreenADone";
// Every this many frames of the start screen's menu one is profiled (and left out of its frames' times).
constexpr int kMenuProfileEvery = 10;
// How long a frame before the timing waits for the work of other threads: far longer than a chunk read, a
// decompression or a stream's start take on a loaded machine.
constexpr std::chrono::milliseconds kBackgroundWorkLimit{10000};

// kWaiting: up to the checked frame of the fight, each frame settled; kDone also when the check failed.
enum class Phase { kWaiting, kTiming, kProfiling, kRecording, kDone };

// Where the profiled frames' time goes: each call of the back end bracketed by glFinish.
struct Profile {
  std::map<std::string, double> ms;  // by kind of call
  std::map<std::string, int> calls;
  double frames_ms = 0;
  int frames = 0;
  std::vector<std::string> trace;  // the first profiled frame's calls in order, with --calls
};

// The heap allocations the thread made, counted by the operator new below.
thread_local uint64_t t_allocations = 0;

struct Figures {
  std::vector<double> frame_ms;
  std::vector<double> menu_ms;               // the start screen's frames, each without the bench's own wait after it
  double frame_backend_ms = 0;               // the back end's own CPU time in the timed frames
  qvr1::bench::ThreadTimes frame_threads;    // every thread's CPU time over the timed frames
  uint64_t frame_allocations = 0;            // the guest thread's in the timed frames
  uint64_t backend_allocations = 0;          // of those, made inside the back end's calls
  std::vector<double> backend_ms, plain_ms;  // per recorded frame
  int recorded_frames = 0;
  // The recorded frames' calls of the back end by kind, and the GL calls the plain loop issued for them.
  std::map<qvr1::bench::RecordedDraw::Kind, size_t> calls;
  size_t plain_calls = 0;
  Profile fight_profile;  // of the fight's profiled frames
  Profile menu_profile;   // of every kMenuProfileEvery-th frame of the start screen's menu
};

std::atomic<Phase> g_phase{Phase::kWaiting};
bool g_trace = false;
pid_t g_server = -1;  // the X server's process
Figures g_figures;    // written on the guest's thread until g_phase is kDone
// Set before the program starts: its log, and the error lines it writes.
const qvr1::testing::LogCapture* g_log = nullptr;
qvr1::bench::ErrorLines* g_errors = nullptr;
// The engine's output until the timing starts.
qvr1::testing::GameTimeAudio* g_audio = nullptr;
std::atomic<bool> g_check_failed{false};
// The GL back end, timed and recorded around.
class ObservingBackend final : public gpu::GpuBackend {
 public:
  explicit ObservingBackend(std::unique_ptr<gpu::GpuBackend> inner) : inner_(std::move(inner)) { plain_.Init(); }
  const std::string& name() const override { return inner_->name(); }
  void DrawVertices(uint32_t device, uint32_t primitive, uint32_t count, uint32_t data, uint32_t stride) override {
    Record([&] { return qvr1::bench::RecordDraw(device, primitive, count, data, stride); });
    TraceDetail(device, fmt::format("{} vertices", count));
    Profiled(DrawKind(device), [&] { inner_->DrawVertices(device, primitive, count, data, stride); });
    qvr1::bench::CapturePlainDraws(nullptr);
  }
  void DrawIndexed(uint32_t device, uint32_t primitive, uint32_t start, uint32_t base, uint32_t count) override {
    Record([&] { return qvr1::bench::RecordCall(Kind::kIndexed, device, {primitive, start, base, count}); });
    TraceDetail(device, fmt::format("{} indices", count));
    Profiled(DrawKind(device), [&] { inner_->DrawIndexed(device, primitive, start, base, count); });
    qvr1::bench::CapturePlainDraws(nullptr);
  }
  void Clear(uint32_t device, uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override {
    Record([&] { return qvr1::bench::RecordCall(Kind::kClear, device, {flags, colour, stencil}, depth); });
    TraceDetail(device, fmt::format("flags 0x{:X}", flags));
    Profiled("clears", [&] { inner_->Clear(device, flags, colour, depth, stencil); });
    qvr1::bench::CapturePlainDraws(nullptr);
  }
  void Resolve(uint32_t device, uint32_t flags, const gpu::GpuResolveRegion& region, uint32_t texture) override {
    Record([&] { return qvr1::bench::RecordCall(Kind::kResolve, device, {flags, texture}, 0, region); });
    TraceDetail(device, fmt::format("flags 0x{:X} rect {},{}-{},{} into 0x{:08X}", flags, region.rect[0],
                                    region.rect[1], region.rect[2], region.rect[3], texture));
    Profiled("resolves", [&] { inner_->Resolve(device, flags, region, texture); });
    qvr1::bench::CapturePlainDraws(nullptr);
  }
  void ClearColourTarget(uint32_t device, uint32_t colour) override {
    Record([&] { return qvr1::bench::RecordCall(Kind::kClearColourTarget, device, {colour}); });
    TraceDetail(device, "colour target");
    Profiled("clears", [&] { inner_->ClearColourTarget(device, colour); });
    qvr1::bench::CapturePlainDraws(nullptr);
  }
  void ProgramLinked(uint32_t vertex_shader) override { inner_->ProgramLinked(vertex_shader); }
  void ObjectReleased(uint32_t object) override { inner_->ObjectReleased(object); }
  void FrameSurfaceMarked(uint32_t surface) override { inner_->FrameSurfaceMarked(surface); }
  void FinishHeldWork(uint32_t object) override { inner_->FinishHeldWork(object); }
  void FinishFrame(uint32_t device) override {
    if (g_phase == Phase::kWaiting && in_menu_ && profiling_ == nullptr) {
      g_figures.menu_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - settled_).count());
    }
    Record([&] { return qvr1::bench::RecordCall(Kind::kFinishFrame, device); });
    Profiled("the present pass", [&] { inner_->FinishFrame(device); });
    qvr1::bench::CapturePlainDraws(nullptr);
    if (g_phase == Phase::kRecording) {
      Replay(device);
      if (++g_figures.recorded_frames == g_recorded_frames) g_phase = Phase::kDone;
    }
    const auto now = std::chrono::steady_clock::now();
    if (profiling_ == &g_figures.menu_profile) {
      profiling_->frames_ms += std::chrono::duration<double, std::milli>(now - settled_).count();
      profiling_->frames += 1;
      profiling_ = nullptr;
    }
    if (g_phase == Phase::kProfiling) {
      g_figures.fight_profile.frames_ms += std::chrono::duration<double, std::milli>(now - frame_start_).count();
      if (++g_figures.fight_profile.frames == g_profiled_frames) {
        g_phase = Phase::kRecording;
        profiling_ = nullptr;
      }
    }
    if (g_phase == Phase::kTiming) {
      glFinish();
      g_figures.frame_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame_start_).count());
      g_figures.frame_backend_ms += inner_->LastFrameStats().cpu_ms;
      if (g_figures.frame_ms.size() == static_cast<size_t>(g_timed_frames)) {
        g_figures.frame_threads = qvr1::bench::ReadThreadTimes(gettid(), g_server) - threads_at_start_;
        g_phase = Phase::kProfiling;
        profiling_ = &g_figures.fight_profile;
      }
    }
    if (g_phase == Phase::kWaiting) Settle(device);
  }
  bool ShowFrame(uint32_t device) override {
    const uint64_t before = t_allocations;
    const bool shown = inner_->ShowFrame(device);
    if (g_phase == Phase::kTiming) g_figures.backend_allocations += t_allocations - before;
    // A frame's allocations run from one hand-over to the next, the present's own included.
    if (counting_frame_) g_figures.frame_allocations += t_allocations - frame_allocations_start_;
    counting_frame_ = g_phase == Phase::kTiming;
    frame_allocations_start_ = t_allocations;
    frame_start_ = std::chrono::steady_clock::now();
    return shown;
  }
  rex::ui::FrameImage LastFrame(uint32_t device) override { return inner_->LastFrame(device); }
  rex::ui::FrameImage ReadBack(uint32_t object) override { return inner_->ReadBack(object); }
  gpu::GpuBackendFrameStats LastFrameStats() const override { return inner_->LastFrameStats(); }

 private:
  using Kind = qvr1::bench::RecordedDraw::Kind;
  // While recording: the call, made by `make`, and the GL calls it makes (until CapturePlainDraws(nullptr)).
  template <typename Make>
  void Record(Make make) {
    if (g_phase != Phase::kRecording) return;
    recorded_.push_back(make());
    qvr1::bench::CapturePlainDraws(&plain_draws_);
  }
  // At the end of a frame before the timing: waits for the work the frame started on other threads; at the checked
  // frame of the fight checks its picture and the set-up's error lines, and the timing starts or, when either
  // fails, the run ends.
  void Settle(uint32_t device) {
    std::string running = qvr1::testing::WaitForBackgroundWork(kBackgroundWorkLimit);
    if (running.empty()) running = g_audio->PlayFrame(kBackgroundWorkLimit);
    if (!running.empty()) {
      std::fprintf(stderr, "%s was still under way %lld ms after a frame ended\n", running.c_str(),
                   static_cast<long long>(kBackgroundWorkLimit.count()));
      Fail();
      return;
    }
    settled_ = std::chrono::steady_clock::now();
    if (fight_frames_ == 0 && !menu_ended_) {
      in_menu_ = g_log->Contains(kMenuLine) && !(menu_ended_ = g_log->Contains(kMenuEndLine));
      // The next frame of the menu is profiled when it is the kMenuProfileEvery-th.
      if (in_menu_ && ++menu_frames_ % kMenuProfileEvery == 0) profiling_ = &g_figures.menu_profile;
    }
    if (fight_frames_ == 0 && !g_log->Contains(kFightLine)) return;
    if (++fight_frames_ < kCheckedFightFrame) return;
    const bool matches = qvr1::bench::PictureMatches("gl frame bench", QVR1_BENCH_PICTURES_DIR, QVR1_BENCH_OUTPUT_DIR,
                                                     "gl_frame_fight", inner_->LastFrame(device));
    const bool logged = g_errors->Report("the set-up", "nothing is timed");
    if (!matches || logged) {
      Fail();
      return;
    }
    // The times' room is made now: the timed frames count this thread's allocations. They play their sound on the
    // runtime's output, as a player's frames do.
    g_figures.frame_ms.reserve(g_timed_frames);
    g_audio->Release();
    threads_at_start_ = qvr1::bench::ReadThreadTimes(gettid(), g_server);
    g_phase = Phase::kTiming;
  }
  static void Fail() {
    g_check_failed = true;
    g_phase = Phase::kDone;
  }

  // While timing, the heap allocations the call makes are counted; while
  // profiling, the call's time with its GPU work done is added to its kind.
  template <typename Call>
  void Profiled(std::string_view kind, Call call) {
    if (g_phase == Phase::kTiming) {
      const uint64_t before = t_allocations;
      call();
      g_figures.backend_allocations += t_allocations - before;
      return;
    }
    if (profiling_ == nullptr) {
      call();
      return;
    }
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    call();
    glFinish();
    const std::string name(kind);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    profiling_->ms[name] += ms;
    profiling_->calls[name] += 1;
    if (g_trace && profiling_->frames == 0) {
      profiling_->trace.push_back(fmt::format("{:8.2f} ms  {} [{}]", ms, name, trace_detail_));
    }
    trace_detail_.clear();
  }
  // The states a traced call meets: its target, depth, blend and alpha test.
  void TraceDetail(uint32_t device, const std::string& what) {
    if (!g_trace || profiling_ == nullptr || profiling_->frames != 0) return;
    const gpu::GpuDevice& d = gpu::DeviceRecord(device);
    const auto state = [&](gpu::GpuState s) { return uint32_t{d.states[s]}; };
    const auto surface = [](uint32_t s) {
      if (s == 0) return std::string("none");
      const auto* r = rex::GuestPtr<gpu::GpuSurface>(s);
      return fmt::format("0x{:08X} {}x{} fmt 0x{:08X} ms {}", s, uint32_t{r->width}, uint32_t{r->height},
                         uint32_t{r->format}, uint32_t{r->multisample});
    };
    trace_detail_ = fmt::format(
        "{}; colour {}; depth {}; z {} func {} write {}; blend {} ({} {} {}); alpha test {} func {} ref {}; cull {}; "
        "mask 0x{:X}; tex {:08X} {:08X} {:08X} {:08X}",
        what, surface(d.render_targets[0]), surface(d.depth_stencil), state(gpu::kStateZEnable),
        state(gpu::kStateZFunc), state(gpu::kStateZWriteEnable), state(gpu::kStateAlphaBlendEnable),
        state(gpu::kStateBlendOp), state(gpu::kStateSrcBlend), state(gpu::kStateDestBlend),
        state(gpu::kStateAlphaTestEnable), state(gpu::kStateAlphaFunc), state(gpu::kStateAlphaRef),
        state(gpu::kStateCullMode), state(gpu::kStateColorWriteEnable), uint32_t{d.textures[0]},
        uint32_t{d.textures[1]}, uint32_t{d.textures[2]}, uint32_t{d.textures[3]});
  }
  std::string DrawKind(uint32_t device) const {
    if (profiling_ == nullptr) return {};
    const gpu::GpuDevice& d = gpu::DeviceRecord(device);
    const auto number = [](uint32_t shader) {
      return shader == 0 ? std::string("none") : std::to_string(gpu::GpuShaderProgramNumber(shader));
    };
    const uint32_t target = d.render_targets[0];
    const std::string size = target == 0 ? std::string("no colour target")
                                         : fmt::format("{}x{}", uint32_t{rex::GuestPtr<gpu::GpuSurface>(target)->width},
                                                       uint32_t{rex::GuestPtr<gpu::GpuSurface>(target)->height});
    return fmt::format("draws of vertex {} with pixel {} into {}", number(d.vertex_shader), number(d.pixel_shader),
                       size);
  }

  // The frame's calls again (its draws, clears, resolves and present), through
  // the back end and through the plain loop, in turns which goes first; the
  // device record is left as the frame left it.
  void Replay(uint32_t device) {
    auto& record = gpu::DeviceRecord(device);
    std::vector<uint8_t> end(sizeof(gpu::GpuDevice));
    std::memcpy(end.data(), &record, end.size());
    for (qvr1::bench::PlainDraw& p : plain_draws_) plain_.Prepare(p);
    glFinish();
    const auto through_backend = [&] {
      const double start = qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread);
      qvr1::bench::IssueThroughBackend(*inner_, device, recorded_);
      g_figures.backend_ms.push_back(qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread) - start);
      glFinish();
    };
    const auto through_plain_loop = [&] {
      const double start = qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread);
      plain_.Issue(plain_draws_);
      g_figures.plain_ms.push_back(qvr1::bench::NowMilliseconds(qvr1::bench::TurnClock::kThread) - start);
      glFinish();
    };
    if (g_figures.recorded_frames % 2 == 0) {
      through_backend();
      through_plain_loop();
    } else {
      through_plain_loop();
      through_backend();
    }
    std::memcpy(&record, end.data(), end.size());
    for (const qvr1::bench::RecordedDraw& call : recorded_) g_figures.calls[call.kind] += 1;
    g_figures.plain_calls += plain_draws_.size();
    recorded_.clear();
    plain_draws_.clear();
  }

  std::unique_ptr<gpu::GpuBackend> inner_;
  qvr1::bench::PlainGlLoop plain_;
  std::vector<qvr1::bench::RecordedDraw> recorded_;
  std::vector<qvr1::bench::PlainDraw> plain_draws_;
  std::chrono::steady_clock::time_point frame_start_ = std::chrono::steady_clock::now();
  int fight_frames_ = 0;  // the fight's frames ended before the timing
  std::string trace_detail_;
  // The start screen's frames: whether the last frame was one, whether they are over, when the bench's wait ended.
  bool in_menu_ = false, menu_ended_ = false;
  int menu_frames_ = 0;
  Profile* profiling_ = nullptr;  // the profile the frame's calls are added to; none outside the profiled frames
  std::chrono::steady_clock::time_point settled_;
  qvr1::bench::ThreadTimes threads_at_start_;
  bool counting_frame_ = false;
  uint64_t frame_allocations_start_ = 0;
};

std::unique_ptr<gpu::GpuBackend> MakeObservedBackend() {
  std::string error;
  std::unique_ptr<rex::ui::GuestGlContext> shared = rex::ui::GLPresenter::CreateSharedGuestGlContext(&error);
  if (!shared) {
    std::fprintf(stderr, "no GL context shared with the window: %s\n", error.c_str());
    std::exit(1);
  }
  auto context = std::make_shared<qvr1::bench::DrawReadingContext>(std::move(shared));
  std::unique_ptr<gpu::GpuBackend> backend = gpu::CreateGlBackend(context, &error);
  if (!backend) {
    std::fprintf(stderr, "no GL back end: %s\n", error.c_str());
    std::exit(1);
  }
  return std::make_unique<ObservingBackend>(std::move(backend));
}

// The one-minute load average, as /proc/loadavg gives it.
std::string LoadAverage() {
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  if (file == nullptr) return "unknown";
  double load = 0;
  const bool read = std::fscanf(file, "%lf", &load) == 1;
  std::fclose(file);
  return read ? fmt::format("{:.1f}", load) : "unknown";
}

// llvmpipe draws with one thread a core unless LP_NUM_THREADS says otherwise.
std::string LlvmpipeThreads() {
  const char* threads = std::getenv("LP_NUM_THREADS");
  return threads != nullptr ? threads : fmt::format("{}, one a core", std::thread::hardware_concurrency());
}

// The profile's time a frame by kind of call, and with --calls its first frame's calls; `what` names its frames.
void PrintProfile(const Profile& profile, const char* what) {
  if (profile.frames == 0) return;
  const double profiled = profile.frames;
  std::vector<std::pair<double, std::string>> kinds;
  double accounted = 0;
  for (const auto& [kind, ms] : profile.ms) {
    kinds.emplace_back(ms / profiled, kind);
    accounted += ms / profiled;
  }
  std::sort(kinds.rbegin(), kinds.rend());
  std::printf("where the time of %s goes, each call bracketed by glFinish (%d frames, %.2f ms a frame):\n", what,
              profile.frames, profile.frames_ms / profiled);
  for (const auto& [ms, kind] : kinds) {
    std::printf("  %6.2f ms  %s (%.1f a frame)\n", ms, kind.c_str(), profile.calls.at(kind) / profiled);
  }
  std::printf("  %6.2f ms  the rest (the game's own work on its thread)\n", profile.frames_ms / profiled - accounted);
  if (g_trace) {
    std::printf("the first profiled frame's calls in order:\n");
    for (const std::string& line : profile.trace) std::printf("%s\n", line.c_str());
  }
}

}  // namespace

// None is inlined: the compiler then sees each pair as the replaced operators it is, not as malloc() and delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
  t_allocations += 1;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

int main(int argc, char** argv) {
  bool multisampled = true;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg(argv[k]);
    if (arg == "--no-msaa") {
      multisampled = false;
    } else if (arg == "--calls") {
      g_trace = true;
    } else if (arg == "--frames" && k + 1 < argc && std::atoi(argv[k + 1]) >= 5) {
      g_timed_frames = g_recorded_frames = std::atoi(argv[++k]);
      g_profiled_frames = g_timed_frames / 5;
    } else {
      std::fprintf(stderr, "usage: %s [--no-msaa] [--calls] [--frames N (5 or more)]\n", argv[0]);
      return 2;
    }
  }
  rex::InitializeGuestRuntime();
  qvr1::bench::ErrorLines errors;
  g_errors = &errors;
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // The frames want no sound: SDL's dummy output plays it on every machine alike, one with no audio device too.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  qvr1::testing::XvfbDisplay display(qvr1::testing::XvfbDisplay::Use::kPrivateServer);
  if (!display.ok()) {
    std::fprintf(stderr, "%s\n", display.error().c_str());
    return 1;
  }
  setenv("DISPLAY", display.display().c_str(), 1);
  g_server = display.server();
  qvr1::testing::ScopedTempDir temp;
  const std::filesystem::path root = temp.path() / "game";
  qvr1::testing::BuildTestGameData(root);
  FLAGS_log_file_storage_() = (temp.path() / "bench.log").string();
  rex::ui::SetMessageBoxHandler([](const std::string& title, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  });
  FLAGS_qvr1_skip_launcher_storage_() = false;
  gpu::GpuSetBackendFactory(&MakeObservedBackend);
  const std::string load_before = LoadAverage();
  qvr1::testing::LogCapture log;
  g_log = &log;
  qvr1::testing::GameTimeAudio audio;
  g_audio = &audio;
  {
    rex::ui::WindowedAppContext context;
    if (!context.ok()) {
      std::fprintf(stderr, "%s\n", context.error().c_str());
      return 1;
    }
    auto app = std::make_unique<Qvr1App>(context);
    app->SetPositionalArguments({root.string()});
    if (!app->OnInitialize()) return 1;
    FLAGS_qvr1_msaa_2x_storage_() = multisampled;
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.scancode = SDL_SCANCODE_RETURN;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);  // Play
    for (int step = 0; step < kStepLimit && g_phase != Phase::kDone; ++step) app->StepFrame();
    const Phase reached = g_phase.exchange(Phase::kDone);
    const bool timed_logged = !g_check_failed && errors.Report("the timed frames", "their times are not what they say");
    app->OnDestroy();
    const std::filesystem::path settings = qvr1::settings::UserSettingsPath();
    std::filesystem::remove(settings);
    std::filesystem::remove(settings.string() + ".bak");
    if (g_check_failed || timed_logged || errors.Report("the program's end", "its run did not end cleanly")) return 1;
    if (reached != Phase::kDone) {
      std::fprintf(stderr, "the demo battle ended before the frames were measured (%zu timed, %d recorded)\n",
                   g_figures.frame_ms.size(), g_figures.recorded_frames);
      return 1;
    }
  }
  gpu::GpuSetBackendFactory({});
  const std::vector<double>& times = g_figures.frame_ms;
  const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t > kFrameBudgetMs; });
  const auto count = static_cast<double>(times.size());
  std::printf("load average %s before the run, %s after it (%u cores); 2x multisampling %s\n", load_before.c_str(),
              LoadAverage().c_str(), std::thread::hardware_concurrency(), multisampled ? "on" : "off");
  std::printf(
      "whole frame, 1280x720 on llvmpipe (%s threads), %zu fight frames: mean %.2f ms, median %.2f ms (the back "
      "end's calls %.2f ms of it), 99th %.2f ms, max %.2f ms, %zd over %.1f ms\n",
      LlvmpipeThreads().c_str(), times.size(), qvr1::bench::Sum(times) / count, qvr1::bench::Percentile(times, 0.5),
      g_figures.frame_backend_ms / count, qvr1::bench::Percentile(times, 0.99), qvr1::bench::Percentile(times, 1.0),
      over, kFrameBudgetMs);
  const qvr1::bench::ThreadTimes& cpu = g_figures.frame_threads;
  std::printf(
      "CPU time a fight frame, every thread (%.2f ms): the game's thread %.2f ms (the back end's calls %.2f ms of it), "
      "llvmpipe's threads %.2f ms, the window's thread (painting and swaps) %.2f ms, the X server %.2f ms, other "
      "threads %.2f ms\n",
      cpu.total() / count, cpu.game / count, g_figures.frame_backend_ms / count, cpu.rasteriser / count,
      cpu.window / count, cpu.server / count, cpu.other / count);
  if (!g_figures.menu_ms.empty()) {
    const double menu_median = qvr1::bench::Percentile(g_figures.menu_ms, 0.5);
    std::printf(
        "the start screen's menu, %zu frames before the demo battle: median %.2f ms (%.1f frames a second, "
        "paced at 60)\n",
        g_figures.menu_ms.size(), menu_median, 1000.0 / menu_median);
  }
  std::printf("heap allocations of the guest thread a fight frame: %.1f, %.1f of them in the back end's calls\n",
              static_cast<double>(g_figures.frame_allocations) / count,
              static_cast<double>(g_figures.backend_allocations) / count);
  PrintProfile(g_figures.fight_profile, "a fight frame");
  PrintProfile(g_figures.menu_profile, "a frame of the start screen's menu");
  const double frames = g_figures.recorded_frames;
  const auto per_frame = [&](qvr1::bench::RecordedDraw::Kind kind) {
    const auto found = g_figures.calls.find(kind);
    return found == g_figures.calls.end() ? 0.0 : static_cast<double>(found->second) / frames;
  };
  using Kind = qvr1::bench::RecordedDraw::Kind;
  std::printf(
      "issuing a recorded fight frame, its draws, clears, resolves and present (%d frames; a frame: %.1f draws of "
      "user vertices, %.1f indexed, %.1f clears, %.1f resolves, %.1f present; %.1f GL calls the plain loop "
      "issues): %s\n",
      g_figures.recorded_frames, per_frame(Kind::kVertices), per_frame(Kind::kIndexed),
      per_frame(Kind::kClear) + per_frame(Kind::kClearColourTarget), per_frame(Kind::kResolve),
      per_frame(Kind::kFinishFrame), static_cast<double>(g_figures.plain_calls) / frames,
      qvr1::bench::IssuingComparison(g_figures.backend_ms, g_figures.plain_ms, "the frames'").c_str());
  return 0;
}
