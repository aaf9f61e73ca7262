// The look-at camera record: eye, target, the orientation derived from them,
// a roll about the line of sight and a view angle; moved, turned, evaluated
// from keyed camera clips and applied as the view (the current matrix).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/motion/track_keys.h"

struct CameraRecord {
  Vec4 eye;
  Vec4 target;
  Quat orientation;
  rex::be<float> roll;        // radians about the line of sight
  rex::be<float> view_angle;  // radians
  rex::be<uint32_t> flags;    // kCameraOrientationStale
};
REX_CHECK_SIZE(CameraRecord, 60);
REX_CHECK_OFFSET(CameraRecord, orientation, 32);
REX_CHECK_OFFSET(CameraRecord, flags, 56);

// Flag bit: the orientation is rebuilt from eye and target before its next use.
inline constexpr uint32_t kCameraOrientationStale = 1;

// A camera curve file: keyed camera clips, laid out like a motion file; a
// light clip bank of the event scripts has this header too. [LightClipBank]
struct CameraCurveFile {
  uint8_t marker;
  char type_tag[3];
  uint8_t unused_4[12];
  rex::be<int32_t> clip_count;  // +16
  rex::be<uint32_t> clips;      // +20 MotionClip records
};
REX_CHECK_OFFSET(CameraCurveFile, clip_count, 16);
REX_CHECK_OFFSET(CameraCurveFile, clips, 20);
REX_CHECK_SIZE(CameraCurveFile, 24);

// A camera clip's tracks: eye, target and roll and, with kClipHasViewAngle in
// its kind bits, the view angle. Eye and target keys are VectorKey records;
// roll and view-angle keys a 32-bit frame and a float.
inline constexpr uint32_t kClipHasViewAngle = 0x10;
inline constexpr uint32_t kCameraPointKeySize = sizeof(VectorKey);
inline constexpr uint32_t kCameraValueKeySize = 8;
// The tracks of a clip of `kind`.
inline uint32_t CameraClipTrackCount(uint32_t kind) { return (kind & kClipHasViewAngle) != 0 ? 4 : 3; }

void CameraInit(uint32_t cam);
void CameraMove(uint32_t cam, uint32_t offset);
void CameraUpdateOrientation(uint32_t cam);
void CameraApplyView(uint32_t cam);
void CameraMoveLocal(uint32_t cam, uint32_t offset);
void CameraRotate(uint32_t cam, float a, float b, float c);
void CameraApplyWithProjection(uint32_t view, uint32_t cam, float size);
void CameraTrackEvaluate(uint32_t cam, uint32_t data, uint32_t clip_index, float time);
