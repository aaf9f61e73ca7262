#include "tests/app/sound_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <thread>
#include <utility>

#include "rex/audio/audio_system.h"
#include "tests/app/hung_test_deadline.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace qvr1::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr size_t kRate = rex::audio::AudioSystem::kSampleRate;
constexpr size_t kFrameBytes = sizeof(float) * rex::audio::AudioSystem::kChannels;
// Windows of a tenth of a second, a twentieth apart: each note of a tune (a
// fifth of a second) and each tone of a bank (a quarter) fills one whole, and
// a note a semitone away from the one looked for leaks little into it.
constexpr size_t kWindowFrames = kRate / 10;
constexpr size_t kHopFrames = kRate / 20;
// A sound is heard in a window holding this share of the window's energy at
// its frequency (a tone alone holds all of it), in two windows at least.
constexpr double kHeardShare = 0.3;
constexpr int kHeardWindows = 2;
// How long the last step's scene is recorded past its line.
constexpr size_t kLastSceneFrames = 3 * kRate;

// The share of the window's energy at `hz` (Goertzel's filter): 1 for a tone
// of that frequency alone, about 0 when it is missing; 0 for silence.
double ShareAt(std::span<const float> window, double hz) {
  const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kRate);
  double previous = 0.0;
  double before = 0.0;
  double energy = 0.0;
  for (const float sample : window) {
    const double next = sample + coefficient * previous - before;
    before = previous;
    previous = next;
    energy += double{sample} * sample;
  }
  if (energy == 0.0) return 0.0;
  const double power = previous * previous + before * before - coefficient * previous * before;
  return 2.0 * power / (static_cast<double>(window.size()) * energy);
}

struct Hearing {
  int windows = 0;          // the windows the sound is heard in
  double strongest = 0.0;   // its largest share
  double strongest_at = 0;  // where, in seconds of the recording
};
Hearing Hear(const std::vector<float>& mono, double hz, size_t from, size_t to) {
  Hearing hearing;
  for (size_t at = from; at + kWindowFrames <= std::min(to, mono.size()); at += kHopFrames) {
    const double share = ShareAt(std::span(mono).subspan(at, kWindowFrames), hz);
    if (share >= kHeardShare) ++hearing.windows;
    if (share > hearing.strongest) {
      hearing.strongest = share;
      hearing.strongest_at = static_cast<double>(at) / kRate;
    }
  }
  return hearing;
}

// The disk driver's recording: every program started once it is made (they
// inherit the test's environment) sends its sound to the file.
class SoundRecording {
 public:
  explicit SoundRecording(fs::path file);
  // The frames the driver has written so far.
  size_t Frames() const;
  // Waits until `frames` are recorded or the test's limit passes.
  void WaitFor(size_t frames) const;
  std::vector<float> Mono() const;  // the mean of the two channels

 private:
  fs::path file_;
};

SoundRecording::SoundRecording(fs::path file) : file_(std::move(file)) {
  EXPECT_EQ(setenv("SDL_AUDIODRIVER", "disk", 1), 0);
  EXPECT_EQ(setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1), 0);
}

size_t SoundRecording::Frames() const {
  std::error_code missing;
  const uintmax_t bytes = fs::file_size(file_, missing);
  return missing ? 0 : static_cast<size_t>(bytes) / kFrameBytes;
}

void SoundRecording::WaitFor(size_t frames) const {
  for (const auto deadline = HungTestDeadline(); Frames() < frames && std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(50ms);  // the driver writes a buffer every few milliseconds
  }
}

std::vector<float> SoundRecording::Mono() const {
  std::ifstream file(file_, std::ios::binary);
  std::vector<float> stereo(Frames() * 2);
  file.read(reinterpret_cast<char*>(stereo.data()), static_cast<std::streamsize>(stereo.size() * sizeof(float)));
  std::vector<float> mono(stereo.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  return mono;
}

void ExpectSounds(const std::vector<float>& mono, const std::map<std::string, size_t>& marks,
                  std::span<const ExpectedSound> sounds) {
  // A mark moved by seconds, kept inside the recording.
  const auto shifted = [&](size_t mark, double seconds) {
    const double frame = static_cast<double>(mark) + seconds * kRate;
    return static_cast<size_t>(std::clamp(frame, 0.0, static_cast<double>(mono.size())));
  };
  for (const ExpectedSound& sound : sounds) {
    const size_t from = shifted(sound.from_mark.empty() ? 0 : marks.at(sound.from_mark), sound.from_shift);
    const size_t to = shifted(sound.to_mark.empty() ? mono.size() : marks.at(sound.to_mark), sound.to_shift);
    // Of its frequencies, the one heard in the most windows.
    double hz = sound.hz.front();
    Hearing hearing = Hear(mono, hz, from, to);
    for (const double other : std::span(sound.hz).subspan(1)) {
      const Hearing heard = Hear(mono, other, from, to);
      if (heard.windows <= hearing.windows) continue;
      hearing = heard;
      hz = other;
    }
    const std::string where = "between " + std::to_string(static_cast<double>(from) / kRate) + " s and " +
                              std::to_string(static_cast<double>(to) / kRate) + " s of the recording";
    const std::string strongest = "its strongest share " + std::to_string(hearing.strongest) + " at " +
                                  std::to_string(hearing.strongest_at) + " s";
    if (sound.heard) {
      EXPECT_GE(hearing.windows, kHeardWindows)
          << sound.what << " (" << hz << " Hz) is not heard " << where << "; " << strongest;
    } else {
      EXPECT_EQ(hearing.windows, 0) << sound.what << " (" << hz << " Hz) is heard " << where << "; " << strongest;
    }
  }
}

}  // namespace

void WalkAndHear(std::span<const WalkStep> steps, std::string WalkStep::*mark, std::span<const ExpectedSound> sounds) {
  ScopedTempDir folder;
  const SoundRecording recording(folder.path() / "output.f32");
  KeyWalk walk;
  std::map<std::string, size_t> marks;
  for (const WalkStep& step : steps) {
    ASSERT_TRUE(walk.Walk(std::span(&step, 1)));
    marks.emplace(step.*mark, recording.Frames());
  }
  const size_t end = recording.Frames() + kLastSceneFrames;
  recording.WaitFor(end);
  walk.End();
  const std::vector<float> mono = recording.Mono();
  ASSERT_GE(mono.size(), end) << "the disk driver recorded too little";
  ExpectSounds(mono, marks, sounds);
}

}  // namespace qvr1::testing
