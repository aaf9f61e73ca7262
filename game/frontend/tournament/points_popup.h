// The points pop-up: a panel with a six-digit number (element 0 the panel,
// elements 1 to 6 the digits, units first) in a sprite group of its own,
// shown at once or counted towards a target by 233 a frame with a closing
// sound. Its files are its own unless the caller hands blocks over.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct PointsPopupWork {
  rex::be<int32_t> owns_data;       // +0 -1: data and sheet are the pop-up's own files
  rex::be<uint32_t> data_request;   // +4 file 1104
  rex::be<uint32_t> sheet_request;  // +8 file 1103, the last one requested
  rex::be<uint32_t> data;           // +12
  rex::be<uint32_t> sheet;          // +16
  rex::be<uint32_t> task;           // +20
  rex::be<uint32_t> group;          // +24 seven elements
  rex::be<float> x;                 // +28 the panel's offset
  rex::be<float> y;                 // +32
  rex::be<int32_t> target;          // +36
  rex::be<int32_t> shown;           // +40
  rex::be<int32_t> phase;           // +44 0 show at once, 1 count towards the target, 2 done
  rex::be<uint32_t> group_arg;      // +48
  rex::be<int32_t> tick_sound;      // +52 non-zero: a tick on every tenth point counted
};
REX_CHECK_SIZE(PointsPopupWork, 56);
REX_DECLARE_GLOBAL(PointsPopupWork, gPointsPopupWork);

// Requests the pop-up's files and clears the record.
void PointsPopupLoad();
// 1 once the sheet's request is over.
int32_t PointsPopupLoadCheck();
// Builds the group from the caller's blocks, or from the pop-up's files at
// once when they are in, else on a waiting task.
void PointsPopupPrepare(uint32_t group_arg, uint32_t data, uint32_t sheet);
// Shows the panel at (x, y) with `target` (-1: 0) on a task of `priority`; a
// waiting task still alive is reused.
void PointsPopupStart(uint32_t priority, int32_t target, float x, float y);
// The target (-1: the player's points) and the phase.
void PointsPopupSetTarget(int32_t value, int32_t phase);
int32_t PointsPopupShownValue();
// The panel element's state (8 once it is gone).
int32_t PointsPopupPanelState();
// Removes the panel and the digits.
void PointsPopupClear();
// Closes the requests still open, destroys the group, frees the pop-up's own
// files and ends its task.
void PointsPopupRelease();
// Lays `value` out in the digit elements from (x, y): its six low digits, one at least.
void PointsPopupDrawDigits(int32_t value, float x, float y);

void PointsPopupLoadState(uint32_t task);
void PointsPopupShowState(uint32_t task);
void PointsPopupCountState(uint32_t task);
