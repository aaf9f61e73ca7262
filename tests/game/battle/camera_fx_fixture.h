// The fixture of the camera effects' suites: the batch tests' renderer (its
// device records every draw of user vertices), a game memory pool and the
// loader's pools for the camera files, a run-once registry that prepares model
// files and texture packages, a task list, an open node pool, and a battle work
// whose shown camera looks from (0, 0, 10) at the origin, running at time
// step 1; a position and a direction for the effect requests; the core
// mathematics' image constants and matrix stack.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/core/camera/camera_record.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/game/services/loader_pools.h"

namespace qvr1::testing {

class CameraFxTest : public BatchTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static BattleWork& Work() { return *gBattleWorkBlock; }
  CameraRecord& Camera() const { return *rex::GuestPtr<CameraRecord>(camera_); }
  // The file in a pool block of its own, as the loader hands it out.
  static uint32_t Load(const FileBytes& file);
  // A finished request of the loader over the file, whose handle owns the file's block.
  static uint32_t Requested(const FileBytes& file);
  // The nodes of list `kind`, first to last.
  static std::vector<uint32_t> Nodes(int32_t kind);
  // The live tasks whose update function is `update`, in the list's order.
  static std::vector<uint32_t> TasksRunning(uint32_t update);
  // Takes pool blocks until only `free` are left.
  static void LeaveFree(int32_t free);
  // Mode 13's command `command` with value `value` for player `player`.
  static void FighterTaskCommand(int32_t player, int32_t value, int32_t command);
  // Requests `mode` at position_ along direction_.
  void RequestAimed(int32_t mode) const;

  static constexpr uint32_t kPoolBytes = 0x80000;
  uint32_t camera_ = 0;
  // A position (1, 2, 3) and the unit direction (0, 0.6, 0.8) that the effect modes read.
  uint32_t position_ = 0;
  uint32_t direction_ = 0;

 private:
  std::optional<LoaderPools> loader_;
};

}  // namespace qvr1::testing
