// The primitive batch's vertex programs. Programs 3, 4, 7, 8 and 9 (the kinds
// that draw points of the world) take one matrix, c0-c3, which the flush loads
// with world times view times projection; programs 5 and 6 (the kinds that draw
// the 2D layout) take the world matrix c8-c11 first, then the screen matrix
// c0-c3. Every program hands on the vertex colour, the
// texture coordinate, the depth cue (c13) and the fog (c12) of the clip depth.
vec4 ProgramVertex() {
  vec4 point = vec4(in_position.xyz, 1.0);
#if PROGRAM == 5 || PROGRAM == 6
  vec4 world = RowTransform(point, 8);
  vec4 clip = RowTransform(world, 0);
  // A layout's depth orders its draws (the draw list sorts by it) and the
  // screen matrix passes it on as it is: a menu placed at a depth past the far
  // plane (the top menu's ring lies near 480) is drawn at the far plane, not
  // clipped away.
  clip.z = clamp(clip.z, 0.0, clip.w);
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
