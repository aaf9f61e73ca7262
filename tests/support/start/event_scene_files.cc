#include "tests/support/start/event_scene_files.h"

#include <array>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "game/script/engine/constants.h"
#include "game/script/scenes/scene_tables.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/script_assembler.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

// Extension set 0's table of groups and its group 0, in free words beside the set table.
constexpr uint32_t kEventSetGroups = 0x82309DC8;
constexpr uint32_t kEventGroup0 = 0x82309E00;
constexpr int16_t kFlowSignalCommand = 0;      // stop all audio next frame; signals the flow
constexpr int16_t kFlowCoverCommand = 1;       // the flow's cover transition of word 0's type
constexpr int16_t kSceneDoneWaitCommand = 2;   // waits until the flow has ended the scene's load slot
constexpr int16_t kSceneQueuePushCommand = 3;  // queues word 1's scene with word 0's argument
constexpr int16_t kCounterApplyCommand = 4;    // word 1's operation on the counter with word 0's value
constexpr int16_t kUnlockSetCommand = 5;       // unlocks word 0's fighter
constexpr int16_t kLoadPictureCommand = 6;     // loads file word 0 as picture word 2 of the context
constexpr int16_t kPictureImageCommand = 7;    // picture word 2 shows texture word 1 (word 0 its parameter)
constexpr int16_t kPictureFlagsCommand = 8;    // picture word 1's flags are word 0
constexpr int16_t kPicturePlaceCommand = 11;   // picture word 3's anchor is (word 2, word 1) at depth word 0
constexpr int16_t kPictureObjectCommand = 9;   // the thread draws picture word 1 every frame while word 0 is 1
constexpr int16_t kUncoverCommand = 10;     // uncovers the screen from full cover with the transition of word 0's type
constexpr int16_t kRetrySceneCommand = 12;  // a retried battle posts word 1's scene with word 0's argument
constexpr int16_t kCoverCommand = 13;       // covers the screen with the transition of word 0's type
constexpr uint32_t kStopAllAudioNextEntry = 0x82154688;
constexpr uint32_t kFlowTransitionCoverEntry = 0x82150A38;
constexpr uint32_t kSceneDoneWaitEntry = 0x821546C8;
constexpr uint32_t kSceneQueuePushEntry = 0x82150918;
constexpr uint32_t kCounterApplyEntry = 0x82150CB0;
constexpr uint32_t kUnlockSetEntry = 0x82150DB0;
constexpr uint32_t kLoadPictureEntry = 0x82155FE8;
constexpr uint32_t kPictureImageEntry = 0x8214DF08;
constexpr uint32_t kPictureFlagsEntry = 0x8214E2E0;
constexpr uint32_t kPictureObjectEntry = 0x82155808;
constexpr uint32_t kUncoverEntry = 0x82150B60;
constexpr uint32_t kPicturePlaceEntry = 0x8214E210;
constexpr uint32_t kRetrySceneEntry = 0x82150948;
constexpr uint32_t kCoverEntry = 0x821509D0;
constexpr int16_t kCounterAdd = 1;
constexpr int8_t kCurrentTransitionType = -1;
// The card is picture 0, centred on both axes on its anchor, the middle of
// the 960 x 448 layout the screens' pictures stand on.
constexpr int16_t kCardPicture = 0;
constexpr int16_t kCardCentred = 0x03;
constexpr float kCardX = 480.0f, kCardY = 224.0f, kCardZ = 0.0f;
// Frames the event's cover takes at the most (a transition covers in 16).
constexpr int16_t kCardCoverFrames = 32;
constexpr int16_t kIdleFrames = 30000;

// Pushes the words in order (the last becomes word 0), runs the command and pops them again.
void Command(ScriptAssembler& code, int16_t command, std::initializer_list<ScriptOperand> words) {
  for (const ScriptOperand& word : words) code.Op("ScriptOpPush", {word});
  code.Op("ScriptOpCommand", {I16(command)});
  for (size_t i = 0; i < words.size(); ++i) code.Op("ScriptOpPop", {R(1)});
}

// Waits for good from here.
void Idle(ScriptAssembler& code) {
  const auto idle = static_cast<int16_t>(code.Here());
  code.Op("ScriptOpWait", {I16(kIdleFrames)}).Op("ScriptOpJump", {I16(idle)});
}

struct CardText {
  std::string_view title;
  std::string_view line;
};
constexpr std::array<CardText, static_cast<size_t>(EventCard::kCount)> kCardTexts = {{
    {"EVENT SCENE", "A DEMO EVENT"},
    {"CHAPTER 1", "THE JOURNEY BEGINS"},
    {"A NEW ALLY", "5000 POINTS - FIGHTER 21 JOINS"},  // the follow-up event, before the chapter's fight
    {"CHAPTER 2", "THE STORY SO FAR"},
    {"THE SERIES", "THE POINTS ARE COUNTED"},
    {"THE DRAW", "A NEW SKILL IS ON ITS WAY"},
    {"THE DRAW", "THE NEW SKILL IS YOURS"},
}};
constexpr int kCardWidth = 480, kCardHeight = 200;

PackageTexture CardPicture(const CardText& text) {
  Canvas card(kCardWidth, kCardHeight);
  card.Gradient(0, 0, kCardWidth, kCardHeight, Rgba{34, 40, 96, 255}, Rgba{70, 24, 80, 255})
      .Frame(0, 0, kCardWidth, kCardHeight, 4, kArtGold)
      .Frame(12, 12, kCardWidth - 24, kCardHeight - 24, 1, kArtGold)
      .Text(text.title, kCardWidth / 2.0f, 82.0f, 40, kArtGold)
      .Text(text.line, kCardWidth / 2.0f, 140.0f, 20, kArtWhite);
  return PictureTexture(card);
}

}  // namespace

// Loads the cards' package, picks the card's texture, centres it on the screen and draws it every frame from here.
void ShowCard(ScriptAssembler& code, EventCard card) {
  constexpr int16_t kUnread = 0;
  Command(code, kLoadPictureCommand, {I16(kCardPicture), I16(kUnread), I16(static_cast<int16_t>(kEventCardsFile))});
  Command(code, kPictureImageCommand, {I16(kCardPicture), I16(static_cast<int16_t>(card)), I16(0)});
  Command(code, kPictureFlagsCommand, {I16(kCardPicture), I16(kCardCentred)});
  Command(code, kPicturePlaceCommand, {I16(kCardPicture), F32(kCardX), F32(kCardY), F32(kCardZ)});
  Command(code, kPictureObjectCommand, {I16(kCardPicture), I16(1)});
}

void HideCard(ScriptAssembler& code) { Command(code, kPictureObjectCommand, {I16(kCardPicture), I16(0)}); }

// Starts the transition of the current type: `command` covers or uncovers.
void CurrentTransition(ScriptAssembler& code, int16_t command) {
  code.Op("ScriptOpPush", {I8(kCurrentTransitionType)}).Op("ScriptOpCommand", {I16(command)});
  code.Op("ScriptOpPop", {R(1)});
}

std::vector<uint8_t> EventSceneBankFile(EventCard card, std::span<const QueuedScene> queued,
                                        std::optional<EventAward> award, std::optional<QueuedScene> retry) {
  ScriptAssembler code;
  // The card's thread, which script 0 forks: it starts the code.
  constexpr int16_t kCardThread = 0;
  ShowCard(code, card);
  // The card goes once the event's cover is over: the screen the flow starts next (which may
  // come while the event still runs) shows alone.
  code.Op("ScriptOpWait", {I16(kDemoEventFrames + kCardCoverFrames)});
  HideCard(code);
  Idle(code);
  const uint32_t script = code.Here();
  code.Op("ScriptOpCommand", {I16(kSceneDoneWaitCommand)});
  // The fork's priority offset is stack word 1.
  code.Op("ScriptOpPush", {I16(0)}).Op("ScriptOpPush", {I16(0)});
  code.Op("ScriptOpFork", {I16(kCardThread)});
  code.Op("ScriptOpPop", {R(1)}).Op("ScriptOpPop", {R(1)});
  code.Op("ScriptOpCommand", {I16(kFlowSignalCommand)});
  CurrentTransition(code, kUncoverCommand);
  if (award) {
    code.Op("ScriptOpPush", {I16(kCounterAdd)}).Op("ScriptOpPush", {I16(award->points)});
    code.Op("ScriptOpCommand", {I16(kCounterApplyCommand)});
    code.Op("ScriptOpPush", {I16(award->fighter)}).Op("ScriptOpCommand", {I16(kUnlockSetCommand)});
  }
  if (retry) Command(code, kRetrySceneCommand, {I16(retry->scene), I16(retry->argument)});
  for (const QueuedScene& next : queued) {
    code.Op("ScriptOpPush", {I16(next.scene)}).Op("ScriptOpPush", {I16(next.argument)});
    code.Op("ScriptOpCommand", {I16(kSceneQueuePushCommand)});
  }
  code.Op("ScriptOpWait", {I16(kDemoEventFrames)});
  code.Op("ScriptOpPush", {I8(kCurrentTransitionType)}).Op("ScriptOpCommand", {I16(kFlowCoverCommand)});
  Idle(code);
  return ScriptBankBytes(code, {script});
}

std::vector<uint8_t> DemoEventBankFile() { return EventSceneBankFile(EventCard::kDemo, {}); }

std::vector<uint8_t> CardSceneBankFile(EventCard card, int16_t frames, CardSceneEnd end) {
  ScriptAssembler code;
  ShowCard(code, card);
  CurrentTransition(code, kUncoverCommand);
  code.Op("ScriptOpWait", {I16(frames)});
  if (end == CardSceneEnd::kWaits) {
    HideCard(code);
    Idle(code);
  } else {
    CurrentTransition(code, kCoverCommand);
    code.Op("ScriptOpWait", {I16(kCardCoverFrames)});
    HideCard(code);
    code.Op("ScriptOpStopContext");
  }
  return ScriptBankBytes(code);
}

std::vector<ImageWord> EventFlowCommandWords() {
  return {{kScriptExtTablesAddress, kEventSetGroups},
          {kEventSetGroups, kEventGroup0},
          {kEventGroup0 + 4 * kFlowSignalCommand, kStopAllAudioNextEntry},
          {kEventGroup0 + 4 * kFlowCoverCommand, kFlowTransitionCoverEntry},
          {kEventGroup0 + 4 * kSceneDoneWaitCommand, kSceneDoneWaitEntry},
          {kEventGroup0 + 4 * kSceneQueuePushCommand, kSceneQueuePushEntry},
          {kEventGroup0 + 4 * kCounterApplyCommand, kCounterApplyEntry},
          {kEventGroup0 + 4 * kUnlockSetCommand, kUnlockSetEntry},
          {kEventGroup0 + 4 * kRetrySceneCommand, kRetrySceneEntry},
          {kEventSceneMode0FilesAddress, static_cast<uint32_t>(kDemoEventBankFile)}};
}

std::vector<ImageWord> DemoEventImageWords() {
  std::vector<ImageWord> words = EventFlowCommandWords();
  const ImageWord card_words[] = {{kEventGroup0 + 4 * kLoadPictureCommand, kLoadPictureEntry},
                                  {kEventGroup0 + 4 * kPictureImageCommand, kPictureImageEntry},
                                  {kEventGroup0 + 4 * kPictureFlagsCommand, kPictureFlagsEntry},
                                  {kEventGroup0 + 4 * kPictureObjectCommand, kPictureObjectEntry},
                                  {kEventGroup0 + 4 * kUncoverCommand, kUncoverEntry},
                                  {kEventGroup0 + 4 * kPicturePlaceCommand, kPicturePlaceEntry},
                                  {kEventGroup0 + 4 * kCoverCommand, kCoverEntry}};
  words.insert(words.end(), std::begin(card_words), std::end(card_words));
  return words;
}

void PutDemoEventFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kDemoEventBankFile, DemoEventBankFile());
}

void PutEventCardFiles(std::vector<std::vector<uint8_t>>& entries) {
  std::vector<PackageTexture> cards;
  for (const CardText& text : kCardTexts) cards.push_back(CardPicture(text));
  PutArchiveEntry(entries, kEventCardsFile, TexturePackageFile(cards));
}

}  // namespace qvr1::testing
