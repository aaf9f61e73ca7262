#include "tests/support/battle/round_call_pictures.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "game/battle/control/constants.h"
#include "game/battle/events/banner_constants.h"
#include "tests/support/art/screen_art.h"

namespace qvr1::testing {
namespace {

namespace rcb = banner_constants;

// The captions of the calls from the round's start (call 0, event 7) to the goal (call 10, event 17). The
// winner's call shows over either side's win, the computer's as the player's, so it names no one.
constexpr std::string_view kRoundCallCaptions[] = {
    "READY", "FIGHT!", "K.O.", "DOUBLE K.O.", "PERFECT", "TIME OVER", "DECISION", "WINNER", "YOU LOSE", "DRAW", "GOAL"};
constexpr int32_t kRoundCalls = static_cast<int32_t>(std::size(kRoundCallCaptions));
static_assert(kRoundCalls == rcb::kRoundCalls);
// The start's calls (the ready call and the fight's) share the band behind their captions, as do the winner's and
// the loser's, whose list holds the band second; the perfect call plays its caption above the knock-out's.
constexpr int32_t kRoundCallReady = 0, kRoundCallFight = 1, kRoundCallPerfect = 4, kRoundCallWinner = 7;
static_assert(rcb::kRoundCallLists[kRoundCallReady].entries[1] == rcb::kRoundCallLists[kRoundCallFight].entries[1]);
constexpr int32_t kRoundCallBandImage = kRoundCallFirstImage + kRoundCalls;
// The ready call stands for most of the ready phase and ends before the fight's call takes its place; the fight's
// call is gone within a second of the fight. The result phase's calls (winner, loser, draw) stay up for the
// phase's length; the decided phase's calls end before its shortest length, gone before the result's call takes
// their place on the 960 x 448 layout.
constexpr int32_t kRoundCallReadyFrames = static_cast<int32_t>(kReadyEndTime) - 10;
constexpr int32_t kRoundCallFightFrames = 40;
constexpr int32_t kRoundCallFirstResult = 7, kRoundCallLastResult = 9;
constexpr int32_t kRoundCallResultFrames = static_cast<int32_t>(kResultEndTime);
constexpr int32_t kRoundCallDecidedFrames = static_cast<int32_t>(kShortPhaseTime) - 10;
constexpr float kRoundCallCentreX = 480.0f;
constexpr float kRoundCallCaptionY = 110.0f;
constexpr float kRoundCallPerfectY = 46.0f;
constexpr int kRoundCallCaptionWidth = 512, kRoundCallCaptionHeight = 80;
constexpr int kRoundCallBandWidth = 960, kRoundCallBandHeight = 96;

PackageTexture RoundCallBand() {
  Canvas band(kRoundCallBandWidth, kRoundCallBandHeight);
  band.Gradient(0, 0, kRoundCallBandWidth, kRoundCallBandHeight, Rgba{10, 10, 30, 190}, Rgba{30, 20, 50, 190})
      .Frame(0, 0, kRoundCallBandWidth, kRoundCallBandHeight, 2, kArtGold);
  return PictureTexture(band);
}

int32_t RoundCallFrames(int32_t call) {
  if (call == kRoundCallReady) return kRoundCallReadyFrames;
  if (call == kRoundCallFight) return kRoundCallFightFrames;
  if (call >= kRoundCallFirstResult && call <= kRoundCallLastResult) return kRoundCallResultFrames;
  return kRoundCallDecidedFrames;
}

}  // namespace

Canvas RoundCallCaptionLetters(std::string_view caption) {
  Canvas letters(kRoundCallCaptionWidth, kRoundCallCaptionHeight, Rgba{0, 0, 0, 0});
  return letters.Text(caption, kRoundCallCaptionWidth / 2.0f, kRoundCallCaptionHeight / 2.0f, 60, kArtGold);
}

void PutRoundCallPictures(std::vector<PackageTexture>& sheet) {
  if (sheet.size() != static_cast<size_t>(kRoundCallFirstImage))
    throw std::runtime_error("the round calls' pictures must follow the HUD sheet's other images");
  for (const std::string_view text : kRoundCallCaptions) sheet.push_back(PictureTexture(RoundCallCaptionLetters(text)));
  sheet.push_back(RoundCallBand());
}

void PlaceRoundCalls(std::vector<SheetImagePlan>& plans, const std::vector<PackageTexture>& sheet) {
  for (int32_t call = 0; call < kRoundCalls; ++call) {
    const float y = call == kRoundCallPerfect ? kRoundCallPerfectY : kRoundCallCaptionY;
    plans.at(static_cast<size_t>(rcb::kRoundCallLists[call].entries[0])) =
        PlacedPicture(RoundCallFrames(call), {kRoundCallFirstImage + call, kRoundCallCentreX, y, 0.0f}, sheet);
  }
  plans.at(static_cast<size_t>(rcb::kRoundCallLists[kRoundCallReady].entries[1])) =
      PlacedPicture(kRoundCallReadyFrames, {kRoundCallBandImage, kRoundCallCentreX, kRoundCallCaptionY, 0.0f}, sheet);
  plans.at(static_cast<size_t>(rcb::kRoundCallLists[kRoundCallWinner].entries[1])) =
      PlacedPicture(kRoundCallResultFrames, {kRoundCallBandImage, kRoundCallCentreX, kRoundCallCaptionY, 0.0f}, sheet);
}

}  // namespace qvr1::testing
