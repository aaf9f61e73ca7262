// What every pixel program sees: the pixel constants p[0..31], stages s0-s3
// (an empty stage samples opaque black) and the vertex program's values. A
// program defines `vec4 ProgramPixel()`.
layout(std140) uniform PixelConstants { vec4 p[32]; };
layout(std140) uniform VertexConstants { vec4 c[40]; };
layout(std140) uniform DeviceState {
  vec4 device_target;
  vec4 device_alpha_test;
  vec4 device_output;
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
