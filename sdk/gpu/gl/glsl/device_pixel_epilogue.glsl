vec4 ProgramPixel();

#ifdef ALPHA_TEST
// The function's bits: 1 passes below the reference, 2 at it, 4 above it.
bool AlphaPasses(float alpha) {
  int a = int(round(clamp(alpha, 0.0, 1.0) * 255.0));
  int reference = int(device_alpha_test.y);
  int function = int(device_alpha_test.x);
  return ((function & 1) != 0 && a < reference) || ((function & 2) != 0 && a == reference) ||
         ((function & 4) != 0 && a > reference);
}
#endif

// Compiled per draw kind: ALPHA_TEST where the draw's alpha test is on, DEPTH_VIEW where its target is a
// depth target's colour view. A program that writes no depth leaves the rasteriser's, so hidden pixels are
// dropped before they are shaded; one without the test discards nothing.
void main() {
  vec4 colour = ProgramPixel();
#ifdef ALPHA_TEST
  if (!AlphaPasses(colour.a)) discard;
#endif
#ifdef DEPTH_VIEW
  gl_FragDepth = colour.r;
#endif
  o_colour = colour;
}
