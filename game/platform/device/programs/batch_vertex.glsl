// The primitive batch's vertex programs. Screen kinds (3, 4, 7, 8, 9) take the
// screen matrix c0-c3; world kinds (5, 6) the world matrix c8-c11 first, then
// view times projection c0-c3. Every kind hands on the vertex colour, the
// texture coordinate, the depth cue and the fog (shared_vertex.glsl).
vec4 ProgramVertex() {
  vec4 point = vec4(in_position.xyz, 1.0);
#if PROGRAM == 5 || PROGRAM == 6
  vec4 world = RowTransform(point, 8);
  vec4 clip = RowTransform(world, 0);
#else
  vec4 clip = RowTransform(point, 0);
#endif
  v_colour = in_colour;
  v_uv = in_texcoord;
#if PROGRAM == 7
  // The environment program reflects about the vertex's own position and normal.
  v_world = in_position.xyz;
  v_normal = in_normal;
#endif
  v_cue_fog = CueFog(clip.w);
  return clip;
}
