// The camera data files: the camera file (the package the camera nodes and the
// glow draw from), the camera-motion common model and its two slot files.
// They are requested with the battle work, installed by an install step of the
// start, released at the teardown and forgotten at a hard scene switch. A word
// holds a file's request, then its loaded-data handle; a file the loader or
// the run-once registry refuses leaves its words 0.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kCameraMotionSlots = 2;
inline constexpr int32_t kCameraMotionCommonData = 2;  // gCameraMotionData's entry of the common file

struct CameraFileWords {
  rex::be<uint32_t> file;                             // gCameraFile: request, then handle
  rex::be<uint32_t> file_data;                        // gCameraFileData
  rex::be<uint32_t> motion_slot[kCameraMotionSlots];  // gCameraMotionSlot
  rex::be<uint32_t> motion_common;                    // gCameraMotionCommon
  rex::be<uint32_t> motion_model;                     // gCameraMotionModel: the common file's switch selection
  rex::be<uint32_t> motion_data[3];                   // gCameraMotionData: slot 0, slot 1, common
};

REX_DECLARE_GLOBAL(CameraFileWords, gCameraFiles);

// Every word that holds a camera data file's request or handle.
template <typename Visit>
void CameraFileWordsEach(Visit visit) {
  CameraFileWords& files = *gCameraFiles;
  visit(files.file);
  visit(files.motion_common);
  for (auto& word : files.motion_slot) visit(word);
}

// Install step of the camera data files; 1: the start goes on.
int32_t CameraFileInstall(uint32_t task);
// Requests the camera file, then the camera-motion files; a word already
// holding a request or handle is left alone.
void CameraFileRequest();
void CameraMotionRequest();
// Takes over the requested files: handles, data addresses, one-time set-up,
// the common file's selection.
void CameraMotionInstall();
// Drops the camera-motion files and closes the node pool.
void CameraMotionRelease();
// Forgets the camera-motion files without releasing them and closes the node pool.
void CameraMotionClear();
// Drops the camera file.
void CameraFileRelease();
// Forgets the camera file without releasing it.
void CameraFileForget();
