// The models' pixel programs. The base is the interpolated colour, times
// s0(uv) where the program is textured; every program ends in the tail.
//   6, 28: 5 and 27 with the region shade;
//   7-22 (textured) and 29-44 (untextured): lit, 7 or 29 + 8W + 4R + 2V + M;
//     N normalised, P the world position, L_i = p[4+i].xyz, ambient p12:
//     M = 0 one light D = max(N.L_0, 0) p8, M = 1 four, sum of max(N.L_i, 0) p[8+i];
//     W the hemisphere H = mix(p18, p17, 0.5 + 0.5 N.y);
//     R the second light S = p13.x max(N.normalize(normalize(L_0) + normalize(p14 - P)), 0)^16 p8;
//     rgb = base (p12 + D + H) + S;
//   V (the region shade): where s1(t.xy / t.w).r < 1 - 1/256 (the region
//     pass drew there), rgb moves to p20.rgb by clamp(p20.w, 0, 1);
//   24: see-through, base s0(uv) s1(pixel / target size + clip normal.xy / 32);
//   46: the interpolated (outline) colour; 49: 5 times s1(uv);
//   51: the effect texture, base s0 (p19.rgb, 1), unlit.
#if PROGRAM >= 7 && PROGRAM <= 22
#define LIT (PROGRAM - 7)
#define TEXTURED 1
#elif PROGRAM >= 29 && PROGRAM <= 44
#define LIT (PROGRAM - 29)
#endif
#if PROGRAM == 6 || PROGRAM == 49 || PROGRAM == 51 || PROGRAM == 24
#define TEXTURED 1
#endif
#if PROGRAM == 6 || PROGRAM == 28
#define REGION 1
#elif defined(LIT)
#if (LIT / 2) % 2 == 1
#define REGION 1
#endif
#endif

#ifdef LIT
vec3 Lit(vec3 base) {
  vec3 n = normalize(v_normal);
#if LIT % 2 == 1
  vec3 diffuse = vec3(0.0);
  for (int i = 0; i < 4; ++i) diffuse += max(dot(n, p[4 + i].xyz), 0.0) * p[8 + i].rgb;
#else
  vec3 diffuse = max(dot(n, p[4].xyz), 0.0) * p[8].rgb;
#endif
  vec3 hemisphere = vec3(0.0);
#if (LIT / 8) % 2 == 1
  hemisphere = mix(p[18].rgb, p[17].rgb, 0.5 + 0.5 * n.y);
#endif
  vec3 second = vec3(0.0);
#if (LIT / 4) % 2 == 1
  vec3 half_way = normalize(normalize(p[4].xyz) + normalize(p[14].xyz - v_world));
  second = p[13].x * pow(max(dot(n, half_way), 0.0), 16.0) * p[8].rgb;
#endif
  return base * (p[12].rgb + diffuse + hemisphere) + second;
}
#endif

vec4 ProgramPixel() {
  vec4 base = v_colour;
#if PROGRAM == 24
  vec2 screen = gl_FragCoord.xy / device_target.xy + v_normal.xy / 32.0;
  base *= texture(s0, v_uv) * texture(s1, screen);
#elif defined(TEXTURED)
  base *= texture(s0, v_uv);
#endif
#if PROGRAM == 49
  base *= texture(s1, v_uv);
#elif PROGRAM == 51
  base.rgb *= p[19].rgb;
#endif
  vec3 rgb = base.rgb;
#ifdef LIT
  rgb = Lit(rgb);
#endif
#ifdef REGION
  float occupied = texture(s1, v_region.xy / v_region.w).r < 1.0 - 1.0 / 256.0 ? 1.0 : 0.0;
  rgb = mix(rgb, p[20].rgb, clamp(p[20].w, 0.0, 1.0) * occupied);
#endif
  return vec4(Tail(rgb), base.a);
}
