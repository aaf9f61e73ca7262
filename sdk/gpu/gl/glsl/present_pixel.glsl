// The back buffer through the gamma ramp: each channel's 0-255 value picks an
// entry of its channel's ramp, held as the shown value (the entry's top 10 bits
// over 1023, raised to the display gamma on the CPU: below 1 brightens, above 1
// darkens). An array of constants is read faster than a texture.
uniform sampler2D back_buffer;
layout(std140) uniform GammaRamp { vec4 gamma_ramp[256]; };
layout(location = 0) out vec4 o_colour;
void main() {
  // Row 0 of the presented texture is row 0 of the back buffer.
  vec3 rgb = texelFetch(back_buffer, ivec2(gl_FragCoord.xy), 0).rgb;
  ivec3 index = ivec3(round(clamp(rgb, 0.0, 1.0) * 255.0));
  o_colour = vec4(gamma_ramp[index.r].r, gamma_ramp[index.g].g, gamma_ramp[index.b].b, 1.0);
}
