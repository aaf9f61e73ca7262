// The event scenes of the test game data: the bank file the start-up chain's
// demo event loads, the banks of other event scenes made the same way, and the
// image words that lead the demo event to its bank (the bank file of game
// mode 0's event scene 0) and give extension set 0 the commands their scripts
// call.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The archive entry of the demo event's bank.
inline constexpr int32_t kDemoEventBankFile = 7;
// Frames the demo event runs between its flow signal and its cover transition.
inline constexpr int16_t kDemoEventFrames = 30;

// A scene an event scene queues for the flow: the scene request and its argument.
struct QueuedScene {
  int16_t scene;
  int16_t argument;
};

// What an event scene gives the player, as a story chapter does: points added
// to the progress data's counter and a fighter unlocked.
struct EventAward {
  int16_t points;
  int16_t fighter;
};

// An event scene's bank: script 0 waits until the flow hands the screen over
// to it (the flow ends the scene's load slot when it starts the event; a scene
// prepared while another still runs loads and starts long before that), then
// signals the flow (the event is up), gives the `award` when there is one,
// pushes `queued` onto the flow's scene queue in order (the first is posted at once, the others as the scenes
// before them end), waits kDemoEventFrames frames, starts the flow's cover
// transition of the current type and then waits for good.
std::vector<uint8_t> EventSceneBankFile(std::span<const QueuedScene> queued,
                                        std::optional<EventAward> award = std::nullopt);
// The demo event's bank: an event scene that queues nothing.
std::vector<uint8_t> DemoEventBankFile();

std::vector<ImageWord> DemoEventImageWords();

// Puts the bank at its entry (the vector grows as needed).
void PutDemoEventFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
