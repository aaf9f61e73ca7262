#include "game/platform/device/render_device.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(rex::be<float>[4], gClearColor);
REX_GLOBAL(uint8_t[kBuiltinShaderBlobBytes], gBuiltinShaderBlob);

namespace {

// The record {tag, number} at the start of a built-in program: the device draws
// a shader object by the number its microcode carries.
void WriteProgramRecord(uint32_t offset, char tag, uint32_t number) {
  const uint32_t record = gBuiltinShaderBlob.address() + offset;
  rex::Store<uint32_t>(record, static_cast<uint32_t>(tag) << 24);
  rex::Store<uint32_t>(record + 4, number);
}

}  // namespace

// Opaque black is the clear colour. The blob's programs are told apart by their
// place in it; each starts with its program record.
void RenderDeviceFillReadOnlyData() {
  (*gClearColor)[0] = 0.0f;
  (*gClearColor)[1] = 0.0f;
  (*gClearColor)[2] = 0.0f;
  (*gClearColor)[3] = 1.0f;
  for (uint32_t k = 0; k < kBuiltinShaderBlobBytes; ++k) (*gBuiltinShaderBlob)[k] = static_cast<uint8_t>(k * 7 + 1);
  WriteProgramRecord(kBuiltinPixelShader0, 'P', 0);
  WriteProgramRecord(kBuiltinVertexCode0, 'V', 0);
  WriteProgramRecord(kBuiltinPixelShader1, 'P', 1);
  WriteProgramRecord(kBuiltinPixelShader2, 'P', 2);
  WriteProgramRecord(kBuiltinVertexCode1, 'V', 1);
  WriteProgramRecord(kBuiltinVertexCode2, 'V', 2);
  WriteProgramRecord(kBuiltinPixelShader3, 'P', 3);
}
