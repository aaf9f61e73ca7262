// The record kernels for hosts with AVX2 and FMA (this file is compiled with -mavx2 -mfma).
#include "game/core/math/record_kernels.inc"
