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

// The calls from the knock-out (call 2, event 9) to the goal (call 10, event 17) and their captions.
constexpr int32_t kRoundCallFirstEnd = 2;
// The winner's call shows over either side's win, the computer's as the player's, so it names no one.
constexpr std::string_view kRoundCallCaptions[] = {"K.O.",   "DOUBLE K.O.", "PERFECT", "TIME OVER", "DECISION",
                                                   "WINNER", "YOU LOSE",    "DRAW",    "GOAL"};
constexpr int32_t kRoundEndCalls = static_cast<int32_t>(std::size(kRoundCallCaptions));
static_assert(kRoundCallFirstEnd + kRoundEndCalls == rcb::kRoundCalls);
// The perfect call plays its caption above the knock-out's; the winner's and loser's calls their band.
constexpr int32_t kRoundCallPerfect = 4;
constexpr int32_t kRoundCallWinner = 7;
constexpr int32_t kRoundCallBandImage = kRoundCallFirstImage + kRoundEndCalls;
// The result phase's calls (winner, loser, draw) stay up for the phase's length; the decided phase's
// calls end before its shortest length, gone before the result's call takes their place on the 960 x
// 448 layout.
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
  for (int32_t i = 0; i < kRoundEndCalls; ++i) {
    const int32_t call = kRoundCallFirstEnd + i;
    const float y = call == kRoundCallPerfect ? kRoundCallPerfectY : kRoundCallCaptionY;
    const bool result = call >= kRoundCallFirstResult && call <= kRoundCallLastResult;
    plans.at(static_cast<size_t>(rcb::kRoundCallLists[call].entries[0])) =
        PlacedPicture(result ? kRoundCallResultFrames : kRoundCallDecidedFrames,
                      {kRoundCallFirstImage + i, kRoundCallCentreX, y, 0.0f}, sheet);
  }
  plans.at(static_cast<size_t>(rcb::kRoundCallLists[kRoundCallWinner].entries[1])) =
      PlacedPicture(kRoundCallResultFrames, {kRoundCallBandImage, kRoundCallCentreX, kRoundCallCaptionY, 0.0f}, sheet);
}

}  // namespace qvr1::testing
