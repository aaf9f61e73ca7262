vec4 ProgramPixel();

bool AlphaPasses(float alpha) {
  int a = int(round(clamp(alpha, 0.0, 1.0) * 255.0));
  int reference = int(device_alpha_test.z);
  switch (int(device_alpha_test.y)) {
    case 0: return false;
    case 1: return a < reference;
    case 2: return a == reference;
    case 3: return a <= reference;
    case 4: return a > reference;
    case 5: return a != reference;
    case 6: return a >= reference;
    default: return true;
  }
}

void main() {
  vec4 colour = ProgramPixel();
  if (device_alpha_test.x != 0.0 && !AlphaPasses(colour.a)) discard;
  gl_FragDepth = device_output.x != 0.0 ? colour.r : gl_FragCoord.z;
  o_colour = colour;
}
