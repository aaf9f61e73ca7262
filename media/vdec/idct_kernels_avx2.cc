// The block transform for hosts with AVX2 (this file is compiled with -mavx2,
// without FMA: every product is rounded before it is added, as in the
// baseline build): its column pass works on whole rows of eight.
#include "media/vdec/idct_kernels.h"
#include "media/vdec/idct_passes.inc"

void MediaVdecIdctBlockAvx2(const uint8_t* coefficients, const MediaVdecIdctTables& tables, uint8_t* samples) {
  IdctGuestBlock<8>(coefficients, tables, samples);
}
