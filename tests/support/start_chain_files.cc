/*
 * Fills the caller's archive entries by passing one vector through the demo event, start screen
 * and demo battle writers in turn. Image words come from the demo event alone, and streams from
 * the start screen alone.
 */
#include "tests/support/start_chain_files.h"

#include "tests/support/demo_battle_files.h"
#include "tests/support/event_scene_files.h"
#include "tests/support/start_screen_files.h"

namespace qvr1::testing {

std::vector<ImageWord> StartChainImageWords() { return DemoEventImageWords(); }

void PutStartChainFiles(std::vector<std::vector<uint8_t>>& entries) {
  PutDemoEventFiles(entries);
  PutStartScreenFiles(entries);
  PutDemoBattleFiles(entries);
}

void PutStartChainStreams(std::vector<std::vector<uint8_t>>& entries) { PutStartScreenStreams(entries); }

}  // namespace qvr1::testing
