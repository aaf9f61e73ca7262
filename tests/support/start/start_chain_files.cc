/*
 * Gathers the image words, archive files and streams of the demo event, the start screen and the
 * demo battle by calling each one's own support functions.
 */
#include "tests/support/start/start_chain_files.h"

#include "tests/support/battle/demo_battle_files.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"
#include "tests/support/fighter/fighter_model_plan.h"
#include "tests/support/start/event_scene_files.h"
#include "tests/support/start/start_screen_files.h"

namespace qvr1::testing {

std::vector<ImageWord> StartChainImageWords() {
  std::vector<ImageWord> words = DemoEventImageWords();
  const std::vector<ImageWord> fighter_words = FighterImageWords();
  words.insert(words.end(), fighter_words.begin(), fighter_words.end());
  const std::vector<ImageWord> stage_words = DemoBattleStageImageWords();
  words.insert(words.end(), stage_words.begin(), stage_words.end());
  return words;
}

void PutStartChainFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutDemoEventFiles(entries);
  // Start screen files that other screens read too are skipped here, so their entries stay as they
  // are; the intro, menu and caption files get drawn pictures.
  PutStartScreenFiles(entries, {.pictures = true, .shared_files = false});
  PutDemoBattleFiles(entries);
}

void PutStartChainStreams(std::vector<std::vector<uint8_t>>& entries) {
  PutStartScreenStreams(entries);
  PutDemoBattleStreams(entries);
}

}  // namespace qvr1::testing
