// The start-up render resources: the shader programs, vertex declarations and
// render targets that the primitive API and the model drawing select by
// number, and the choice of the targets of a render pass.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// One stand-in microcode record per program number: the renderer keeps the
// address of a program's code, and each number gets its own.
inline constexpr uint32_t kProgramNumbers = 64;
struct ProgramCode {
  rex::be<uint32_t> tag;     // 'V' or 'P' in the top byte
  rex::be<uint32_t> number;  // the table position it was made for
};
struct ProgramCodeImage {
  ProgramCode created[kProgramNumbers];  // RenderResCreate's table
  ProgramCode slots[kProgramNumbers];    // RenderResSetSlot's table
};
REX_DECLARE_GLOBAL(ProgramCodeImage, gProgramCode);

// Registers the programs and declarations with the renderer and creates the
// render targets held by the system work block; returns 1.
uint32_t RenderResourcesBuild(uint32_t work, uint32_t renderer);
// Selects the render targets of a pass from a binding record (null: the
// frame's own back buffer); the settings record is not read.
void RenderBindResource(uint32_t work, uint32_t binding, uint32_t settings);
