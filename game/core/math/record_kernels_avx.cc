// The record kernels for hosts with AVX (this file is compiled with -mavx).
#include "game/core/math/record_kernels.inc"
