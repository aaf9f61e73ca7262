// What every pixel program sees: the pixel constants p[0..31], stages s0-s3
// (an empty stage samples opaque black), stage 0's texels as its sampler
// addresses them, and the vertex program's values. A program defines
// `vec4 ProgramPixel()`.
layout(std140) uniform PixelConstants { vec4 p[32]; };
layout(std140) uniform VertexConstants { vec4 c[40]; };
layout(std140) uniform DeviceState {
  vec4 device_target;
  vec4 device_alpha_test;
  vec4 device_output;
  vec4 device_stage0;
};
uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s2;
uniform sampler2D s3;

in vec4 v_colour;
in vec2 v_uv;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_region;
in vec2 v_cue_fog;

layout(location = 0) out vec4 o_colour;

// Texel i of a row of n as stage 0's address mode (its GL wrap value) reaches
// it; -1 outside the row for the zero border.
int StageZeroAddress(int i, int n, int mode) {
  if (mode == 0x2901) return ((i % n) + n) % n;  // repeat
  if (mode == 0x8370) {                          // mirrored repeat
    int period = ((i % (2 * n)) + 2 * n) % (2 * n);
    return period < n ? period : 2 * n - 1 - period;
  }
  if (mode == 0x8743) return min(i < 0 ? -1 - i : i, n - 1);  // mirrored once
  if (mode == 0x812D && (i < 0 || i >= n)) return -1;           // the border
  return clamp(i, 0, n - 1);                                    // clamped to the edge
}
// Stage 0's texel at addresses from StageZeroAddress.
vec4 StageZeroTexel(int x, int y) { return x < 0 || y < 0 ? vec4(0.0) : texelFetch(s0, ivec2(x, y), 0); }
// Whether stage 0 filters linearly when it magnifies.
bool StageZeroLinear() { return device_stage0.z != 0.0; }
