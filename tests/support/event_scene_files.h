// The demo event of the test game data: the bank file the start-up chain's
// event scene loads, and the image words that lead the event scene to it
// (the bank file of game mode 0's event scene 0) and give extension set 0 the
// two commands its script calls.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/script_image_tables.h"

namespace qvr1::testing {

// The archive entry of the demo event's bank.
inline constexpr int32_t kDemoEventBankFile = 7;
// Frames the demo event runs between its flow signal and its cover transition.
inline constexpr int16_t kDemoEventFrames = 30;

// The bank: script 0 waits until the flow hands the screen over to it (the
// flow ends the scene's load slot when it starts the event; a scene prepared
// while the start screen still runs loads and starts long before that), then
// signals the flow (the event is up), waits kDemoEventFrames frames, starts the
// flow's cover transition of the current type and then waits for good.
std::vector<uint8_t> DemoEventBankFile();

std::vector<ImageWord> DemoEventImageWords();

// Puts the bank at its entry (the vector grows as needed).
void PutDemoEventFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
