/*
 * Takes the camera data files through request, install and release, with their state in one block
 * of words. Requests come first, and the install then adopts what they left in the words. The
 * release paths drop the files before zeroing the words, while the forget and clear paths only
 * zero them.
 */
#include "game/battle/camera/camera_files.h"

#include "game/battle/battle_log.h"
#include "game/battle/camera/constants.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/node_pool.h"
#include "game/model/instance/model_instance.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(CameraFileWords, gCameraFiles);

namespace {

constexpr int32_t kCameraNoFile = -1;

void CameraFileAsk(int32_t id, rex::be<uint32_t>& word) {
  // A word other than 0 already holds a request or handle, so asking again does not start a second
  // request.
  if (word == 0u && id != kCameraNoFile) BattleFileRequest(id, word);
}

// True as soon as one fighter is the character that needs the slot 1 file; false without battle
// work.
bool CameraSlot1Wanted() {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr) return false;
  for (const FighterWork& f : work->fighters) {
    if (f.character == kCameraMotionSlot1Character) return true;
  }
  return false;
}

void CameraMotionWordsClear() {
  CameraFileWords& files = *gCameraFiles;
  for (auto& word : files.motion_slot) word = 0u;
  files.motion_common = 0u;
  files.motion_model = 0u;
  for (auto& word : files.motion_data) word = 0u;
  // Release and clear both end here, so either one also closes the node pool.
  NodePoolClose();
}

}  // namespace

void CameraFileRequest() {
  CameraFileAsk(kCameraFileId, gCameraFiles->file);
  CameraMotionRequest();
}

void CameraMotionRequest() {
  CameraFileWords& files = *gCameraFiles;
  CameraFileAsk(kCameraMotionFileIds[0], files.motion_common);
  CameraFileAsk(kCameraMotionFileIds[1], files.motion_slot[0]);
  if (CameraSlot1Wanted()) CameraFileAsk(kCameraMotionFileIds[2], files.motion_slot[1]);
}

int32_t CameraFileInstall(uint32_t /*task*/) {
  gCameraFiles->file_data = BattleFileAdopt(gCameraFiles->file, "camera file");
  CameraMotionInstall();
  // The result is 1 even if a file was refused, so a lacking camera file doesn't hold up the
  // start.
  return 1;
}

void CameraMotionInstall() {
  CameraFileWords& files = *gCameraFiles;
  const uint32_t common = BattleFileAdopt(files.motion_common, "camera-motion common file");
  if (common != 0u) {
    // The common file counts as installed only once its selection exists; otherwise it is dropped
    // and its data entry is not written.
    files.motion_model = SwitchSelectionCreate(common, 0u);
    if (files.motion_model == 0u) {
      BattleLog().error("camera: the camera-motion common file is no model; it is left out");
      BattleFileDrop(files.motion_common);
    } else {
      files.motion_data[kCameraMotionCommonData] = common;
    }
  }
  for (int32_t slot = 0; slot < kCameraMotionSlots; ++slot) {
    files.motion_data[slot] = BattleFileAdopt(files.motion_slot[slot], "camera-motion slot file");
  }
}

void CameraMotionRelease() {
  CameraFileWords& files = *gCameraFiles;
  BattleFileDrop(files.motion_common);
  // The selection is freed apart from the file it was made from; 0 means the install made none.
  if (files.motion_model != 0u) PoolFree(files.motion_model);
  for (auto& word : files.motion_slot) BattleFileDrop(word);
  CameraMotionWordsClear();
}

void CameraMotionClear() { CameraMotionWordsClear(); }

void CameraFileRelease() {
  BattleFileDrop(gCameraFiles->file);
  CameraFileForget();
}

void CameraFileForget() {
  gCameraFiles->file = 0u;
  gCameraFiles->file_data = 0u;
}

REX_FUNC(CameraFileRequest);
REX_FUNC(CameraMotionRequest);
REX_FUNC(CameraFileInstall);
REX_FUNC(CameraMotionInstall);
REX_FUNC(CameraMotionRelease);
REX_FUNC(CameraMotionClear);
