// The save dialog's two texture sets as the test game data shows them (files
// 1328 and 2572, written by tests/support/shared_screens/shared_screen_files.cc): each
// texture is one image of the dialog, sized to what the dialog draws. Set A's
// images 0 to 41 are messages (drawn at their own size centred in the window:
// a message the dialog shows on the window's framed plate) but image 38, the two
// answers of its choice panel, the first in the upper row. Set B's images are
// messages 100 and up (drawn at 424 x 70: a message the dialog shows on a framed
// plate of its own); its images 9 and 10 are the sign-in prompt's two lines (drawn
// at 400 x 66): a gold rule above the answers, and the two answers, the first in
// the upper row. Every message the dialog shows has its text, on one or two
// lines (set B's image 7 is the start screen's notice after a sign-in change, its
// text alone); an image the dialog never shows holds its message number.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

std::vector<uint8_t> DialogSetAPackage();
std::vector<uint8_t> DialogSetBPackage();

}  // namespace qvr1::testing
