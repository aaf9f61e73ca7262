// The look-at camera record: eye, target, the orientation derived from them,
// a roll about the line of sight and a view angle; moved, turned, evaluated
// from keyed camera clips and applied as the view (the current matrix).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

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

void CameraInit(uint32_t cam);
void CameraMove(uint32_t cam, uint32_t offset);
void CameraUpdateOrientation(uint32_t cam);
void CameraApplyView(uint32_t cam);
void CameraMoveLocal(uint32_t cam, uint32_t offset);
void CameraRotate(uint32_t cam, float a, float b, float c);
void CameraApplyWithProjection(uint32_t view, uint32_t cam, float size);
void CameraTrackEvaluate(uint32_t cam, uint32_t data, uint32_t clip_index, float time);
