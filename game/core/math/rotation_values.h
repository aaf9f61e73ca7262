// The quaternion, vector and matrix routines on host values, for callers that
// chain several of them: each gives exactly the bits its guest routine stores
// (the guest routines load their records, call these and store the result),
// so a chain of them keeps no guest record, current matrix or save slot in
// between. Matrices are row-major, row vectors multiplied from the left.
#pragma once

#include "game/core/math/matrix_access.h"
#include "game/core/math/single_trig.h"
#include "game/core/math/vec4_access.h"

namespace qvr1::core {

// QuatToEuler's three angles.
struct EulerAngles {
  float a;
  float b;
  float c;
};

// QuatFromMatrix of m.
Float4 QuatOfMatrix(const Float16& m);
// QuatToMatrix of q without a position (row 3 the image's 0, 0, 0, 1).
Float16 MatrixOfQuat(const Float4& q);
// QuatToMatrix of q at a position (row 3 the position's record as it is).
Float16 MatrixOfQuatAt(const Float4& q, const Float4& position);
// QuatFromEuler of the three angles.
Float4 QuatOfEuler(float a, float b, float c);
// QuatMultiply of a and b.
Float4 QuatProduct(const Float4& a, const Float4& b);
// QuatToEuler of q.
EulerAngles EulerOfQuat(const Float4& q);
// QuatFromTwoVectors of a and b.
Float4 QuatBetween(const Float4& a, const Float4& b);
// QuatNlerp into a record: the blend of a toward b by t, not normalised.
Float4 QuatBlend(const Float4& a, const Float4& b, float t);
// m turned by the quaternion as MatrixRotateQuat turns the current matrix
// (without a position).
Float16 MatrixTurnedByQuat(const Float16& m, const Float4& q);

// VecNormalize of v: x, y and z scaled to unit length (w kept), a vector of
// length 0 left as it is; the length before.
float NormalizeXYZ(Float4& v);
// VecDot of a and b.
float Dot(const Float4& a, const Float4& b);
// VecCross of a and b (w taken from a).
Float4 Cross(const Float4& a, const Float4& b);
// VecSubTo of a and b (w taken from a).
inline Float4 Difference(const Float4& a, const Float4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w}; }
// VecDistance of a and b.
float Distance(const Float4& a, const Float4& b);
// VecDistance of each of the four points from p, side by side.
void Distances(const Float4 (&points)[4], const Float4& p, float (&out)[4]);
// VecLength of v.
float Length(const Float4& v);
// VecSetLengthTo of v: v at length `length` (w kept), a vector of length 0 as it is.
Float4 WithLength(const Float4& v, float length);

// MatrixRotateXYZ applied to m, with the sines and cosines of its three
// angles given (as SinCosOf gives them), for callers that keep them.
Float16 MatrixTurnedXYZ(const Float16& m, const gf::SinCos& x, const gf::SinCos& y, const gf::SinCos& z);
// MatrixInvertOrtho of m.
Float16 MatrixInvertedOrtho(const Float16& m);
// MatrixOrthonormalize of m.
Float16 MatrixOrthonormalized(const Float16& m);
// MatrixScaleXYZ applied to m: rows 0 to 2 scaled by x, y and z.
Float16 MatrixScaled(const Float16& m, float x, float y, float z);
// MatrixTransformVector of v through m.
Float4 MatrixTimesVector(const Float16& m, const Float4& v);

}  // namespace qvr1::core
