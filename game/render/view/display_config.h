// The display configuration: at start-up the game-systems initialisation hands
// the video mode, gathered into a DisplayConfig record, to DrawConfigInit, which
// turns it into the draw state that the render and model code read for the rest
// of the run (default render settings, part queues, screen and buffer sizes,
// display scales).
#pragma once

#include <cstdint>

#include "game/render/view/render_settings.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The record handed to DrawConfigInit; flag_a to height are written back when
// size_from_screen is 1.
struct DisplayConfig {
  int8_t mode;                           // +0 modes 2 and 3 derive the display flags
  uint8_t size_from_screen;              // +1 1: width and height from the current screen
  RenderSettingsHead settings;           // +2 the first fields of gDefaultRenderSettings
  rex::be<int16_t> part_queue_capacity;  // +14
  uint8_t unused_16[18];                 // +16
  uint8_t flag_a;                        // +34
  uint8_t flag_b;                        // +35
  uint8_t format;                        // +36 pixel format code
  uint8_t unused_37;                     // +37
  rex::be<int16_t> width;                // +38
  rex::be<int16_t> height;               // +40
};
REX_CHECK_OFFSET(DisplayConfig, settings, 2);
REX_CHECK_OFFSET(DisplayConfig, part_queue_capacity, 14);
REX_CHECK_OFFSET(DisplayConfig, flag_a, 34);
REX_CHECK_OFFSET(DisplayConfig, width, 38);
REX_CHECK_SIZE(DisplayConfig, 42);

struct DisplayWordPair {
  rex::be<uint32_t> word[2];
};
struct DisplayScalePair {
  rex::be<float> scale[2];
};

REX_DECLARE_GLOBAL(int8_t, gDisplayMode);
REX_DECLARE_GLOBAL(uint8_t, gDisplaySizeFromScreen);
REX_DECLARE_GLOBAL(uint8_t, gDisplayFlagA);
REX_DECLARE_GLOBAL(uint8_t, gDisplayFlagB);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gDisplayWidth);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gDisplayHeightScaled);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gDisplayPitch);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gDisplayHeight);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDisplayPixelCount);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDisplayBufferSize);
REX_DECLARE_GLOBAL(uint8_t, gDisplayFormat);
REX_DECLARE_GLOBAL(uint8_t, gDisplayBytesPerPixel);
REX_DECLARE_GLOBAL(DisplayWordPair, gDisplayCounters);
REX_DECLARE_GLOBAL(DisplayScalePair, gDisplayScale);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gDisplayFrameValue);
REX_DECLARE_GLOBAL(rex::be<float>, gDisplayTimeScale);

// Sets the time scale to 1.0, then runs DrawConfigSet.
void DrawConfigInit(uint32_t config);
// Applies the record at `config` to the draw state: its settings become the
// first fields of the default render settings, which are then applied. The
// part queues are sized by the first call with a positive capacity only.
void DrawConfigSet(uint32_t config);
