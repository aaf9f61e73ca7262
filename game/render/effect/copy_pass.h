// The primitive group's copy pass: the last pass of the effect chain, which
// copies the chain's result back onto the screen target.
#pragma once

#include <cstdint>

// A primitive object with the copy pass's table.
uint32_t PrimCopyPassConstruct(uint32_t pass);
// Binds `destination` with the device's current depth target, the source's
// image at stage 0, and draws it with the copy shader.
void PrimCopyPassDraw(uint32_t pass, uint32_t source, uint32_t destination);
