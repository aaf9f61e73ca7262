// A triple without a pixel program draws depth only.
vec4 ProgramPixel() { return vec4(0.0, 0.0, 0.0, 1.0); }
