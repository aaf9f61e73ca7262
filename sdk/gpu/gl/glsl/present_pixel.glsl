// The back buffer through the gamma ramp: each channel's 0-255 value picks an
// entry of its channel's ramp, a 10-bit value in the entry's top bits.
uniform sampler2D back_buffer;
uniform usampler2D gamma_ramp;
layout(location = 0) out vec4 o_colour;
void main() {
  // Row 0 of the presented texture is row 0 of the back buffer.
  vec3 rgb = texelFetch(back_buffer, ivec2(gl_FragCoord.xy), 0).rgb;
  ivec3 index = ivec3(round(clamp(rgb, 0.0, 1.0) * 255.0));
  vec3 shown = vec3(float(texelFetch(gamma_ramp, ivec2(index.r, 0), 0).r >> 6),
                    float(texelFetch(gamma_ramp, ivec2(index.g, 0), 0).g >> 6),
                    float(texelFetch(gamma_ramp, ivec2(index.b, 0), 0).b >> 6)) / 1023.0;
  o_colour = vec4(shown, 1.0);
}
