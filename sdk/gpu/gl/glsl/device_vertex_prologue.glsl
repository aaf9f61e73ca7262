// What every vertex program sees: the vertex constants c[0..39] (one row
// each), the attributes by usage, and the values it hands to the pixel
// program. A program defines `vec4 ProgramVertex()`, which returns the clip
// position (or, with the viewport off, the position in pixels of the target).
layout(std140) uniform VertexConstants { vec4 c[40]; };
layout(std140) uniform DeviceState {
  vec4 device_target;      // width, height (host pixels), viewport off (1), row flip for the 3.3 path (1)
  vec4 device_alpha_test;  // function 0-7, reference 0-255 (read by programs compiled with the test)
  vec4 device_output;      // x: host pixels per guest pixel (the internal resolution scale)
};

layout(location = 0) in vec4 in_position;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec4 in_colour;
layout(location = 3) in vec2 in_texcoord;
layout(location = 4) in float in_blend_weight;
layout(location = 5) in uvec4 in_blend_indices;
layout(location = 6) in vec4 in_row0;
layout(location = 7) in vec4 in_row1;
layout(location = 8) in vec4 in_row2;

out vec4 v_colour;
out vec2 v_uv;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_region;
// x: the depth cue's darkening k, y: the fog's factor f (1 leaves the colour).
out vec2 v_cue_fog;

// A point as a row vector times the four rows starting at `first`.
vec4 RowTransform(vec4 point, int first) {
  return point.x * c[first] + point.y * c[first + 1] + point.z * c[first + 2] + point.w * c[first + 3];
}
