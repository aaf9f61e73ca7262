// The round's end calls as the HUD's sprite sheet and shape file hold them:
// a gold caption in the picture's upper part, above the result view's
// fighter, for each call from the knock-out to the goal (the perfect's caption
// above the knock-out's, which it plays with), and the dark band behind the
// winner's and the loser's captions.
// The result phase's calls stay up for the whole phase, the decided phase's
// for two seconds.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {

// The sheet's image of the first caption; the captions and the band follow it.
inline constexpr int32_t kRoundCallFirstImage = 75;

// Appends the captions and the band to the sheet, from kRoundCallFirstImage on.
void PutRoundCallPictures(std::vector<PackageTexture>& sheet);
// The letters of an end call's caption as its picture (512 by 80, centred at (480, 110) of the layout) holds them.
Canvas RoundCallCaptionLetters(std::string_view caption);
// Makes the end calls' shape entries show their pictures of `sheet`.
void PlaceRoundCalls(std::vector<SheetImagePlan>& plans, const std::vector<PackageTexture>& sheet);

}  // namespace qvr1::testing
