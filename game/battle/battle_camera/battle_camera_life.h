// The battle camera's life in a battle: its selection task and its three
// camera records (event +208, follow +272, free +336 of the battle work), the
// view build of each frame, and its end at the teardown. The camera requests
// and shakes that steer it are BattleFxStart's.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The selection task's record, or 0.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gBattleFxCameraTask);
// The camera shake offset, in camera axes, that the view build moves the shown camera by.
REX_DECLARE_GLOBAL(Vec4, gBattleFxShakeOffset);

// Creates the selection task and initialises the camera records [BattleCameraStart].
void BattleFxCameraStart();
// Task update: applies the battle's view and light record, runs the follow step
// and, while the event camera is active, the event step, and shows the active
// camera, or the free camera from debug level 2 on.
void BattleFxCameraTask(uint32_t task);
// The camera anchors, the default view record, the three camera records and
// their start positions, the active and shown camera [BattleCameraRecordsInit].
void BattleFxCameraInit();
// BattleFxCameraInit for a new round sequence.
void BattleFxCameraReset();
// Forgets the selection task.
void BattleFxClearTask();
// Ends the selection task and the shakes.
void BattleFxTerm();
// The focus points refreshed and the request's follow mode run; the follow timer advances unless paused.
void BattleFxFollowStep();
// Unless paused: the request's event mode run and the event timer advanced.
void BattleFxEventStep();
// Builds the view matrix (+96) from the shown camera moved by the shake offset,
// and the projection scale (+60), with the matrix stack saved.
void BattleFxBuildMatrices();
