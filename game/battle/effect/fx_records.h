// The 32 effect records that effect scripts drive: each an animated,
// coloured, placed model of the effect files, with a model instance or a
// motion binding, two texture scrolls, an alpha and a size that change at
// their rates. The scripts call the operations one to one; an index other
// than 0..31 (or -1 where all records are meant) is refused, logged.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/motion/motion_binding.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFxRecords = 32;
inline constexpr int32_t kFxAllRecords = -1;
// Flags: the second draw mode, and time that advances by the speed alone.
inline constexpr uint32_t kFxRecordBlend = 0x08;
inline constexpr uint32_t kFxRecordUnscaledTime = 0x10;
// A motion word: the slot (odd, bit 16 set once selected) and the entry.
inline constexpr uint32_t kFxRecordFirstMotion = 0x00010000;

// [FxScriptObject]
struct FxRecord {
  uint8_t unused_0[8];
  rex::be<uint32_t> data_block;    // +8 selected before drawing, 0 = none
  rex::be<uint32_t> model_chunk;   // +12 the instance's motion
  rex::be<uint32_t> bind_chunk;    // +16 the binding's motion
  rex::be<uint32_t> model_handle;  // +20 0 = draws nothing
  rex::be<uint32_t> instance;      // +24 a pool block, 0 = none
  MotionBinding binding;           // +28
  rex::be<uint32_t> draw_mode;     // +8288 stored into the model-draw mode before drawing
  rex::be<uint32_t> draw_param;    // +8292 TaskSetCurrentData's parameter
  uint8_t unused_8296[40];
  Matrix44 placement;               // +8336 identity after a reset
  rex::be<float> model_time;        // +8400
  rex::be<float> model_time_start;  // +8404 not read
  rex::be<float> model_end;         // +8408 frame count of the selected entry
  rex::be<float> model_speed;       // +8412
  rex::be<uint32_t> model_motion;   // +8416
  rex::be<float> bind_time;         // +8420
  rex::be<float> bind_time_start;   // +8424 not read
  rex::be<float> bind_end;          // +8428
  rex::be<float> bind_speed;        // +8432
  rex::be<uint32_t> bind_motion;    // +8436
  rex::be<float> scroll_rate_a;     // +8440
  rex::be<float> scroll_rate_b;     // +8444
  rex::be<float> scroll_a;          // +8448 kept in [0, 1]
  rex::be<float> scroll_b;          // +8452
  uint8_t unused_8456[8];
  Vec4 colour;                // +8464 red, green, blue, then a 1.0 not read
  rex::be<float> alpha;       // +8480 kept in [0, 1]
  rex::be<float> alpha_rate;  // +8484
  rex::be<float> size;        // +8488
  rex::be<float> size_rate;   // +8492
  rex::be<uint32_t> flags;    // +8496
  uint8_t unused_8500[12];
};
REX_CHECK_OFFSET(FxRecord, data_block, 8);
REX_CHECK_OFFSET(FxRecord, instance, 24);
REX_CHECK_OFFSET(FxRecord, binding, 28);
REX_CHECK_OFFSET(FxRecord, draw_mode, 8288);
REX_CHECK_OFFSET(FxRecord, placement, 8336);
REX_CHECK_OFFSET(FxRecord, model_time, 8400);
REX_CHECK_OFFSET(FxRecord, model_motion, 8416);
REX_CHECK_OFFSET(FxRecord, bind_time, 8420);
REX_CHECK_OFFSET(FxRecord, bind_motion, 8436);
REX_CHECK_OFFSET(FxRecord, scroll_rate_a, 8440);
REX_CHECK_OFFSET(FxRecord, scroll_a, 8448);
REX_CHECK_OFFSET(FxRecord, colour, 8464);
REX_CHECK_OFFSET(FxRecord, alpha, 8480);
REX_CHECK_OFFSET(FxRecord, size, 8488);
REX_CHECK_OFFSET(FxRecord, flags, 8496);
REX_CHECK_SIZE(FxRecord, 8512);

struct FxRecords {
  FxRecord record[kFxRecords];
};
// [gFxScriptObjects]
REX_DECLARE_GLOBAL(FxRecords, gFxRecords);

void FxRecordReset(int32_t n);
void FxRecordRelease(int32_t n);
void FxRecordSetModelHandle(int32_t n, int32_t p, int32_t k);
void FxRecordSetDataBlock(int32_t n, int32_t p, int32_t k);
void FxRecordSetDrawData(int32_t n, uint32_t mode, uint32_t parameter);
void FxRecordSetScrollRates(int32_t n, float a, float b);
void FxRecordSetModelSpeed(int32_t n, float s);
void FxRecordSetBindSpeed(int32_t n, float s);
void FxRecordSetModelTime(int32_t n, float t);
void FxRecordSetBindTime(int32_t n, float t);
void FxRecordSetColor(int32_t n, float r, float g, float b);
void FxRecordSetAlpha(int32_t n, float a);
void FxRecordSetAlphaRate(int32_t n, float a);
void FxRecordSetSize(int32_t n, float s);
void FxRecordSetSizeRate(int32_t n, float s);
void FxRecordSetBlendFlag(int32_t n, int32_t on);
void FxRecordSetUnscaledTime(int32_t n, int32_t on);
void FxRecordSetPosition(int32_t n, uint32_t v);
void FxRecordSetPositionFromFighter(int32_t n, uint32_t fighter, int32_t id);
void FxRecordTranslate(int32_t n, uint32_t v);
void FxRecordRotate(int32_t n, uint32_t angles);
void FxRecordScale(int32_t n, uint32_t v);
void FxRecordFaceView(int32_t n, uint32_t mode);
void FxRecordBindModel(int32_t n, int32_t p, int32_t k);
void FxRecordBindMotion(int32_t n, int32_t p, int32_t k);
void FxRecordSelectModelMotion(int32_t n, uint32_t word);
void FxRecordSelectBindMotion(int32_t n, uint32_t word);
// 1 when the advance passed the end, else 0.
int32_t FxRecordAdvanceModel(int32_t n, int32_t loop);
int32_t FxRecordAdvanceBind(int32_t n, int32_t loop);
void FxRecordDraw(int32_t n);
void FxRecordDrawModel(int32_t n);
