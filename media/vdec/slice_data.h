// The slice data decoders of I, P and B pictures: macroblock after macroblock
// from the bit offset the slice header left, through the context's handler
// slots, up to the next start code, past the picture's last macroblock, an
// invalid code or a stop request. The consumed bytes go back to the input,
// which is then left at the next start code.
#pragma once

#include <cstdint>

void MediaVdecSliceDecodeI(uint32_t context, uint32_t input);
void MediaVdecSliceDecodeP(uint32_t context, uint32_t input);
void MediaVdecSliceDecodeB(uint32_t context, uint32_t input);
