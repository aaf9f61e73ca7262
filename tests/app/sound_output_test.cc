// The program's sound output on the test game data, as a person hears it:
// SDL's disk audio driver records what the program plays (the device's 32-bit
// float stereo frames at the program's rate, written at the pace of real time)
// while a key walk goes from the boot through the start screen and its demo
// battle into the top menu. Each scene's log line is matched to the frames
// recorded when it came, and each sound the scene plays is looked for in the
// scene's stretch of the recording by its frequency: the streams' tunes by
// their key notes, the fighters' turns by their bank's tones, which no scene
// before the battle plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "game/battle/state/constants.h"
#include "game/frontend/screen_k/constants.h"
#include "game/frontend/start_screen/constants.h"
#include "rex/audio/audio_system.h"
#include "tests/app/hung_test_deadline.h"
#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"
#include "tests/support/demo_battle_sound_stage_files.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/stream_tunes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qvr1::testing::WalkStep;

constexpr int kRate = rex::audio::AudioSystem::kSampleRate;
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
// How long the top menu's music is recorded past its menu's line.
constexpr size_t kLastSceneFrames = 3 * kRate;

// The frames the disk driver has written so far.
size_t RecordedFrames(const fs::path& recording) {
  std::error_code missing;
  const uintmax_t bytes = fs::file_size(recording, missing);
  return missing ? 0 : static_cast<size_t>(bytes) / kFrameBytes;
}

// The recording as one channel (the mean of the two).
std::vector<float> ReadMono(const fs::path& recording) {
  std::ifstream file(recording, std::ios::binary);
  std::vector<float> stereo(RecordedFrames(recording) * 2);
  file.read(reinterpret_cast<char*>(stereo.data()), static_cast<std::streamsize>(stereo.size() * sizeof(float)));
  std::vector<float> mono(stereo.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  return mono;
}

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

// A sound expected (or, with `heard` false, not expected) in the stretch of
// the recording from one scene's line to another's (the end of the recording
// for none), each end moved by its seconds (earlier when negative): one of its
// frequencies heard (or none of them).
struct ExpectedSound {
  std::string what;
  std::vector<double> hz;
  std::string from_line;
  std::string to_line;
  bool heard = true;
  double from_shift = 0.0;
  double to_shift = 0.0;
};

// The battle's music cue of the round's fight.
constexpr int32_t kFightCue = 1;

constexpr const char* kIntroLine = "start screen: SceneAIntroState";
constexpr const char* kBattleLine = "scene flow: FlowDemoBattleWait";
constexpr const char* kFightLine = "battle: round phase fight";
constexpr const char* kKnockoutLine = "battle: round phase decided";
// The stretch around the knockout's line that holds the knocking attack's
// swing: its tone plays a few frames before its hit lands, which decides the
// round, and the recording runs on past the line as the walk reads it.
constexpr double kBeforeKnockout = -4.0;
constexpr double kAfterKnockout = 1.0;
constexpr const char* kBattleEndLine = "scene flow: FlowDemoBattleEnd";
constexpr const char* kTitleMenuLine = "start screen: SceneAMenuState";
constexpr const char* kTopMenuLine = "screen: ScreenKStart";

std::vector<WalkStep> Steps() {
  // The start screen's intro comes after the boot, the first screen and a
  // demo event; with no key pressed the start screen plays its demo battle,
  // then comes back to wait for START, and the route into the top menu goes on.
  // The start screen's wait (900 frames) and the demo battle (1,900) run at a
  // tenth of their pace on a machine the whole suite keeps busy.
  std::vector<WalkStep> steps = {
      {"the start screen's intro", {}, kIntroLine, 300s}, {"the demo battle starts", {}, kBattleLine, 600s},
      {"its fight begins", {}, kFightLine, 120s},         {"an attack knocks a fighter out", {}, kKnockoutLine, 600s},
      {"the demo battle ends", {}, kBattleEndLine, 600s},
  };
  const std::vector<WalkStep> route = qvr1::testing::WalkToTheTopMenu();
  steps.insert(steps.end(), route.begin(), route.end());
  return steps;
}

std::vector<ExpectedSound> ExpectedSounds() {
  namespace ss = start_screen;
  const auto tune = [](uint32_t entry) { return qvr1::testing::StreamTuneKeyHz(static_cast<int32_t>(entry)); };
  std::vector<ExpectedSound> sounds = {
      {"the start screen's intro music", {tune(ss::kIntroMusic)}, kIntroLine, kBattleLine},
      {"the start screen's title music", {tune(ss::kTitleMusic)}, kTitleMenuLine, kTopMenuLine},
      {"the start screen menu's voice", {tune(ss::kMenuVoice)}, kTitleMenuLine, kTopMenuLine},
      {"the demo battle's fight cue",
       {tune(static_cast<uint32_t>(BattleMusicCueOf(kFightCue).entries[0]))},
       kFightLine,
       kBattleEndLine},
      {"the top menu's intro music", {tune(screen_k::kIntroStream)}, kTopMenuLine, ""},
  };
  // The demo's fighters turn towards each other (tones 0 and 3 of their bank);
  // no scene before the battle plays any of the bank's tones.
  for (const int32_t tone : {0, 3}) {
    sounds.push_back({"the fighters' turn's tone " + std::to_string(tone) + " in the demo battle",
                      {qvr1::testing::kDemoFighterToneHz[tone]},
                      kFightLine,
                      kBattleEndLine});
  }
  // Each of the computer's three attacks plays one of tones 1 to 3 as it
  // swings: the one that knocked out, whichever the computer chose, is heard
  // just before the knockout.
  const double* attack_tones = qvr1::testing::kDemoFighterToneHz;
  sounds.push_back({"the knocking attack's tone (one of tones 1 to 3)",
                    {attack_tones[1], attack_tones[2], attack_tones[3]},
                    kKnockoutLine,
                    kKnockoutLine,
                    true,
                    kBeforeKnockout,
                    kAfterKnockout});
  for (int32_t tone = 0; tone < qvr1::testing::kDemoBattleBankSounds; ++tone) {
    sounds.push_back({"the fighters' tone " + std::to_string(tone) + " before the battle",
                      {qvr1::testing::kDemoFighterToneHz[tone]},
                      "",
                      kBattleLine,
                      false});
  }
  return sounds;
}

TEST(SoundOutputTest, EachSceneIsHeardWithItsStreamsAndTheFightersTones) {
  qvr1::testing::ScopedTempDir folder;
  const fs::path recording = folder.path() / "output.f32";
  // The program inherits the test's environment.
  ASSERT_EQ(setenv("SDL_AUDIODRIVER", "disk", 1), 0);
  ASSERT_EQ(setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1), 0);
  qvr1::testing::KeyWalk walk;
  // The frames recorded when each step's line came.
  std::map<std::string, size_t> marks;
  for (const WalkStep& step : Steps()) {
    ASSERT_TRUE(walk.Walk(std::span(&step, 1)));
    marks.emplace(step.line, RecordedFrames(recording));
  }
  const size_t end = marks.at(qvr1::testing::WalkToTheTopMenu().back().line) + kLastSceneFrames;
  for (const auto deadline = qvr1::testing::HungTestDeadline();
       RecordedFrames(recording) < end && std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(50ms);  // the driver writes a buffer every few milliseconds
  }
  walk.End();
  const std::vector<float> mono = ReadMono(recording);
  ASSERT_GE(mono.size(), end) << "the disk driver recorded too little";

  // A mark moved by seconds, kept inside the recording.
  const auto shifted = [&](size_t mark, double seconds) {
    const double frame = static_cast<double>(mark) + seconds * kRate;
    return static_cast<size_t>(std::clamp(frame, 0.0, static_cast<double>(mono.size())));
  };
  for (const ExpectedSound& sound : ExpectedSounds()) {
    const size_t from = shifted(sound.from_line.empty() ? 0 : marks.at(sound.from_line), sound.from_shift);
    const size_t to = shifted(sound.to_line.empty() ? mono.size() : marks.at(sound.to_line), sound.to_shift);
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
