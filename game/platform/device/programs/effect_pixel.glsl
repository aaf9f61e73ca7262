// The post effects' pixel programs over the effects' quad (stage 0 the image
// an effect reads):
//   54 the copy;
//   55 the colour filter: each channel moved by the pivot p0.x, scaled by p0.w,
//      with p0.y and p0.z added back;
//   56 the layer: stage 1's red and green move the lookup of stage 0 by
//      (layer - 1/2) x 2 x p0.x layer texels (p0.yz), its blue adds p0.w;
//   57 the depth pass: stage 1's depth between the near depth p1.y and p1.x
//      gives t, and |t - p1.z| x p1.w mixes in a 3 x 3 blur two texels wide;
//   58, 59, 60 the separable blurs of 3, 5 and 8 merged taps: the centre
//      weighed by p4.x, tap k read at offset k - 1 (p0-p3, two a register) on
//      both sides of it and weighed by weight k (p4-p5, four a register);
//   61 the glow's pre-pass: what lies above the threshold p0.y, times p0.x;
//   62 the glow's composite: p0.x x stage 0 plus p0.y x the levels at stages
//      1-3 weighed by p1.xyz;
//   63 the 13-tap directional blur: tap i at offset p_i.xy with weight p_i.z.

#if PROGRAM == 58 || PROGRAM == 59 || PROGRAM == 60
#if PROGRAM == 58
const int kBlurEntries = 3;
#elif PROGRAM == 59
const int kBlurEntries = 5;
#else
const int kBlurEntries = 8;
#endif
// Offset k (taken on both sides of the centre) and weight k of the merged taps.
vec2 BlurOffset(int k) { return (k % 2 == 0) ? p[k / 2].xy : p[k / 2].zw; }
float BlurWeight(int k) { return p[4 + k / 4][k % 4]; }
#endif

vec4 ProgramPixel() {
#if PROGRAM == 54
  return texture(s0, v_uv);
#elif PROGRAM == 55
  vec4 source = texture(s0, v_uv);
  source.rgb = (source.rgb - p[0].x) * p[0].w + p[0].y + p[0].z;
  return source;
#elif PROGRAM == 56
  vec4 layer = texture(s1, v_uv);
  vec2 moved = v_uv + (layer.rg - 0.5) * 2.0 * p[0].x * p[0].yz;
  vec4 source = texture(s0, moved);
  return vec4(source.rgb + p[0].w * layer.b, source.a);
#elif PROGRAM == 57
  float t = clamp((texture(s1, v_uv).r - p[1].y) / (p[1].x - p[1].y), 0.0, 1.0);
  float amount = clamp(abs(t - p[1].z) * p[1].w, 0.0, 1.0);
  vec2 step = 2.0 / vec2(textureSize(s0, 0));
  vec4 blurred = vec4(0.0);
  for (int j = -1; j <= 1; ++j) {
    for (int i = -1; i <= 1; ++i) blurred += texture(s0, v_uv + vec2(i, j) * step);
  }
  return mix(texture(s0, v_uv), blurred / 9.0, amount);
#elif PROGRAM == 58 || PROGRAM == 59 || PROGRAM == 60
  vec4 sum = BlurWeight(0) * texture(s0, v_uv);
  for (int k = 1; k < kBlurEntries; ++k) {
    vec2 offset = BlurOffset(k - 1);
    sum += BlurWeight(k) * (texture(s0, v_uv + offset) + texture(s0, v_uv - offset));
  }
  return sum;
#elif PROGRAM == 61
  vec4 source = texture(s0, v_uv);
  return vec4(max(source.rgb - p[0].y, 0.0) * p[0].x, source.a);
#elif PROGRAM == 62
  vec4 source = texture(s0, v_uv);
  vec3 glow = p[1].x * texture(s1, v_uv).rgb + p[1].y * texture(s2, v_uv).rgb + p[1].z * texture(s3, v_uv).rgb;
  return vec4(p[0].x * source.rgb + p[0].y * glow, source.a);
#elif PROGRAM == 63
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 13; ++i) sum += p[i].z * texture(s0, v_uv + p[i].xy);
  return sum;
#endif
}
