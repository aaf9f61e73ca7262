// The screen passes' vertex programs 0, 1 and 2: a corner in pixels of the
// target and its texture coordinate. c0 (half a texel) is loaded and unread.
vec4 ProgramVertex() {
  v_uv = in_texcoord;
  return vec4(in_position.xy, 0.0, 1.0);
}
