// Conventions against glm: our matrices are row-major with row vectors
// (p x M), glm's are column-major with column vectors (M x p), so a glm matrix
// read element by element in memory order is our matrix.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "game/core/camera/camera_record.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "tests/game/core/math_test_fixture.h"

namespace qvr1::testing {
namespace {

Floats16 FromGlm(const glm::mat4& m) {
  Floats16 out;
  const float* p = glm::value_ptr(m);
  for (int i = 0; i < 16; ++i) out[i] = p[i];
  return out;
}

class GlmConventionTest : public MathTest {};

TEST_F(GlmConventionTest, PreMultipliedTransformsMatchGlmsModelMatrix) {
  // Translate, then rotate about the local axes, then scale: each later call acts first on a point.
  MatrixTranslateXYZ(1, 2, 3);
  MatrixRotateY(0.6f);
  MatrixRotateX(-0.3f);
  MatrixScaleXYZ(2, 3, 4);
  glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(1, 2, 3));
  m = glm::rotate(m, 0.6f, glm::vec3(0, 1, 0));
  m = glm::rotate(m, -0.3f, glm::vec3(1, 0, 0));
  m = glm::scale(m, glm::vec3(2, 3, 4));
  EXPECT_THAT(Current(), FloatsNear(FromGlm(m), 1e-5f));

  SetVec(V(0), {0.5f, -1, 2, 1});
  MatrixTransformPoint(V(1), V(0));
  const glm::vec4 p = m * glm::vec4(0.5f, -1, 2, 1);
  EXPECT_THAT(GetVec(V(1)), FloatsNear(Floats4{p.x, p.y, p.z, p.w}, 1e-5f));
}

TEST_F(GlmConventionTest, QuaternionMatrixMatchesGlm) {
  const glm::quat q = glm::normalize(glm::quat(0.8f, 0.1f, -0.5f, 0.3f));  // w, x, y, z
  MatrixFromQuat(M(0), SetVec(V(0), {q.x, q.y, q.z, q.w}), 0);
  EXPECT_THAT(GetMat(M(0)), FloatsNear(FromGlm(glm::mat4_cast(q)), 1e-6f));
}

TEST_F(GlmConventionTest, CameraViewAndProjectionMatchLookAtAndPerspective) {
  constexpr uint32_t kCam = 0x82620000;
  CameraInit(kCam);
  SetVec(kCam, {1, 2, 3, 1});
  SetVec(kCam + 16, {-2, 0.5f, -4, 1});
  rex::GuestPtr<CameraRecord>(kCam)->flags = kCameraOrientationStale;
  constexpr uint32_t kView = 0x82640000;
  CameraApplyWithProjection(kView, kCam, 2.0f);
  const glm::mat4 view = glm::lookAt(glm::vec3(1, 2, 3), glm::vec3(-2, 0.5f, -4), glm::vec3(0, 1, 0));
  EXPECT_THAT(Current(), FloatsNear(FromGlm(view), 1e-5f));
  // size / (2 tan(angle / 2)) with size 2 is the focal scale of glm's perspective.
  const glm::mat4 projection = glm::perspective(core::kDefaultViewAngle, 1.0f, 0.1f, 100.0f);
  EXPECT_NEAR(rex::Load<float>(kView + 60), projection[1][1], 1e-6f);
}

}  // namespace
}  // namespace qvr1::testing
