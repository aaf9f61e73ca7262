// What the batch's and the models' vertex programs share: the depth cue's
// darkening k = clamp(c13.x + c13.y d, 0, 1) and the fog's factor
// f = clamp((c12.x - d) c12.y, c12.z, c12.w) of the clip depth d, with c12 the
// fog parameters (end, 1 / (end - start), low, high).
vec2 CueFog(float depth) {
  return vec2(clamp(c[13].x + c[13].y * depth, 0.0, 1.0), clamp((c[12].x - depth) * c[12].y, c[12].z, c[12].w));
}
