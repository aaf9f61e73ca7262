// The event scenes of the test game data: the bank file the start-up chain's
// demo event loads, the banks of other event scenes made the same way, the
// title cards they show (one texture package, pictures drawn by code), and the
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
// The archive entry of the event scenes' title cards: a texture package whose
// texture n is the card of EventCard n.
inline constexpr int32_t kEventCardsFile = 526;

// The title card an event scene shows: a framed panel with the scene's name
// and a line under it, centred on the screen.
enum class EventCard : int16_t {
  kDemo,
  kMode1Opening,
  kMode1Chapter,
  kMode1Show,
  kMode5Series,
  kCatalogueDraw,  // the catalogue's draw scene, before the skills it offers
  kCatalogueKept,  // its closing scene, once the skill taken is saved
  kCount
};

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
// prepared while another still runs loads and starts long before that), forks
// the thread that shows the scene's `card` (it loads the cards' package as
// picture 0, picks the card's texture, centres it on the screen and draws it
// every frame until the event's cover is over), then signals the flow (the event is up),
// uncovers the screen with the transition of the current type, gives
// the `award` when there is one, sets the scene a retry of the battle it
// queues posts (`retry`, when given: scene -1 fights the battle again where it
// stands), pushes `queued` onto the flow's scene queue
// in order (the first is posted at once, the others as the scenes before them
// end), waits kDemoEventFrames frames, starts the flow's cover transition of
// the current type and then waits for good.
std::vector<uint8_t> EventSceneBankFile(EventCard card, std::span<const QueuedScene> queued,
                                        std::optional<EventAward> award = std::nullopt,
                                        std::optional<QueuedScene> retry = std::nullopt);
// The demo event's bank: an event scene that queues nothing.
std::vector<uint8_t> DemoEventBankFile();

// How a card scene ends once its card is gone: its context waits for good (the screen that started it stops it),
// or it covers the screen with the transition of the current type and then ends its context.
enum class CardSceneEnd { kWaits, kCoversAndEnds };
// The bank of a scene that a screen plays on itself, outside the flow (the catalogue's draw scene and its closing
// scene): script 0 shows the `card` as an event scene does, uncovers the screen with the transition of the
// current type, and after `frames` frames ends as `end` says, the card taken away.
std::vector<uint8_t> CardSceneBankFile(EventCard card, int16_t frames, CardSceneEnd end);

// The image words that lead the demo event to its bank and give extension set
// 0 the flow's commands (the signal, the cover, the scene's wait, the scene
// queue, the counter, the unlock and the retry's scene); and those words with the commands that
// show and place the title cards and uncover and cover the screen.
std::vector<ImageWord> EventFlowCommandWords();
std::vector<ImageWord> DemoEventImageWords();

// Puts the bank at its entry (the vector grows as needed).
void PutDemoEventFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the title cards' package at its entry (the vector grows as needed).
void PutEventCardFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
