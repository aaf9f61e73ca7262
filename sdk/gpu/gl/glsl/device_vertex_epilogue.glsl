vec4 ProgramVertex();

void main() {
  v_colour = vec4(1.0);
  v_uv = vec2(0.0);
  v_normal = vec3(0.0);
  v_world = vec3(0.0);
  v_region = vec4(0.0);
  v_cue_fog = vec2(0.0, 1.0);
  vec4 position = ProgramVertex();
  if (device_target.z != 0.0) {
    // Guest pixels of the bound target, row 0 at the top.
    vec2 guest_size = device_target.xy / device_output.x;
    position = vec4(2.0 * position.x / guest_size.x - 1.0, 1.0 - 2.0 * position.y / guest_size.y, position.z, 1.0);
  }
  if (device_target.w != 0.0) {
    // Without clip control: row 0 at the top and depth from 0 to 1 by hand.
    position.y = -position.y;
    position.z = 2.0 * position.z - position.w;
  }
  gl_Position = position;
}
