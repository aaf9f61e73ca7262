// The screen passes' pixel programs: 0 the copy, 1 and 2 the depth restore
// (2 for a four-sample target), 3 the filtered copy.
vec4 ProgramPixel() {
#if PROGRAM == 0
  return texture(s0, v_uv);
#elif PROGRAM == 1 || PROGRAM == 2
  // The depth read as colour at this pixel, moved by the tile's origin p0.
  float depth = texelFetch(s0, ivec2(gl_FragCoord.xy + p[0].xy), 0).r;
  return vec4(depth, depth, depth, 1.0);
#elif PROGRAM == 3
  // A tent filter: four bilinear taps half a texel (p0 = 1/size) to each corner.
  ivec2 size = textureSize(s0, 0);
  if (StageZeroLinear() && all(lessThan(abs(p[0].xy * vec2(size) - 1.0), vec2(1.0 / 1024.0)))) {
    // The taps cover three texels a side from the first tap's texel i, weighted
    // (1 - f, 1, f) / 2 by its fraction f: nine texels fetched one by one, which
    // a software rasteriser does far faster than four filtered taps.
    vec2 first = v_uv * vec2(size) - 1.0;
    vec2 i = floor(first);
    vec2 f = first - i;
    ivec2 at = ivec2(i);
    ivec2 mode = ivec2(device_stage0.xy);
    int x[3] = int[3](StageZeroAddress(at.x, size.x, mode.x), StageZeroAddress(at.x + 1, size.x, mode.x),
                      StageZeroAddress(at.x + 2, size.x, mode.x));
    int y[3] = int[3](StageZeroAddress(at.y, size.y, mode.y), StageZeroAddress(at.y + 1, size.y, mode.y),
                      StageZeroAddress(at.y + 2, size.y, mode.y));
    vec3 wx = vec3(1.0 - f.x, 1.0, f.x) * 0.5;
    vec3 wy = vec3(1.0 - f.y, 1.0, f.y) * 0.5;
    vec4 sum = vec4(0.0);
    for (int row = 0; row < 3; ++row) {
      sum += wy[row] * (wx[0] * StageZeroTexel(x[0], y[row]) + wx[1] * StageZeroTexel(x[1], y[row]) +
                        wx[2] * StageZeroTexel(x[2], y[row]));
    }
    return sum;
  }
  vec2 half_texel = 0.5 * p[0].xy;
  return 0.25 * (texture(s0, v_uv + vec2(-half_texel.x, -half_texel.y)) +
                 texture(s0, v_uv + vec2(half_texel.x, -half_texel.y)) +
                 texture(s0, v_uv + vec2(-half_texel.x, half_texel.y)) +
                 texture(s0, v_uv + vec2(half_texel.x, half_texel.y)));
#endif
}
