// The models' vertex programs, over declaration 5 (one stream) or 6 (two
// streams: stream 1 carries three rows with the translation in w, applied to
// the position and normal first). Every program hands on the world position
// and normal (the 3x3 part of the world matrix, renormalised), the texture
// coordinate, the base colour (stream colour x c14), the depth cue and the fog.
//   14, 16, 13: unlit; 11 and 28 take the world matrix from c26-c29;
//   17: unlit with the region coordinate (world x c18-c21);
//   15: as 14, the normal in clip space for the see-through pixel program;
//   18-25, 31-38: lit, base + 4W + 2R + V, V adding the region coordinate;
//   30: two-stream unlit; 12 and 29: the outline (pushed out along the normal
//   by c16.x, coloured c17); 27 and 40: position only (the region pass).
// Blend weight and indices are declared but no register holds a palette.
#if PROGRAM == 28 || PROGRAM == 29 || PROGRAM == 30 || PROGRAM == 40 || (PROGRAM >= 31 && PROGRAM <= 38)
#define TWO_STREAMS 1
#endif
#if PROGRAM == 17 || (PROGRAM >= 18 && PROGRAM <= 25 && (PROGRAM - 18) % 2 == 1) || \
    (PROGRAM >= 31 && PROGRAM <= 38 && (PROGRAM - 31) % 2 == 1)
#define REGION 1
#endif
#if PROGRAM == 11 || PROGRAM == 28
#define WORLD_ROWS 26
#else
#define WORLD_ROWS 8
#endif

vec4 ProgramVertex() {
  vec3 position = in_position.xyz;
  vec3 normal = in_normal;
#ifdef TWO_STREAMS
  vec4 point = vec4(position, 1.0);
  position = vec3(dot(in_row0, point), dot(in_row1, point), dot(in_row2, point));
  normal = vec3(dot(in_row0.xyz, normal), dot(in_row1.xyz, normal), dot(in_row2.xyz, normal));
#endif
#if PROGRAM == 12 || PROGRAM == 29
  position += normal * c[16].x;
#endif
  vec4 world = RowTransform(vec4(position, 1.0), WORLD_ROWS);
  vec4 clip = RowTransform(world, 0);
#if PROGRAM != 27 && PROGRAM != 40
  vec3 world_normal = normal.x * c[WORLD_ROWS].xyz + normal.y * c[WORLD_ROWS + 1].xyz + normal.z * c[WORLD_ROWS + 2].xyz;
  v_normal = length(world_normal) > 0.0 ? normalize(world_normal) : vec3(0.0);
#if PROGRAM == 15
  v_normal = v_normal.x * c[0].xyz + v_normal.y * c[1].xyz + v_normal.z * c[2].xyz;
#endif
  v_world = world.xyz;
  v_uv = in_texcoord;
#if PROGRAM == 12 || PROGRAM == 29
  v_colour = c[17];
#else
  v_colour = in_colour * c[14];
#endif
#ifdef REGION
  v_region = RowTransform(world, 18);
#endif
  v_cue_fog = CueFog(clip.w);
#endif
  return clip;
}
