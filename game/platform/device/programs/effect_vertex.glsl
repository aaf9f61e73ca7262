// The post effects' vertex program 41: the full-screen quad comes already in
// clip space, row 0 at the top, with one texture coordinate.
vec4 ProgramVertex() {
  v_uv = in_texcoord;
  return vec4(in_position.xy, 0.0, 1.0);
}
