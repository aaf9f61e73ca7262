#include "game/battle/camera/camera_life.h"

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/control/node_pool.h"
#include "game/core/tasks/stub_no_op.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

// The camera data files, the camera switch words, the per-player records and
// the camera tasks that do work (view direction, node drawing, glow) come with
// the camera core; until then the install has nothing to take, the start makes
// only the idle placeholder task and opens the pool, and the release has no
// data to drop.
int32_t CameraFileInstall(uint32_t /*task*/) { return 1; }
void CameraTerm() {}

void CameraStartTasks() {
  if (BattleTaskCreate(rex::GuestAddressOfFunction<&StubNoOp>(), kCameraIdleTask, "CameraIdle") == 0) {
    BattleLog().error("camera: the idle camera task could not be created");
  }
  NodePoolInit();
}

void CameraStart() {
  CameraStop();
  CameraStartTasks();
  NodePoolReset();
}

void CameraStop() { BattleTaskKillRun(kCameraStopKill); }

void CameraReset() { NodePoolClose(); }

REX_FUNC(CameraFileInstall);
REX_FUNC(CameraStartTasks);
REX_FUNC(CameraStart);
REX_FUNC(CameraStop);
REX_FUNC(CameraTerm);
REX_FUNC(CameraReset);
