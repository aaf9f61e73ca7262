// The program's sound output on the test game data, as a person hears it
// (sound_recording.h), while a key walk goes from the boot through the start
// screen and its demo battle into the top menu: the streams' tunes are found
// by their key notes, the fighters' turns by their bank's tones, which no
// scene before the battle plays.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/battle/state/constants.h"
#include "game/frontend/screen_k/constants.h"
#include "game/frontend/start_screen/constants.h"
#include "tests/app/sound_recording.h"
#include "tests/app/walk_routes.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"
#include "tests/support/files/stream_tunes.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::ExpectedSound;
using qvr1::testing::WalkStep;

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
       {tune(static_cast<uint32_t>(BattleMusicCueOf(qvr1::testing::kFightMusicCue).entries[0]))},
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
  qvr1::testing::WalkAndHear(Steps(), &WalkStep::line, ExpectedSounds());
}

}  // namespace
