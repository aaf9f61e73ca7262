// Operand decoding. An operand is a descriptor byte d (mode d >> 4, register
// n = d & 15) followed by 0, 1, 2 or 4 little-endian bytes of the script; each
// reader advances the pc word at pc_address past the operand.
#pragma once

#include <cstdint>

int32_t ScriptReadValue(uint32_t thread, uint32_t pc_address);
uint32_t ScriptReadAddress(uint32_t thread, uint32_t pc_address);
// As ScriptReadAddress, but mode 0 names float register fn.
uint32_t ScriptReadFloatAddress(uint32_t thread, uint32_t pc_address);
float ScriptReadFloat(uint32_t thread, uint32_t pc_address);
