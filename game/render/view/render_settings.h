// The frame's render settings and the screen layout derived from them. A
// RenderSettings record describes the target the frame is drawn into (pixel
// size, a virtual 2D size for layout, colour and depth formats, the two target
// words); applying one (null: gDefaultRenderSettings) writes the screen state
// that the 2D layout, the view set-up and the draw code read. The display flags
// add an aspect correction and a horizontal layout mode to the default screen.
//
// The screen state is one block of values: those the render core read before
// the model code's names existed keep their globals (gFrame...: the piece's
// width, height, scaleX, scaleY, virtualWidth, virtualHeight and depthMax), the
// others are the fields of gScreenState.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The fields of a RenderSettings record that the display configuration sets.
struct RenderSettingsHead {
  uint8_t reduced_height;           // +0 also the option byte of the display flags
  uint8_t colour_format;            // +1 also the pixel format taken in size-from-screen mode
  uint8_t depth_format;             // +2
  uint8_t use_virtual_size;         // +3
  rex::be<int16_t> width;           // +4
  rex::be<int16_t> height;          // +6 also the line count of the display flags
  rex::be<int16_t> virtual_width;   // +8
  rex::be<int16_t> virtual_height;  // +10
};
REX_CHECK_SIZE(RenderSettingsHead, 12);

struct RenderSettings {
  uint8_t reduced_height;           // +0 non-zero: render at half height (the default record only)
  uint8_t colour_format;            // +1 0, 1: 4 bytes a pixel; 2, 10: 2 bytes
  uint8_t depth_format;             // +2 0: 4 bytes; 1: 4 bytes, 24 bits; 2, 10: 2 bytes
  uint8_t use_virtual_size;         // +3 non-zero: the layout width is virtual_width
  rex::be<int16_t> width;           // +4 target pixels
  rex::be<int16_t> height;          // +6
  rex::be<int16_t> virtual_width;   // +8
  rex::be<int16_t> virtual_height;  // +10
  rex::be<uint32_t> target_word_a;  // +12 the targets RenderBindResource binds
  rex::be<uint32_t> target_word_b;  // +16
};
REX_CHECK_OFFSET(RenderSettings, virtual_height, 10);
REX_CHECK_OFFSET(RenderSettings, target_word_a, 12);
REX_CHECK_SIZE(RenderSettings, 20);

// The display flag bits.
inline constexpr uint32_t kDisplayAspectCorrection = 0x1;
inline constexpr uint32_t kDisplayLayoutMask = 0x6;

// The screen state beside the frame globals below.
struct ScreenState {
  rex::be<uint32_t> display_flags;  // bit 0 aspect correction, bits 1-2 layout mode
  uint8_t reduced_height;
  uint8_t use_virtual_size;
  uint8_t colour_format;
  uint8_t colour_bytes_per_pixel;  // 4 or 2; kept for an unclassified format
  rex::be<int32_t> width_int;      // the record's width
  rex::be<int32_t> height_int;     // its height, halved in reduced-height mode
  rex::be<float> layout_width;     // the virtual layout rectangle of the display flags
  rex::be<float> layout_height;
  rex::be<float> layout_offset_x;
  rex::be<float> layout_offset_y;
  uint8_t depth_format;
  uint8_t depth_bytes_per_pixel;
  uint8_t unused_34[2];
  rex::be<uint32_t> depth_mask;
  rex::be<int32_t> colour_pixel_count;
  rex::be<int32_t> colour_buffer_bytes;
  rex::be<uint32_t> target_word_a;
  rex::be<uint32_t> target_offset_a;  // target_word_a << 13
  rex::be<int32_t> depth_buffer_bytes;
  rex::be<uint32_t> target_word_b;
  rex::be<uint32_t> target_offset_b;  // target_word_b << 13
  rex::be<int32_t> fixed_origin_x;    // the screen origin in sixteenths of a pixel, from 0x8000
  rex::be<int32_t> fixed_origin_y;
  rex::be<float> fixed_scale_x;  // virtual unit to sixteenths of a pixel
  rex::be<float> fixed_scale_y;
  uint8_t using_default;  // 1 while gDefaultRenderSettings is applied
  uint8_t unused_85[3];
};
REX_CHECK_SIZE(ScreenState, 88);

REX_DECLARE_GLOBAL(RenderSettings, gDefaultRenderSettings);
REX_DECLARE_GLOBAL(ScreenState, gScreenState);
REX_DECLARE_GLOBAL(rex::be<float>, gFrameDisplayWidth);   // [gScreenState.width]
REX_DECLARE_GLOBAL(rex::be<float>, gFrameDisplayHeight);  // [gScreenState.height]
// Output pixels per virtual unit [gScreenState.scaleX, scaleY].
REX_DECLARE_GLOBAL(rex::be<float>, gFrameExtentX);
REX_DECLARE_GLOBAL(rex::be<float>, gFrameExtentY);
// The virtual size [gScreenState.virtualWidth, virtualHeight]: the far corner
// of full-screen 2D rectangles [gScreenWidth, gScreenHeight].
REX_DECLARE_GLOBAL(rex::be<float>, gFrameWidth);
REX_DECLARE_GLOBAL(rex::be<float>, gFrameHeight);
// The virtual size as integers (the size the display configuration takes from the screen).
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenWidthCurrent);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenHeightCurrent);
// The depth value at the near plane: the depth format's largest value [gScreenState.depthMax].
REX_DECLARE_GLOBAL(rex::be<float>, gFrameNearDepth);

// Constants of the screen layout.
inline constexpr float kReducedHeightScale = 0.5f;
inline constexpr float kReducedHeightRatio = 2.0f;
inline constexpr float kDepthMax32 = 16777215.0f;  // the largest 24-bit depth
inline constexpr float kDepthMax16 = 65535.0f;
inline constexpr float kFixedUnitsX = 16.0f;   // sixteenths of a pixel per pixel
inline constexpr float kLayoutAspect = 0.75f;  // a 4:3 layout squeezed into the width of a 16:9 one
inline constexpr float kLayoutWidthScale = 4.0f / 3.0f;
inline constexpr float kLayoutShiftA = 0.5f;  // mode 2 centres the wider layout
inline constexpr float kLayoutShiftB = 1.0f;  // mode 6 shifts it by its whole extra width
inline constexpr float kLayoutOffsetY = 0.0f;
inline constexpr float kAspectNumerator = 3.0f;
inline constexpr float kAspectDenominator = 4.0f;
// RenderSetScaledParam: kLevelBase + x * kLevelScaleA * kLevelScaleB; the
// setting reaches the renderer as it is (1.0 keeps the gamma it starts with).
inline constexpr float kLevelBase = 0.0f;
inline constexpr float kLevelScaleA = 1.0f;
inline constexpr float kLevelScaleB = 1.0f;

// Applies a record (0: gDefaultRenderSettings) to the screen state. A caller's
// record has its reduced_height cleared first: only the default can reduce the height.
void RenderSettingsApply(uint32_t settings);
// RenderSettingsApply, then the record's targets are bound (null: the frame's own).
void RenderSettingsApplyAndBind(uint32_t settings, uint32_t target);
// Stores the display flags and, while the default record is applied,
// recomputes what the changed bits drive; returns the previous flags.
uint32_t RenderSetDisplayFlags(uint32_t flags);
// Hands kLevelBase + (x * kLevelScaleA) * kLevelScaleB (one fused step) to the
// renderer's scaled-parameter operation.
void RenderSetScaledParam(float x);
