// The post effects' pixel programs over the effects' quad: 54 the copy of
// stage 0, 55 the colour filter, which moves each channel by the pivot p0.x,
// scales it by p0.w and adds p0.y and p0.z back (the defaults leave it).
vec4 ProgramPixel() {
  vec4 source = texture(s0, v_uv);
#if PROGRAM == 55
  source.rgb = (source.rgb - p[0].x) * p[0].w + p[0].y + p[0].z;
#endif
  return source;
}
