// The battle's files in a test archive, served by the real resource loader:
// entries 0 to 411 of 64 bytes each, byte i of entry n being n + i; the
// character rows that name them; a fixture that starts the loader over the
// archive, the task list and the scene lights, with the sound driver, the
// streams, the drawing, the ports and the flow's answer standing in, and a renderer
// record that takes the view and the lens; and what
// a battle must leave behind at its teardown (no battle work, request, handle,
// scene light or live task).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/battle/battle_tasks.h"
#include "game/core/steps/step_watch.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

inline constexpr int32_t kBattleArchiveEntries = 412;
inline constexpr uint32_t kBattleArchiveEntryBytes = 64;
// A file id past the archive's end: its request fails.
inline constexpr int32_t kBattleArchiveMissingFile = 900;
// The fighters' files: the model files of variants 0 and 1, the three tables and the three sound files.
inline constexpr int32_t kBattleArchiveModelA[2] = {1, 3};
inline constexpr int32_t kBattleArchiveModelB[2] = {2, 4};
inline constexpr int32_t kBattleArchiveSecondTable = 5;
inline constexpr int32_t kBattleArchiveMotionTable = 6;
inline constexpr int32_t kBattleArchiveScriptBank = 7;
inline constexpr int32_t kBattleArchiveSoundFiles[3] = {8, 9, 10};

// Entry n's bytes.
std::vector<uint8_t> BattleArchiveEntry(int32_t n);
// Whether the data at `address` is entry n's.
bool HoldsBattleArchiveEntry(uint32_t address, int32_t n);
// Writes the archive "battle.afs" and opens it in slot 0 (the loader started with kBattleArchiveEntries).
void OpenBattleArchive(LoaderRig& loader);
// Makes the character's row name the archive's files, with `motion_table` as its motion table.
void RowOfBattleArchiveFiles(int32_t character, int32_t motion_table);

// After a teardown: no battle work, request, handle or scene light, and no task once the list has run.
void ExpectBattleLeftNothing();

class BattleArchiveTest : public GuestTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  LoaderRig loader_;
  uint32_t renderer_ = 0;  // the system's renderer record: its own table, no device
  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

}  // namespace qvr1::testing
