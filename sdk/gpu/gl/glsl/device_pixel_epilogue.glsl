vec4 ProgramPixel();

// The function's bits: 1 passes below the reference, 2 at it, 4 above it.
bool AlphaPasses(float alpha) {
  int a = int(round(clamp(alpha, 0.0, 1.0) * 255.0));
  int reference = int(device_alpha_test.z);
  int function = int(device_alpha_test.y);
  return ((function & 1) != 0 && a < reference) || ((function & 2) != 0 && a == reference) ||
         ((function & 4) != 0 && a > reference);
}

void main() {
  vec4 colour = ProgramPixel();
  if (device_alpha_test.x != 0.0 && !AlphaPasses(colour.a)) discard;
  gl_FragDepth = device_output.x != 0.0 ? colour.r : gl_FragCoord.z;
  o_colour = colour;
}
