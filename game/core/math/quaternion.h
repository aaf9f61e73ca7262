// Quaternion routines on guest Quat records (x, y, z vector part, w scalar
// part): conversions with matrices and Euler angles, construction, products,
// normalisation and interpolation. An output may be the very same record as
// any input. Routines that accept a null output apply the rotation to the
// current matrix instead.
#pragma once

#include <cstdint>

void QuatToMatrix(uint32_t out, uint32_t q, uint32_t pos);
void MatrixFromQuat(uint32_t dst, uint32_t q, uint32_t pos);
void MatrixRotateQuat(uint32_t q, uint32_t pos);
void QuatMultiply(uint32_t out, uint32_t a, uint32_t b);
void QuatRotateVec(uint32_t out, uint32_t v, uint32_t q, uint32_t offset);
void VecNegateTo(uint32_t out, uint32_t in);
void QuatFromTwoVectors(uint32_t out, uint32_t a, uint32_t b);
void QuatFromEuler(uint32_t out, float a, float b, float c);
void QuatFromEulerV(uint32_t out, int32_t a, int32_t b, int32_t c);
void QuatFromAxisAngle(uint32_t out, uint32_t axis, float angle);
void QuatFromMatrix(uint32_t out, uint32_t m);
void QuatNormalize(uint32_t out, uint32_t q);
void QuatNlerp(uint32_t out, uint32_t a, uint32_t b, float t);
void QuatToEuler(uint32_t pa, uint32_t pb, uint32_t pc, uint32_t q);
