// Transforms built into the current matrix (or into matrices the caller
// passes): products, rotations, translation, scale, the inverse of a rigid
// transform, and point and direction transforms. Row vectors: in a product
// A x B the transform A acts first; operations pre-multiply the current matrix
// unless their name ends in Post; Load operations replace it.
#pragma once

#include <cstdint>

void MatrixMultiply(uint32_t a, uint32_t b, uint32_t out);
void MatrixMultiplyTo(uint32_t out, uint32_t m1, uint32_t m2);
void MatrixPreMultiply(uint32_t m);
// m times b into out, m's element 15 made the one first: MatrixPreMultiply
// with b in the place of the current matrix (out may be m or b).
void MatrixPreMultiplyTo(uint32_t out, uint32_t m, uint32_t b);
void MatrixPostMultiply(uint32_t m);
void MatrixMultiplyRotTrans(uint32_t m, uint32_t offset);
void MatrixInvertOrtho(uint32_t m);
void MatrixRotateX(float angle);
void MatrixRotateY(float angle);
void MatrixRotateZ(float angle);
void MatrixRotateXYZ(float x, float y, float z);
void MatrixRotateXYZV(uint32_t angles);
void MatrixRotateYPost(float angle);
void MatrixRotateZPost(float angle);
void MatrixLoadRotateX(float angle);
void MatrixLoadRotateY(float angle);
void MatrixLoadRotateZ(float angle);
void MatrixTranslate(uint32_t v);
void MatrixTranslateXYZ(float x, float y, float z);
void MatrixTranslateNeg(uint32_t v);
void MatrixSetTranslation(uint32_t v);
void MatrixSetTranslationXYZ(float x, float y, float z);
void MatrixGetTranslation(uint32_t out);
void MatrixScale(uint32_t v);
void MatrixScaleXYZ(float x, float y, float z);
void MatrixScaleYFixed();
void MatrixTransformPoint(uint32_t out, uint32_t in);
void MatrixTransformVector(uint32_t out, uint32_t in);
// Scales each axis row (x, y, z of rows 0 to 2) of m, or of the current matrix
// when m is 0, to unit length as VecNormalize does; column 3 and row 3 stay.
void MatrixOrthonormalize(uint32_t m);
