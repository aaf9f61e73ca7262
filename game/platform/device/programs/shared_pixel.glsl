// The tail of every pixel program of the batch and the models: the constant
// colour p2 (neutral while p2.a is 0), the depth cue and the fog colour p3
// (off while p3.a is 0).
vec3 Tail(vec3 rgb) {
  rgb = mix(rgb, p[2].rgb, p[2].a);
  rgb *= 1.0 - v_cue_fog.x;
  return mix(rgb, p[3].rgb, p[3].a * (1.0 - v_cue_fog.y));
}
