// The records that the game systems' start-up builds on its stack: the draw
// configuration and the start-up view parameters.
#pragma once

#include <cstdint>

// Fills the 42-byte draw configuration at `config` for a display of width x height.
void DrawConfigBuild(uint32_t config, int32_t width, int32_t height);
// trunc(width / height x K5) in single precision, saturating, low 16 bits.
uint16_t VirtualWidthFor(int32_t width, int32_t height);
// Fills the 96-byte start-up view parameters from the frame render settings.
void StartViewParamsBuild(uint32_t view);
