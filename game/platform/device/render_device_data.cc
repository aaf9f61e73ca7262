#include "game/platform/device/render_device.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<float>[4], gClearColor);
REX_GLOBAL(uint8_t[kBuiltinShaderBlobBytes], gBuiltinShaderBlob);

// Opaque black is the clear colour. The blob's programs are told apart by their
// place in it: the stand-in device runs no microcode.
void RenderDeviceFillReadOnlyData() {
  (*gClearColor)[0] = 0.0f;
  (*gClearColor)[1] = 0.0f;
  (*gClearColor)[2] = 0.0f;
  (*gClearColor)[3] = 1.0f;
  for (uint32_t k = 0; k < kBuiltinShaderBlobBytes; ++k) (*gBuiltinShaderBlob)[k] = static_cast<uint8_t>(k * 7 + 1);
}
