// The screen passes' pixel programs: 0 the copy, 1 and 2 the depth restore
// (2 for a four-sample target), 3 the filtered copy.

#if PROGRAM == 3
// One bilinear tap of the tent, held between the centres of the picture's
// outer texels: a tap past them would blend in what the sampler's addressing
// finds beyond the edge (with wrapping, the opposite edge's row or column).
vec4 TentTap(vec2 uv, vec2 half_texel) { return texture(s0, clamp(uv, half_texel, 1.0 - half_texel)); }
#endif

vec4 ProgramPixel() {
#if PROGRAM == 0
  return texture(s0, v_uv);
#elif PROGRAM == 1 || PROGRAM == 2
  // The depth read as colour at this pixel, moved by the tile's origin p0.
  float depth = texelFetch(s0, ivec2(gl_FragCoord.xy + p[0].xy), 0).r;
  return vec4(depth, depth, depth, 1.0);
#elif PROGRAM == 3
  // A tent filter: four bilinear taps half a texel (p0 = 1/size) to each corner.
  vec2 half_texel = 0.5 * p[0].xy;
  return 0.25 * (TentTap(v_uv + vec2(-half_texel.x, -half_texel.y), half_texel) +
                 TentTap(v_uv + vec2(half_texel.x, -half_texel.y), half_texel) +
                 TentTap(v_uv + vec2(-half_texel.x, half_texel.y), half_texel) +
                 TentTap(v_uv + vec2(half_texel.x, half_texel.y), half_texel));
#endif
}
