/*
 * Gives battle tests an archive whose bytes can be recomputed from the entry number, so a loaded
 * buffer is checked without a saved copy. The fixture starts the loader, then opens the archive in
 * slot 0, and a character row filled here leads a battle's set-up to those entries. The final
 * check reads the same counters, light pool and task list that a set-up fills.
 */
#include "tests/game/battle/control/battle_test_archive.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/light/scene_lights.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/sound/sound_commands.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/services/loader_counts.h"

namespace qvr1::testing {

std::vector<uint8_t> BattleArchiveEntry(int32_t n) {
  std::vector<uint8_t> bytes(kBattleArchiveEntryBytes);
  // The sum wraps at 256: entry 300 begins with byte 44, and entries 256 apart hold equal bytes.
  for (uint32_t i = 0; i < kBattleArchiveEntryBytes; ++i) bytes[i] = static_cast<uint8_t>(n + static_cast<int32_t>(i));
  return bytes;
}

bool HoldsBattleArchiveEntry(uint32_t address, int32_t n) {
  return address != 0 &&
         std::memcmp(rex::GuestPtr<uint8_t>(address), BattleArchiveEntry(n).data(), kBattleArchiveEntryBytes) == 0;
}

void OpenBattleArchive(LoaderRig& loader) {
  std::vector<std::vector<uint8_t>> entries;
  for (int32_t n = 0; n < kBattleArchiveEntries; ++n) entries.push_back(BattleArchiveEntry(n));
  loader.OpenArchive(0, "battle.afs", entries);
}

void RowOfBattleArchiveFiles(int32_t character, int32_t motion_table) {
  CharacterRow& row = *CharacterRowOf(character);
  row.model_slots = 1;
  // Every slot is emptied first, so after the loop below just variants 0 and 1 name files.
  for (auto& id : row.model_files_a) id = kNoCharacterFile;
  for (auto& id : row.model_files_b) id = kNoCharacterFile;
  for (auto& id : row.extra_files) id = kNoCharacterFile;
  for (int32_t v = 0; v < 2; ++v) {
    row.model_files_a[v] = kBattleArchiveModelA[v];
    row.model_files_b[v] = kBattleArchiveModelB[v];
  }
  row.file_a = kBattleArchiveSecondTable;
  row.file_b = motion_table;
  row.file_c = kBattleArchiveScriptBank;
  for (int32_t f = 0; f < 3; ++f) row.sound_files[f] = kBattleArchiveSoundFiles[f];
}

void ExpectBattleLeftNothing() {
  EXPECT_EQ(*gBattleWork, 0u);
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_EQ(HandlesTaken(), 0);
  EXPECT_EQ(gSceneLightPool->count, 0);
  // Run once before the list is read, so a task that ends in its next run does not count as left
  // behind.
  TaskRunAll();
  EXPECT_TRUE(LiveBattleTasks().empty());
}

void BattleArchiveTest::SetUp() {
  GuestTest::SetUp();
  noted_.emplace();
  // Room for every request a battle's set-up holds at once, as the game's loader has.
  loader_.Start(64, 64, kBattleArchiveEntries);
  TaskSystemInit(64, 64);
  SceneLightPoolInit();
  *gSoundLoadState = 0;
  OpenBattleArchive(loader_);
  // Guards for the paths the battle's tests take.
  recorder_.stand_ins.IfAsked({"SoundCommandStopSound", "SoundCommandKillBank", "SoundCommandStopBank", "StreamStop",
                               "PortReset", "PadClearInput"},
                              kSkip);
  renderer_ = sdk::crt::malloc(sizeof(Renderer));
  std::memset(rex::GuestPtr<uint8_t>(renderer_), 0, sizeof(Renderer));
  rex::GuestPtr<Renderer>(renderer_)->table = RendererTable();
  // Set after the loader's start, because the loader rig brings its own system work block.
  gSystem->renderer.object = renderer_;
  recorder_.stand_ins.IfAsked("StreamPlay") = Gives(int32_t{0});
  *gBattleWork = 0;
}

void BattleArchiveTest::TearDown() {
  *gBattleWork = 0;
  gSystem->renderer.object = 0u;
  sdk::crt::free(renderer_);
  // The task list's two arrays are freed by hand, before the base fixture's teardown.
  sdk::crt::free(gTaskList->records);
  sdk::crt::free(gTaskList->free_ring);
  loader_.Stop();
  GuestTest::TearDown();
}

}  // namespace qvr1::testing
