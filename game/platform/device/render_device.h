// The renderer's graphics device: its set-up from the console's video mode
// (device, GPU heap and the two frame arenas, built-in shaders and the screen
// quad's declaration, the frame colour targets at the bottom of EDRAM and the
// depth target at its top, back buffer, vertical-blank event, workers) and its
// shutdown. A device that cannot be created, or a set-up that runs out of
// memory, stops the game with a fatal error: nothing the renderer does works
// without them.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The colour a colour target is cleared to when tiling starts and when the frame is resolved: r, g, b, a.
REX_DECLARE_GLOBAL(rex::be<float>[4], gClearColor);

// The built-in shader programs: one read-only blob with seven programs at fixed offsets.
inline constexpr uint32_t kBuiltinShaderBlobBytes = 2160;
inline constexpr uint32_t kBuiltinPixelShader0 = 0;
inline constexpr uint32_t kBuiltinVertexCode0 = 240;
inline constexpr uint32_t kBuiltinPixelShader1 = 480;
inline constexpr uint32_t kBuiltinPixelShader2 = 936;
inline constexpr uint32_t kBuiltinVertexCode1 = 1392;
inline constexpr uint32_t kBuiltinVertexCode2 = 1600;
inline constexpr uint32_t kBuiltinPixelShader3 = 1904;
REX_DECLARE_GLOBAL(uint8_t[kBuiltinShaderBlobBytes], gBuiltinShaderBlob);
// Writes the clear colour and the blob (the game's read-only data).
void RenderDeviceFillReadOnlyData();

inline constexpr uint32_t kGpuHeapBytes = 0x800000;
inline constexpr uint32_t kScreenQuadStride = 16;

// Sets the device up for the video mode with anti-aliasing mode 0 to 3; returns 1.
uint32_t RenderDeviceInit(uint32_t renderer, uint32_t aa_mode);
// Undoes the set-up: unbinds, waits for the GPU, releases targets, workers,
// back buffer and device, retires the GPU heap before its memory is freed and
// closes the vertical-blank event. Nothing happens without a device.
void RenderDeviceShutdown(uint32_t renderer);
