// The primitive batch's pixel programs: 27 the vertex colour, 5 textured, 23
// environment, 25 mask wipe, 26 occlusion-tested, 52 and 53 drawn as 5. Each
// ends in the tail (shared_pixel.glsl).

#if PROGRAM == 23
// The sphere-map coordinate of a reflected direction.
vec2 SphereCoordinate(vec3 r) {
  float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
  return vec2(r.x / m + 0.5, 0.5 - r.y / m);
}
#endif

vec4 ProgramPixel() {
  vec4 base = v_colour;
#if PROGRAM == 5 || PROGRAM == 52 || PROGRAM == 53
  base *= texture(s0, v_uv);
#elif PROGRAM == 23
  vec3 n = normalize(v_normal);
  vec3 view = normalize(p[14].xyz - v_world);
  vec3 reflected = reflect(-view, n);
  base *= texture(s0, v_uv);
  base.rgb += p[1].x * texture(s1, SphereCoordinate(reflected)).rgb;
#elif PROGRAM == 25
  float mask = texture(s2, v_uv).r;
  base *= mask > p[15].x ? texture(s0, v_uv) * p[15].y : texture(s1, v_uv) * p[15].z;
#elif PROGRAM == 26
  base *= texture(s0, v_uv);
  base *= texture(s1, p[16].xy).r >= p[16].z ? 1.0 : 0.0;
#endif
  return vec4(Tail(base.rgb), base.a);
}
