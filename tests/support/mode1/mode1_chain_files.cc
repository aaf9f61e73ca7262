#include "tests/support/mode1/mode1_chain_files.h"

#include <vector>

#include "game/script/scenes/scene_tables.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/mode1/flow_screen_pictures.h"
#include "tests/support/mode1/screen_h_pictures.h"
#include "tests/support/mode1/screen_p_pictures.h"
#include "tests/support/start/event_scene_files.h"
#include "tests/support/start/start_screen_files.h"

namespace qvr1::testing {
namespace {

constexpr int16_t kFlowScreenScene = 33;
constexpr int16_t kScreenPScene = 10;
constexpr int16_t kBattleScene = 9;
constexpr int16_t kScreenAScene = 11;
constexpr int16_t kModeEventScene = 7;
// The chapter: the flow's screen, screen P and the battle; once the battle is won, the flow's screen again, which
// saves the chapter's progress and, the mode's event for the next chapter queued after it, asks in its CHAPTER
// CLEAR window whether to play on (into that event, then the second follow-up, which leads to screen A's show) or
// go back to the top menu.
constexpr QueuedScene kFollowQueue[] = {{kFlowScreenScene, kMode1FlowScreenArgument},
                                        {kScreenPScene, kMode1Skill},
                                        {kBattleScene, kMode1Battle},
                                        {kFlowScreenScene, kMode1FlowScreenArgument},
                                        {kModeEventScene, 0}};
constexpr QueuedScene kSecondFollowQueue[] = {{kScreenAScene, 0}};
// The chapter's battle, retried from the after-battle menu, is fought again where it stands.
constexpr QueuedScene kFightAgain{-1, 0};

// The flow screen's own strip sheet and picture set (its other two files are the top menu's).
constexpr int32_t kFlowScreenStrips = 2370;
constexpr int32_t kFlowScreenPictures = 2371;
// Screen P's own sheet and textures (its skill card, model and skill picture
// are files other screens show too: shared_screen_files.h).
constexpr int32_t kScreenPSheet = 2327;
constexpr int32_t kScreenPTextures = 2328;
// Screen H's sheet and element textures, and its music.
constexpr int32_t kScreenHSheet = 919;
constexpr int32_t kScreenHTextures = 920;
constexpr int32_t kScreenHMusic = 1258;

}  // namespace

std::vector<ImageWord> Mode1ChainImageWords() {
  // The scene argument table's halfwords: mode word 0's is the high half of the first word, 7's the low half of
  // the fourth.
  std::vector<ImageWord> words = {
      {kEventSceneFollowArgsAddress, static_cast<uint32_t>(kMode1FollowBankFile) << 16},
      {kEventSceneFollowArgsAddress + 12, static_cast<uint32_t>(kMode1SecondFollowBankFile)}};
  const std::vector<ImageWord> screen_p = ScreenPImageWords();
  words.insert(words.end(), screen_p.begin(), screen_p.end());
  return words;
}

void PutMode1ChainFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kMode1OpeningBankFile, EventSceneBankFile(EventCard::kMode1Opening, {}));
  PutArchiveEntry(entries, kMode1FollowBankFile,
                  EventSceneBankFile(EventCard::kMode1Chapter, kFollowQueue,
                                     EventAward{kMode1AwardPoints, kMode1AwardFighter}, kFightAgain));
  PutArchiveEntry(entries, kMode1SecondFollowBankFile, EventSceneBankFile(EventCard::kMode1Show, kSecondFollowQueue));
  PutArchiveEntry(entries, kFlowScreenStrips, FlowScreenStripSheet());
  PutArchiveEntry(entries, kFlowScreenPictures, FlowScreenPicturePackage());
  PutArchiveEntry(entries, kScreenPSheet, ScreenPPictureSheet());
  PutArchiveEntry(entries, kScreenPTextures, ScreenPPicturePackage());
  PutArchiveEntry(entries, kScreenHSheet, ScreenHPictureSheet());
  PutArchiveEntry(entries, kScreenHTextures, ScreenHPicturePackage());
}

void PutMode1ChainStreams(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kScreenPMusic, StreamTuneLoopFile(kScreenPMusic));
  PutArchiveEntry(entries, kScreenHMusic, StreamTuneLoopFile(kScreenHMusic));
}

}  // namespace qvr1::testing
